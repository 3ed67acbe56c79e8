// ProfileIntReader: one profile number asked for every frame, looked up again only after the profile changed.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/store/profile.hpp"

namespace game {

// Gives what `profile->getInt(key)` gives (0 without a profile) at the price of two comparisons while the
// profile shows the revision of the last lookup: any write, rollback or reset, or another profile, reads anew.
class ProfileIntReader {
public:
    explicit ProfileIntReader(std::string_view key) : key(key) {}

    int get(const engine::Profile* profile) {
        if (!profile) return 0;
        if (profile != from || profile->revision() != revision) {
            value = profile->getInt(key);
            from = profile;
            revision = profile->revision();
        }
        return value;
    }

private:
    std::string_view key; // one of the named profile keys: they live for the whole run
    const engine::Profile* from = nullptr;
    std::uint64_t revision = 0;
    int value = 0;
};

} // namespace game

// Reading the display name and cleaning what the name field hands over.
#include "game/shared/player_name.hpp"

#include "engine/store/profile.hpp"
#include "engine/ui/utf8.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

namespace {

// Names pass through one filter, cleanPlayerName, which works on code points: storing writes its
// result, while reading uses it only to test whether the stored text has anything visible. The two
// predicates here sort code points into blanks, which are trimmed at the ends but kept inside, and
// controls, which are dropped anywhere.
bool isBlank(std::uint32_t cp) {
    return cp == ' ' || cp == 0xA0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200B);
}

bool isControl(std::uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xFFFD || (cp >= 0x2028 && cp <= 0x202E);
}

} // namespace

std::string displayName(const engine::Profile* profile) {
    if (profile && profile->hasKey(keys::playerName)) {
        const std::string& stored = profile->getStringRef(keys::playerName);
        // The stored text is returned as it stands, not in its cleaned form.
        if (cleanPlayerName(stored)) return stored;
    }
    return std::string(defaultPlayerName);
}

std::optional<std::string> cleanPlayerName(std::string_view text) {
    // Decode once, keeping printable characters; trim blanks at both ends; cut to the limit.
    std::string kept;
    // Byte length of kept up to its last non-blank character; "Al Bo" followed by two blanks ends
    // with kept at 7 bytes and this at 5.
    std::size_t lastVisibleEnd = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t from = i;
        const std::uint32_t cp = engine::utf8::decode(text, i);
        if (isControl(cp)) continue;
        const bool blank = isBlank(cp);
        if (blank && kept.empty()) continue; // leading blanks
        // Tested after the skips above, so dropped characters don't use up the limit, but inner
        // blanks do.
        if (count == playerNameMaxLength) break;
        kept.append(text.substr(from, i - from));
        ++count;
        if (!blank) lastVisibleEnd = kept.size();
    }
    kept.resize(lastVisibleEnd); // trailing blanks
    if (kept.empty()) return std::nullopt;
    return kept;
}

bool storePlayerName(engine::Profile& profile, std::string_view text) {
    const std::optional<std::string> name = cleanPlayerName(text);
    if (!name) return false;
    profile.setString(keys::playerName, *name);
    return true;
}

} // namespace game

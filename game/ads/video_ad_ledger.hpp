// VideoAdLedger: the videos the game asked to show that have not ended yet, so that each pays at most once.
#pragma once

#include <array>

#include "engine/ads/video_ads.hpp"
#include "engine/core/scene.hpp"
#include "game/ads/ad_placements.hpp"

namespace engine {
class Runtime;
}

namespace game::ads {

// One for the whole run, kept with the objects that outlive scene loads: a video asked for in one scene
// may end in the next, and pays there, as long as an ad manager listens.
class VideoAdLedger : public engine::SceneSystem {
public:
    static VideoAdLedger& of(engine::Runtime& runtime);

    void asked(Placement p);
    // One end of an asked show: true when that show finished. An end that nobody asked for, such as the
    // second report of one finish, settles nothing and is false.
    bool settle(Placement p, engine::ShowResult result);
    int open(Placement p) const { return shows[static_cast<std::size_t>(p)]; }

private:
    // A service that never reports an end must not leave rewards owed for ever.
    static constexpr int maxOpen = 4;
    std::array<int, placementCount> shows{};
};

} // namespace game::ads

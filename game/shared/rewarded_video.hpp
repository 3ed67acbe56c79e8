// The ad manager's fronts: what the screens find in their scene to ask for a video.
#pragma once

#include "engine/core/component.hpp"

namespace game {

// The ads' AdManager is one. A screen searches its scene for the one front; with none there, no video can
// be shown and the screen opens its not-ready panel itself.
class RewardedVideoFront : public engine::Component {
public:
    virtual void ShowRewardedVideo() = 0;
};

// All of AdManager's videos, for the race and career scenes, which sit below the ads in the layers.
class VideoAdsFront : public RewardedVideoFront {
public:
    virtual void ShowInterstitial() = 0;
    virtual void ShowClaimVideoCheckPointMode() = 0;
    virtual void ShowClaimVideoSingleGame() = 0;
};

} // namespace game

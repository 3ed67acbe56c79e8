// RewardedVideoFront: what a screen that offers a video for coins finds in its scene to start the video.
#pragma once

#include "engine/core/component.hpp"

namespace game {

// The ads' AdManager is one. A screen searches its scene for the one front; with none there, no video can
// be shown and the screen opens its not-ready panel itself.
class RewardedVideoFront : public engine::Component {
public:
    virtual void ShowRewardedVideo() = 0;
};

} // namespace game

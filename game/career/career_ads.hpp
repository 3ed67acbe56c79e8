// The career's two video requests: the interstitial after a level ends, and the claim video.
#pragma once

namespace engine {
class Component;
}

namespace game {
class CheckPointMonitor;
}

namespace game::career {

// AdManager.ShowInterstitial of the scene; `from` is the component whose routine asks.
void requestInterstitial(engine::Component& from);

// AdManager.ShowClaimVideoCheckPointMode of the scene, which shows the monitor's not-ready panel when the
// video cannot be played.
void requestClaimVideo(CheckPointMonitor& monitor);

} // namespace game::career

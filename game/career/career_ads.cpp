// The career's video requests, to the scene's ad manager; a scene without one skips the interstitial and
// shows the claim's not-ready panel.
#include "game/career/career_ads.hpp"

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/shared/rewarded_video.hpp"

namespace game::career {

void requestInterstitial(engine::Component& from) {
    if (VideoAdsFront* ads = from.scene().findObjectOfType<VideoAdsFront>())
        ads->ShowInterstitial();
    else
        from.log().info("career: no ad manager in this scene, the interstitial video is skipped");
}

void requestClaimVideo(CheckPointMonitor& monitor) {
    if (VideoAdsFront* ads = monitor.scene().findObjectOfType<VideoAdsFront>())
        ads->ShowClaimVideoCheckPointMode();
    else if (monitor.NotReadyPanel)
        monitor.NotReadyPanel->setActive(true);
}

} // namespace game::career

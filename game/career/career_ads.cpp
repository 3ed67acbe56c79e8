// The career's video requests. The ad manager joins the career scene with the video ads; until then the
// interstitial goes nowhere and the claim video is never ready.
#include "game/career/career_ads.hpp"

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "game/career/CheckPointMonitor.hpp"

namespace game::career {

void requestInterstitial(engine::Component& from) {
    from.log().info("career: no ad manager in this scene, the interstitial video is skipped");
}

void requestClaimVideo(CheckPointMonitor& monitor) {
    if (monitor.NotReadyPanel) monitor.NotReadyPanel->setActive(true);
}

} // namespace game::career

// AdManager: the show requests with their guards, the initialise every frame, and the finish's rewards.
#include "game/ads/AdManager.hpp"

#include "engine/app/settings.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/platform.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/profile.hpp"
#include "engine/web/network_status.hpp"
#include "game/ads/coin_rewards.hpp"
#include "game/ads/interstitial_pacing.hpp"
#include "game/ads/video_ad_ledger.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/garage/changeCar.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/shared/setting_keys.hpp"

namespace game {

namespace {

using ads::Placement;

void setShown(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

} // namespace

void AdManager::awake() {
    service = runtime().service<engine::VideoAds>();
    if (service) service->addListener(*this);
    if (const engine::Settings* s = runtime().service<engine::Settings>())
        gameId =
            s->get(engine::runningPlatform() == engine::Platform::Android ? settings::videoAdsAndroidGameId
                                                                          : settings::videoAdsGameId);
}

void AdManager::onDestroy() {
    // At shutdown the ad service may be gone before the scene: only a service still offered hears of it.
    if (service && runtime().service<engine::VideoAds>() == service) service->removeListener(*this);
}

// Every frame, as the game always did: after the first call the service returns at once, and the id is the
// one read on creation, so a frame costs a call and nothing else.
void AdManager::update() {
    if (service) service->initialize(gameId, false);
}

bool AdManager::reachable() const {
    const engine::NetworkStatus* network = runtime().service<engine::NetworkStatus>();
    return network && network->reachable();
}

bool AdManager::ready(Placement p) const {
    return service && service->isReady(ads::placementName(p));
}

void AdManager::show(Placement p) {
    if (!service) return;
    ads::VideoAdLedger::of(runtime()).asked(p);
    service->show(ads::placementName(p));
}

void AdManager::ShowInterstitial() {
    if (!ads::InterstitialPacing::of(runtime()).allow(runtime())) return;
    show(Placement::Interstitial);
}

void AdManager::ShowRewardedVideo() {
    if (!reachable()) {
        // The showroom's panel where there is a showroom; elsewhere (the race's claim) the scene's own.
        if (changeCar* showroom = scene().findObjectOfType<changeCar>()) {
            setShown(showroom->NotReadyPanel, true);
            setShown(showroom->watchad, false);
        } else {
            setShown(notReady, true);
        }
        return;
    }
    if (!ready(Placement::Rewarded)) return;
    show(Placement::Rewarded);
    setShown(watchAdPanel, false);
}

void AdManager::ShowClaimVideoCheckPointMode() {
    if (reachable() && ready(Placement::CareerClaim)) return show(Placement::CareerClaim);
    if (CheckPointMonitor* monitor = scene().findObjectOfType<CheckPointMonitor>())
        setShown(monitor->NotReadyPanel, true);
}

void AdManager::ShowClaimVideoSingleGame() {
    if (reachable() && ready(Placement::RaceClaim)) return show(Placement::RaceClaim);
    if (raceMonitor* monitor = scene().findObjectOfType<raceMonitor>())
        setShown(monitor->NotReadyPanel, true);
}

void AdManager::CloseNotReadyPanel() {
    setShown(notReady, false);
}

void AdManager::onAdsReady(std::string_view) {}
void AdManager::onAdsError(std::string_view) {}
void AdManager::onAdsStart(std::string_view) {}

void AdManager::onAdsFinish(std::string_view placement, engine::ShowResult result) {
    const std::optional<Placement> p = ads::placementNamed(placement);
    // Settled whatever the result: a show pays at most once, and only when it finished.
    const bool owed = p && ads::VideoAdLedger::of(runtime()).settle(*p, result);
    if (result == engine::ShowResult::Failed) {
        log().warning("The ad did not finish due to an error.");
        return;
    }
    if (result != engine::ShowResult::Finished || !p) return;
    if (!owed) {
        log().info("ads: a finish of \"" + std::string(placement) + "\" that no show is owed pays nothing");
        return;
    }
    pay(*p);
}

void AdManager::pay(Placement p) {
    engine::Profile* profile = runtime().service<engine::Profile>();
    if (!profile) return;
    switch (p) {
    case Placement::Rewarded:
    case Placement::RaceClaim:
        ads::payCoins(*profile, ads::videoReward);
        break;
    case Placement::CareerClaim:
        if (const std::int32_t amount = ads::careerClaimAmount(*profile)) ads::payCoins(*profile, amount);
        break;
    case Placement::Interstitial:
        break;
    }
}

} // namespace game

// BackupAds: creating and loading the ads, the two show operations with their fallback, and the events.
#include "game/ads/BackupAds.hpp"

#include <charconv>

#include "engine/ads/video_ads.hpp"
#include "engine/app/settings.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/profile.hpp"
#include "game/ads/AdManager.hpp"
#include "game/ads/ad_placements.hpp"
#include "game/ads/coin_rewards.hpp"
#include "game/ads/interstitial_pacing.hpp"
#include "game/shared/setting_keys.hpp"

namespace game {

namespace {

// Runs a handler of the component while it exists, with the ad that raised the event.
template <class... Args, class Fn>
std::function<void(Args...)> guarded(const std::shared_ptr<BackupAds*>& self, const engine::UnitAd& ad,
                                     Fn fn) {
    // The ad is held by plain address, so a listener stored in an ad's own event never keeps that
    // ad alive. The component is reached through the weak pointer alone.
    return [weak = std::weak_ptr<BackupAds*>(self), ad = &ad, fn](Args... args) {
        // Once onDestroy has dropped the cell, the lock fails and the event is ignored. The lock
        // keeps only the cell alive during the call, not the component it points to.
        if (auto alive = weak.lock()) fn(**alive, *ad, args...);
    };
}

// False as well when there is no video service at all, so both show operations then turn to this
// component's own ads.
bool videoReady(const engine::Runtime& rt, ads::Placement p) {
    const engine::VideoAds* video = rt.service<engine::VideoAds>();
    return video && video->isReady(ads::placementName(p));
}

} // namespace

void BackupAds::awake() {
    // The cell must exist before start attaches any listener: a weak pointer taken from an empty
    // self could never be locked, and every event of that ad would be lost.
    self = std::make_shared<BackupAds*>(this);
    service = runtime().service<engine::AdUnits>();
    if (const engine::Settings* s = runtime().service<engine::Settings>()) {
        rewardedUnit = s->get(settings::rewardedAdUnit);
        interstitialUnit = s->get(settings::interstitialAdUnit);
    }
    if (service) service->initialize([] {});
}

// Ahead of time, so that the first show already finds an ad of its own to stand in with.
void BackupAds::start() {
    CreateAndLoadRewardedAd();
    RequestInterstitial();
}

void BackupAds::onDestroy() {
    // This is the only lasting owner of the cell, so the reset silences the listeners of all ads
    // at once, including one still on screen.
    self.reset();
}

void BackupAds::CreateAndLoadRewardedAd() {
    if (!service) return;
    rewardedAd = service->createRewarded(rewardedUnit);
    // Listeners go on before the load begins, so that even a result reported at once is heard.
    attachRewarded(*rewardedAd);
    rewardedAd->load();
}

void BackupAds::RequestInterstitial() {
    if (!service) return;
    interstitial = service->createInterstitial(interstitialUnit);
    attachInterstitial(*interstitial);
    interstitial->load();
}

void BackupAds::attachRewarded(engine::UnitAd& ad) {
    // The reward once per ad, however often the service reports it.
    auto paid = std::make_shared<bool>(false);
    // The flag is shared because std::function may copy the handler, and every copy must see the
    // same payment. Each call of attachRewarded makes a new flag, so the next ad can pay again.
    ad.onUserEarnedReward.addListener(guarded<const engine::AdReward&>(
        self, ad, [paid](BackupAds& b, const engine::UnitAd&, const engine::AdReward&) {
            if (*paid) return;
            *paid = true;
            b.DoFunction(1);
        }));
    ad.onAdLoaded.addListener(
        guarded<>(self, ad, [](BackupAds& b, const engine::UnitAd& a) { b.HandleRewardedAdLoaded(a); }));
    ad.onAdFailedToLoad.addListener(
        guarded<std::string_view>(self, ad, [](BackupAds& b, const engine::UnitAd& a, std::string_view m) {
            b.HandleRewardedAdFailedToLoad(a, m);
        }));
    ad.onAdOpening.addListener(
        guarded<>(self, ad, [](BackupAds& b, const engine::UnitAd& a) { b.HandleRewardedAdOpening(a); }));
    ad.onAdFailedToShow.addListener(
        guarded<std::string_view>(self, ad, [](BackupAds& b, const engine::UnitAd& a, std::string_view m) {
            b.HandleRewardedAdFailedToShow(a, m);
        }));
    ad.onAdClosed.addListener(
        guarded<>(self, ad, [](BackupAds& b, const engine::UnitAd& a) { b.HandleRewardedAdClosed(a); }));
    // A second listener on the same event: it logs every report, including repeats that the first
    // one does not pay for.
    ad.onUserEarnedReward.addListener(guarded<const engine::AdReward&>(
        self, ad, [](BackupAds& b, const engine::UnitAd& a, const engine::AdReward& r) {
            b.HandleUserEarnedReward(a, r);
        }));
}

void BackupAds::attachInterstitial(engine::UnitAd& ad) {
    ad.onAdLoaded.addListener(
        guarded<>(self, ad, [](BackupAds& b, const engine::UnitAd& a) { b.HandleOnAdLoaded(a); }));
    ad.onAdOpening.addListener(
        guarded<>(self, ad, [](BackupAds& b, const engine::UnitAd& a) { b.HandleOnAdOpened(a); }));
    ad.onAdClosed.addListener(
        guarded<>(self, ad, [](BackupAds& b, const engine::UnitAd& a) { b.HandleOnAdClosed(a); }));
    ad.onAdLeavingApplication.addListener(guarded<>(
        self, ad, [](BackupAds& b, const engine::UnitAd& a) { b.HandleOnAdLeavingApplication(a); }));
}

// Each show starts a fresh load for the next one and tests the ad loaded before it: the one it has just
// started cannot be ready yet.
void BackupAds::ShowInterstitialAd() {
    // Moved out first because RequestInterstitial overwrites the member, which would release the
    // ad that may be about to show.
    std::shared_ptr<engine::UnitAd> ahead = std::move(interstitial);
    RequestInterstitial();
    if (videoReady(runtime(), ads::Placement::Interstitial)) {
        if (AdManager* manager = scene().findObjectOfType<AdManager>()) manager->ShowInterstitial();
        return;
    }
    // The pacing is asked last because a yes already counts as a show: asked before the loaded
    // test, an ad that is not ready would start the gap for nothing. With one shown at 200 s, a
    // request at 300 s is refused and one at 380 s passes.
    if (!ahead || !ahead->isLoaded() || !ads::InterstitialPacing::of(runtime()).allow(runtime())) return;
    // The member takes over ownership, since the local pointer ends with this function while the
    // ad is still showing.
    onScreen = std::move(ahead);
    onScreen->show();
}

// The video service comes first, then the ad loaded earlier, then the panel. Unlike the
// interstitial, a rewarded ad is not held to the pacing gap.
void BackupAds::ShowRewardedAd() {
    std::shared_ptr<engine::UnitAd> ahead = std::move(rewardedAd);
    CreateAndLoadRewardedAd();
    if (videoReady(runtime(), ads::Placement::Rewarded)) {
        if (AdManager* manager = scene().findObjectOfType<AdManager>()) manager->ShowRewardedVideo();
        return;
    }
    if (ahead && ahead->isLoaded()) {
        onScreen = std::move(ahead);
        onScreen->show();
        return;
    }
    if (NotReadyPanel) NotReadyPanel->setActive(true);
}

void BackupAds::DoFunction(std::int32_t i) {
    // Only 1 pays; any other value is ignored. Without a profile service nothing is paid either.
    if (i != 1) return;
    if (engine::Profile* profile = runtime().service<engine::Profile>())
        ads::payCoins(*profile, ads::videoReward);
}

void BackupAds::HandleRewardedAdLoaded(const engine::UnitAd&) {
    log().info("HandleRewardedAdLoaded event received");
}

void BackupAds::HandleRewardedAdFailedToLoad(const engine::UnitAd&, std::string_view message) {
    log().info("HandleRewardedAdFailedToLoad event received with message: " + std::string(message));
}

void BackupAds::HandleRewardedAdOpening(const engine::UnitAd&) {
    log().info("HandleRewardedAdOpening event received");
}

void BackupAds::HandleRewardedAdFailedToShow(const engine::UnitAd&, std::string_view message) {
    log().info("HandleRewardedAdFailedToShow event received with message: " + std::string(message));
}

void BackupAds::HandleRewardedAdClosed(const engine::UnitAd& sender) {
    // Compared by address, so the closing of some other ad leaves the one on screen held.
    if (&sender == onScreen.get()) onScreen.reset();
    CreateAndLoadRewardedAd();
}

void BackupAds::HandleUserEarnedReward(const engine::UnitAd&, const engine::AdReward& reward) {
    char amount[32];
    const auto r = std::to_chars(amount, amount + sizeof amount, reward.amount);
    // to_chars writes no terminating zero, so the text is cut at the end pointer it returns.
    log().info("HandleRewardedAdRewarded event received for " + std::string(amount, r.ptr) + " " +
               reward.type);
}

void BackupAds::HandleOnAdLoaded(const engine::UnitAd&) {
    log().info("HandleAdLoaded event received");
}

void BackupAds::HandleOnAdOpened(const engine::UnitAd&) {
    log().info("HandleAdOpened event received");
}

void BackupAds::HandleOnAdClosed(const engine::UnitAd& sender) {
    if (&sender == onScreen.get()) onScreen.reset();
    log().info("HandleAdClosed event received");
}

void BackupAds::HandleOnAdLeavingApplication(const engine::UnitAd&) {
    log().info("HandleAdLeavingApplication event received");
}

} // namespace game

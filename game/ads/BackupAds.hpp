// BackupAds: the second ad network: its interstitial and rewarded ads, loaded ahead of time, standing in
// when the video-ad service has nothing ready; its ten event handlers and its reward.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ads/ad_units.hpp"
#include "engine/core/component.hpp"

namespace engine {
class Object;
}

namespace game {

class BackupAds : public engine::Component {
public:
    std::shared_ptr<engine::UnitAd> interstitial; // the most recently created interstitial
    engine::Object* NotReadyPanel = nullptr;      // no video from either service
    std::shared_ptr<engine::UnitAd> rewardedAd;   // the most recently created rewarded ad

    void awake() override;
    void start() override;
    void onDestroy() override;

    void CreateAndLoadRewardedAd();
    void RequestInterstitial();
    void ShowInterstitialAd();
    void ShowRewardedAd();
    void DoFunction(std::int32_t i);

    // The service's events, each with the ad that raised it.
    void HandleRewardedAdLoaded(const engine::UnitAd& sender);
    void HandleRewardedAdFailedToLoad(const engine::UnitAd& sender, std::string_view message);
    void HandleRewardedAdOpening(const engine::UnitAd& sender);
    void HandleRewardedAdFailedToShow(const engine::UnitAd& sender, std::string_view message);
    void HandleRewardedAdClosed(const engine::UnitAd& sender);
    void HandleUserEarnedReward(const engine::UnitAd& sender, const engine::AdReward& reward);
    void HandleOnAdLoaded(const engine::UnitAd& sender);
    void HandleOnAdOpened(const engine::UnitAd& sender);
    void HandleOnAdClosed(const engine::UnitAd& sender);
    void HandleOnAdLeavingApplication(const engine::UnitAd& sender);

private:
    void attachRewarded(engine::UnitAd& ad);
    void attachInterstitial(engine::UnitAd& ad);

    engine::AdUnits* service = nullptr;
    std::string rewardedUnit, interstitialUnit; // the ad-unit ids, from the settings
    std::shared_ptr<engine::UnitAd> onScreen;   // the stand-in shown, held until it closes
    // The ads' events may outlive the component (an ad on screen while the scene goes): they check this.
    std::shared_ptr<BackupAds*> self;
};

} // namespace game

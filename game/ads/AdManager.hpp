// AdManager: the game's front to the video-ad service: four placements, the network and readiness tests,
// the not-ready panels and the rewards of finished videos.
#pragma once

#include <string>
#include <string_view>

#include "engine/ads/video_ads.hpp"
#include "game/ads/ad_placements.hpp"
#include "game/shared/rewarded_video.hpp"

namespace engine {
class Object;
}

namespace game {

class AdManager : public VideoAdsFront, public engine::VideoAdListener {
public:
    engine::Object* notReady = nullptr;     // the scene's not-ready panel, which CloseNotReadyPanel hides
    engine::Object* watchAdPanel = nullptr; // the offer of the rewarded video, hidden when it starts

    void awake() override;
    void onDestroy() override;
    void update() override;

    void ShowInterstitial() override;
    void ShowRewardedVideo() override;
    void ShowClaimVideoCheckPointMode() override;
    void ShowClaimVideoSingleGame() override;
    void CloseNotReadyPanel();

    void onAdsReady(std::string_view placement) override;
    void onAdsError(std::string_view message) override;
    void onAdsStart(std::string_view placement) override;
    void onAdsFinish(std::string_view placement, engine::ShowResult result) override;

private:
    bool reachable() const;
    bool ready(ads::Placement p) const;
    void show(ads::Placement p);
    void pay(ads::Placement p);

    engine::VideoAds* service = nullptr; // the run's, found on creation
    std::string gameId;                  // this platform's, read once from the settings
};

} // namespace game

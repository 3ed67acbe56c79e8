// HouseAdUnits: the ad-unit service on the desktop: interstitial and rewarded ads on the house-ad card.
#pragma once

#include <memory>
#include <vector>

#include "engine/ads/ad_units.hpp"
#include "engine/ads/house_ad_card.hpp"

namespace engine {

class NetworkStatus;

// A load answers after `loadSeconds`: loaded, or failed when the network is down by then.
// Interstitials can be skipped after the skip delay; a rewarded ad pays its reward when the video
// reaches its end, and closing it earlier pays nothing. Every event is raised from tick().
class HouseAdUnits : public AdUnits {
public:
    HouseAdUnits(HouseAdCard& card, const NetworkStatus& network, const HouseAdTiming& timing);

    AdReward reward{"coins", 1.0}; // what a rewarded ad says it gives

    void initialize(std::function<void()> onComplete) override;
    bool isInitialized() const override { return initialized; }
    std::shared_ptr<UnitAd> createInterstitial(std::string_view adUnitId) override;
    std::shared_ptr<UnitAd> createRewarded(std::string_view adUnitId) override;

    // The frame step; dt in unscaled seconds.
    void tick(float dt);

    // Ads the service still holds (loading, loaded or showing), for tests.
    std::size_t liveAds() const;

private:
    class Ad;
    std::shared_ptr<UnitAd> create(AdFormat format, std::string_view adUnitId);
    void step(const std::shared_ptr<Ad>& ad, float dt);

    HouseAdCard& card;
    const NetworkStatus& network;
    const HouseAdTiming& timing;
    std::vector<std::weak_ptr<Ad>> ads;
    std::shared_ptr<Ad> onCard; // kept alive while shown, even if the game lets go of it
    std::function<void()> completion;
    bool initialized = false;
    bool completionDue = false;
};

} // namespace engine

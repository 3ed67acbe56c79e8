// HouseAds: the desktop's ad services in one frame system: the card, the placements and the ad units.
#pragma once

#include <vector>

#include "engine/ads/house_ad_card.hpp"
#include "engine/ads/house_ad_units.hpp"
#include "engine/ads/house_video_ads.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

class NetworkStatus;

// Register it with the application's systems after the UI; it provides VideoAds and AdUnits as runtime
// services and withdraws them when it goes. It steps in unscaled time, so an ad plays on while the game
// is paused.
class HouseAds : public FrameSystem {
public:
    HouseAds(Runtime& runtime, const NetworkStatus& network, HouseAdTiming timing = {});
    ~HouseAds() override;
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    void beginFrame(Runtime& runtime) override;

    // What the cards promote, in turn.
    void setPromos(std::vector<HousePromo> promos) { stage.setPromos(std::move(promos)); }

    HouseVideoAds& videoAds() { return video; }
    HouseAdUnits& adUnits() { return units; }
    HouseAdCard& card() { return stage; }
    const HouseAdTiming& timing() const { return settings; }

private:
    Runtime& rt;
    HouseAdTiming settings;
    HouseAdCard stage;
    HouseVideoAds video;
    HouseAdUnits units;
};

} // namespace engine

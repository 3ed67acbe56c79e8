// HouseAds: wiring the house-ad services together, offering them to the runtime, and stepping them.
#include "engine/ads/house_ads.hpp"

namespace engine {

HouseAds::HouseAds(Runtime& runtime, const NetworkStatus& network, HouseAdTiming timing)
    : rt(runtime), settings(timing), stage(runtime, settings), video(stage, network, settings),
      units(stage, network, settings) {
    rt.provide<VideoAds>(&video);
    rt.provide<AdUnits>(&units);
}

HouseAds::~HouseAds() {
    rt.provide<VideoAds>(nullptr);
    rt.provide<AdUnits>(nullptr);
}

void HouseAds::beginFrame(Runtime& runtime) {
    const float dt = runtime.time().unscaledDeltaTime;
    stage.tick(dt);
    video.tick(dt);
    units.tick(dt);
}

} // namespace engine

// A runtime with the input, the UI, settings and the house ads over a network that is always up, and one
// scene loaded: what the ad benchmarks run their frames in.
#pragma once

#include <functional>

#include "engine/ads/house_ads.hpp"
#include "engine/app/settings.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/web/network_status.hpp"

namespace bench {

struct AlwaysOnline : engine::NetworkStatus {
    engine::NetworkReach reachability() const override { return engine::NetworkReach::ViaLocalNetwork; }
};

struct HouseAdsRig {
    engine::Runtime rt;
    engine::Screen screen{1920, 1080, 1.0f};
    engine::Input input;
    engine::UiSystem ui{rt};
    AlwaysOnline network;
    engine::Settings settings;
    engine::HouseAds ads;

    // The scene is built by `build` (empty without one), once `settings` holds `setUp`'s values.
    explicit HouseAdsRig(engine::HouseAdTiming timing = {}, std::function<void(engine::Scene&)> build = {},
                         const std::function<void(engine::Settings&)>& setUp = {})
        : ads(rt, network, timing) {
        if (setUp) setUp(settings);
        rt.provide<engine::Settings>(&settings);
        rt.provide<engine::Screen>(&screen);
        rt.provide<engine::Input>(&input);
        rt.addFrameSystem(input);
        rt.addFrameSystem(ui);
        rt.addFrameSystem(ads);
        rt.sceneList().add(
            0, "Bench", build ? std::move(build) : [](engine::Scene&) {});
        rt.loadSceneImmediately(0);
    }
    ~HouseAdsRig() { rt.unloadScenes(); }
    void frame() { rt.frame(1.0f / 60.0f); }
};

} // namespace bench

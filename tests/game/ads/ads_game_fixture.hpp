// The game's screens with the ad services' fakes and a network the test switches; a small scene holding
// just an ad manager, and helpers to deliver the services' callbacks.
#pragma once

#include <string>

#include "../garage/garage_fixture.hpp"
#include "engine/app/settings.hpp"
#include "game/ads/AdManager.hpp"
#include "game/scenes/scene_ads.hpp"
#include "game/shared/setting_keys.hpp"
#include "tests/engine/ads/ads_fixture.hpp"
#include "tests/engine/ads/fake_ad_units.hpp"
#include "tests/engine/ads/fake_video_ads.hpp"

namespace adsgame {

using engine::ShowResult;
using game::SceneId;

struct AdsGameFixture : garagetest::GarageFixture {
    static constexpr int adScene = 20; // a scene of the test's own: an ad manager and two panels
    static constexpr int otherAdScene = 21;

    adstest::FakeVideoAds video;
    adstest::FakeAdUnits units;
    adstest::SwitchableNetwork network;
    engine::Object* notReady = nullptr;
    engine::Object* watchAdPanel = nullptr;

    AdsGameFixture() {
        settings.set(game::settings::videoAdsGameId, "desktop-id");
        settings.set(game::settings::videoAdsAndroidGameId, "android-id");
        settings.set(game::settings::rewardedAdUnit, "unit/rewarded");
        settings.set(game::settings::interstitialAdUnit, "unit/interstitial");
        rt.provide<engine::VideoAds>(&video);
        rt.provide<engine::AdUnits>(&units);
        rt.provide<engine::NetworkStatus>(&network);
        rt.addFrameSystem(video);
        rt.addFrameSystem(units);
        for (int index : {adScene, otherAdScene})
            scene(index, "AdScene" + std::to_string(index), [this](engine::Scene& s) {
                notReady = &s.createObject("NotReady");
                notReady->setActive(false);
                watchAdPanel = &s.createObject("WatchAd");
                game::addAdManager(s, notReady, watchAdPanel);
            });
        profile->setInt(game::keys::firstRaceOver, 1); // past the first race, unless a test says otherwise
    }
    ~AdsGameFixture() override {
        rt.unloadScenes();
        rt.removeFrameSystem(units);
        rt.removeFrameSystem(video);
    }

    void openAdScene(int index = adScene) {
        rt.loadSceneImmediately(index);
        frame();
    }
    game::AdManager& manager() const { return *rt.activeScene()->findObjectOfType<game::AdManager>(); }
    // Enough frames for every queued and repeated callback of the fakes.
    void settle() { frames(5); }
};

} // namespace adsgame

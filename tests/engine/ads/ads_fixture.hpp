// A runtime with the UI and the house ads over a network whose state the test sets; frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/house_ads.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/web/network_status.hpp"

namespace adstest {

using namespace engine;

// The fixture runs the house ads on a real Runtime whose time moves only when a test calls frame()
// or run(), so loading and playing take no waiting. A test flips `up` to change what the ads are
// told about the network, and reads the listener's lines to see which callbacks came and in what
// order. Most scenarios need readyUp() first, which initialises the ads and runs past their
// loading time.
struct SwitchableNetwork : NetworkStatus {
    bool up = true;
    NetworkReach reachability() const override {
        return up ? NetworkReach::ViaLocalNetwork : NetworkReach::NotReachable;
    }
};

// Every callback as one line: "ready video", "start video", "finish video 2", "error <message>".
struct RecordingListener : VideoAdListener {
    std::vector<std::string> calls;
    void onAdsReady(std::string_view p) override { calls.push_back("ready " + std::string(p)); }
    void onAdsError(std::string_view m) override { calls.push_back("error " + std::string(m)); }
    void onAdsStart(std::string_view p) override { calls.push_back("start " + std::string(p)); }
    void onAdsFinish(std::string_view p, ShowResult r) override {
        // The result is written as the enum's number, so expected lines depend on the order of
        // ShowResult's values.
        calls.push_back("finish " + std::string(p) + " " + std::to_string(static_cast<int>(r)));
    }
    // Whole lines are compared: "finish video" does not count "finish video 2".
    std::size_t count(const std::string& call) const {
        std::size_t n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

// readyUp() relies on loadSeconds: its 1.1 s must stay longer than this.
inline HouseAdTiming testTiming() {
    HouseAdTiming t;
    t.loadSeconds = 1.0f;
    t.skipAfterSeconds = 5.0f;
    t.videoSeconds = 15.0f;
    return t;
}

struct AdsFixture : ::testing::Test {
    // The order of members matters: ui and ads are built on rt, and ads on network, so those come
    // first and are destroyed later.
    Runtime rt;
    Screen screen{1280, 720, 1.0f};
    Input input;
    UiSystem ui{rt};
    SwitchableNetwork network;
    HouseAds ads{rt, network, testTiming()};
    RecordingListener listener;

    AdsFixture() {
        rt.provide<Screen>(&screen);
        rt.provide<Input>(&input);
        rt.addFrameSystem(input);
        rt.addFrameSystem(ui);
        rt.addFrameSystem(ads);
        rt.sceneList().add(0, "AdsTest", [](Scene&) {});
        rt.sceneList().add(1, "Other", [](Scene&) {});
        rt.loadSceneImmediately(0);
        ads.videoAds().addPlacement("video", CardKind::Skippable);
        ads.videoAds().addPlacement("rewardedVideo", CardKind::Rewarded);
        ads.videoAds().addListener(listener);
    }
    // Scenes are unloaded in the body, while input, ui and ads still exist; the members are
    // destroyed only afterwards.
    ~AdsFixture() override { rt.unloadScenes(); }

    HouseVideoAds& video() { return ads.videoAds(); }
    HouseAdCard& card() { return ads.card(); }
    void frame() { rt.frame(1.0f / 60.0f); }
    void run(float seconds) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number loses
        // none: 1.1 s gives 66 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) frame();
    }
    // Initialised, loaded and ready.
    void readyUp() {
        video().initialize("desktop-game", false);
        // Loading takes 1 s, or 60 frames; the 6 more absorb the rounding of summed 1/60 steps.
        run(1.1f);
    }
    // Null when there is no card, no child of that name or no Text on it, so callers check before
    // use.
    Text* cardText(const char* name) {
        Object* o = card().root() ? card().root()->findChild(name) : nullptr;
        return o ? o->getComponent<Text>() : nullptr;
    }
};

} // namespace adstest

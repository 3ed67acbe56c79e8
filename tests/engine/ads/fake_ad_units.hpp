// FakeAdUnits: a scriptable ad-unit service for tests: loads that succeed or fail, rewards, delays.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/ad_units.hpp"
#include "engine/core/runtime.hpp"

namespace adstest {

// Register it as a frame system or call tick() by hand. Events come from tick(), never from inside
// load() or show(). Every ad it makes is kept (in `made`) so a test can count loads and shows.
class FakeAdUnits : public engine::AdUnits, public engine::FrameSystem {
public:
    struct Script {
        bool loads = true; // false: the load fails with `failure`
        std::string failure = "no fill";
        int loadTicks = 0;  // ticks from load() to its answer
        bool reward = true; // a rewarded ad shown pays its reward before closing
        engine::AdReward paid{"coins", 1.0};
    };
    Script interstitial, rewarded;

    class Ad : public engine::UnitAd {
    public:
        Ad(engine::AdFormat f, std::string id, const Script& s) : kind(f), id(std::move(id)), script(s) {}
        engine::AdFormat format() const override { return kind; }
        const std::string& adUnitId() const override { return id; }
        void load() override {
            ++loads;
            loaded = false;
            loadLeft = script.loadTicks;
            loading = true;
        }
        bool isLoaded() const override { return loaded; }
        void show() override {
            ++shows;
            showAsked = true;
        }
        void tick() {
            if (loading && loadLeft-- <= 0) {
                loading = false;
                loaded = script.loads;
                if (loaded)
                    onAdLoaded.invoke();
                else
                    onAdFailedToLoad.invoke(script.failure);
            }
            if (!showAsked) return;
            showAsked = false;
            if (!loaded) {
                onAdFailedToShow.invoke("not loaded");
                return;
            }
            loaded = false;
            onAdOpening.invoke();
            if (kind == engine::AdFormat::Rewarded && script.reward) onUserEarnedReward.invoke(script.paid);
            onAdClosed.invoke();
        }

        engine::AdFormat kind;
        std::string id;
        const Script& script;
        int loads = 0;
        int shows = 0;

    private:
        bool loading = false;
        bool loaded = false;
        bool showAsked = false;
        int loadLeft = 0;
    };

    std::vector<std::shared_ptr<Ad>> made;
    int initializeCalls = 0;

    void initialize(std::function<void()> onComplete) override {
        ++initializeCalls;
        if (initialized) return;
        initialized = true;
        completion = std::move(onComplete);
    }
    bool isInitialized() const override { return initialized; }
    std::shared_ptr<engine::UnitAd> createInterstitial(std::string_view id) override {
        return make(engine::AdFormat::Interstitial, id, interstitial);
    }
    std::shared_ptr<engine::UnitAd> createRewarded(std::string_view id) override {
        return make(engine::AdFormat::Rewarded, id, rewarded);
    }
    // Ads made of one format, oldest first.
    std::vector<Ad*> ads(engine::AdFormat f) const {
        std::vector<Ad*> out;
        for (auto& a : made)
            if (a->kind == f) out.push_back(a.get());
        return out;
    }

    void tick() {
        if (completion) std::exchange(completion, nullptr)();
        for (std::size_t i = 0; i < made.size(); ++i) made[i]->tick(); // a handler may make more
    }
    void beginFrame(engine::Runtime&) override { tick(); }

private:
    std::shared_ptr<engine::UnitAd> make(engine::AdFormat f, std::string_view id, const Script& s) {
        made.push_back(std::make_shared<Ad>(f, std::string(id), s));
        return made.back();
    }
    std::function<void()> completion;
    bool initialized = false;
};

} // namespace adstest

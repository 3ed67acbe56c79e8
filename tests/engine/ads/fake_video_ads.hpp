// FakeVideoAds: a scriptable placement service for tests: ready or not, the result, delays and repeats.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/listener_list.hpp"
#include "engine/ads/video_ads.hpp"
#include "engine/core/runtime.hpp"

namespace adstest {

// Register it as a frame system (its beginFrame delivers) or call tick() by hand. Like the real
// service, it never calls a listener from inside show().
class FakeVideoAds : public engine::VideoAds, public engine::FrameSystem {
public:
    struct Script {
        bool ready = true;                                        // what isReady answers
        engine::ShowResult result = engine::ShowResult::Finished; // how a show ends
        int finishCount = 1; // finish callbacks per show (2: reported twice)
        int delayTicks = 0;  // ticks between show and its callbacks
    };

    Script defaults;              // for placements without a script of their own
    bool needsInitialize = false; // true: nothing is ready before initialize

    Script& placement(std::string_view name) {
        for (auto& [n, s] : scripts)
            if (n == name) return s;
        scripts.emplace_back(std::string(name), defaults);
        return scripts.back().second;
    }

    // What the game did.
    int initializeCalls = 0;
    std::string gameId;
    bool testMode = false;
    mutable int readyQueries = 0;
    std::vector<std::string> shown; // placements, in the order shown

    void initialize(std::string_view id, bool test) override {
        ++initializeCalls;
        if (initialized) return;
        initialized = true;
        gameId.assign(id);
        testMode = test;
    }
    bool isInitialized() const override { return initialized; }
    bool isReady(std::string_view name) const override {
        ++readyQueries;
        if (needsInitialize && !initialized) return false;
        for (auto& [n, s] : scripts)
            if (n == name) return s.ready;
        return defaults.ready;
    }
    void show(std::string_view name) override {
        shown.emplace_back(name);
        const Script s = scriptOf(name);
        if (!isReady(name)) {
            queue({Call::Error, "not ready: " + std::string(name), {}, s.delayTicks});
            queue({Call::Finish, std::string(name), engine::ShowResult::Failed, s.delayTicks});
            return;
        }
        queue({Call::Start, std::string(name), {}, s.delayTicks});
        for (int i = 0; i < s.finishCount; ++i)
            queue({Call::Finish, std::string(name), s.result, s.delayTicks + i});
    }
    void addListener(engine::VideoAdListener& l) override { listeners.add(l); }
    void removeListener(engine::VideoAdListener& l) override { listeners.remove(l); }
    std::size_t listenerCount() const { return listeners.size(); }

    // Callbacks straight from a test, delivered on the next tick.
    void reportReady(std::string_view name) { queue({Call::Ready, std::string(name), {}, 0}); }
    void reportError(std::string_view message) { queue({Call::Error, std::string(message), {}, 0}); }
    void reportFinish(std::string_view name, engine::ShowResult r) {
        queue({Call::Finish, std::string(name), r, 0});
    }

    // Delivers what is due this tick; the rest waits a tick longer.
    void tick() {
        std::vector<Pending> due;
        std::vector<Pending> later;
        for (Pending& p : pending) (p.delay-- <= 0 ? due : later).push_back(std::move(p));
        pending.swap(later);
        for (const Pending& p : due)
            listeners.forEach([&](engine::VideoAdListener& l) {
                switch (p.call) {
                case Call::Ready:
                    l.onAdsReady(p.text);
                    break;
                case Call::Error:
                    l.onAdsError(p.text);
                    break;
                case Call::Start:
                    l.onAdsStart(p.text);
                    break;
                case Call::Finish:
                    l.onAdsFinish(p.text, p.result);
                    break;
                }
            });
    }
    void beginFrame(engine::Runtime&) override { tick(); }
    bool idle() const { return pending.empty(); }

private:
    enum class Call { Ready, Error, Start, Finish };
    struct Pending {
        Call call;
        std::string text;
        engine::ShowResult result;
        int delay;
    };
    Script scriptOf(std::string_view name) const {
        for (auto& [n, s] : scripts)
            if (n == name) return s;
        return defaults;
    }
    void queue(Pending p) { pending.push_back(std::move(p)); }

    std::vector<std::pair<std::string, Script>> scripts;
    engine::ListenerList<engine::VideoAdListener> listeners;
    std::vector<Pending> pending;
    bool initialized = false;
};

} // namespace adstest

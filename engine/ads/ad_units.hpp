// AdUnits: the ad-unit service: interstitial and rewarded ad objects that load, show and raise events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/ui_event.hpp"

namespace engine {

enum class AdFormat { Interstitial, Rewarded };

struct AdReward {
    std::string type; // what the service says it gives, e.g. "coins"
    double amount = 0.0;
};

// The same listener lists the widgets use.
template <class... Args> using AdEvent = UiEvent<Args...>;

// One ad, made for an ad-unit id: load it, wait for loaded, show it once. Events are raised on the main
// thread from the service's frame step, never inside load() or show().
class UnitAd {
public:
    virtual ~UnitAd() = default;
    UnitAd() = default;
    UnitAd(const UnitAd&) = delete;
    UnitAd& operator=(const UnitAd&) = delete;

    virtual AdFormat format() const = 0;
    virtual const std::string& adUnitId() const = 0;
    // Starts loading; loaded or failed-to-load follows. Loading a shown ad loads a fresh one.
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    // Shows a loaded ad: opening, then closed (and, for a rewarded ad watched to its end, the reward
    // before it). An ad that is not loaded raises failed-to-show.
    virtual void show() = 0;

    AdEvent<> onAdLoaded;
    AdEvent<std::string_view> onAdFailedToLoad; // the message says why
    AdEvent<> onAdOpening;
    AdEvent<std::string_view> onAdFailedToShow;
    AdEvent<> onAdClosed;
    AdEvent<const AdReward&> onUserEarnedReward;
    AdEvent<> onAdLeavingApplication;
};

class AdUnits {
public:
    virtual ~AdUnits() = default;
    // The first call starts the service and calls onComplete from a later frame step; later calls do
    // nothing.
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual bool isInitialized() const = 0;
    // The service keeps an ad only while it loads or shows; one the game drops is forgotten.
    virtual std::shared_ptr<UnitAd> createInterstitial(std::string_view adUnitId) = 0;
    virtual std::shared_ptr<UnitAd> createRewarded(std::string_view adUnitId) = 0;
};

} // namespace engine

// HouseAdUnits: the ad objects' states, stepped once a frame, and their events.
#include "engine/ads/house_ad_units.hpp"

#include <algorithm>

#include "engine/web/network_status.hpp"

namespace engine {

// The ad's own calls only note what was asked; the service's frame step acts on it.
class HouseAdUnits::Ad : public UnitAd {
public:
    enum class State { Idle, Loading, Loaded, Showing, Used };

    Ad(AdFormat format, std::string_view id) : kind(format), id(id) {}

    AdFormat format() const override { return kind; }
    const std::string& adUnitId() const override { return id; }
    void load() override {
        if (state == State::Showing) return;
        state = State::Loading;
        loadStarted = true;
    }
    bool isLoaded() const override { return state == State::Loaded; }
    void show() override { showAsked = true; }

    AdFormat kind;
    std::string id;
    State state = State::Idle;
    float loadLeft = 0.0f;
    bool loadStarted = false; // load() since the last step
    bool showAsked = false;
    bool rewarded = false;
};

HouseAdUnits::HouseAdUnits(HouseAdCard& card, const NetworkStatus& network, const HouseAdTiming& timing)
    : card(card), network(network), timing(timing) {}

void HouseAdUnits::initialize(std::function<void()> onComplete) {
    if (initialized) return;
    initialized = true;
    completion = std::move(onComplete);
    completionDue = true;
}

std::shared_ptr<UnitAd> HouseAdUnits::createInterstitial(std::string_view adUnitId) {
    return create(AdFormat::Interstitial, adUnitId);
}

std::shared_ptr<UnitAd> HouseAdUnits::createRewarded(std::string_view adUnitId) {
    return create(AdFormat::Rewarded, adUnitId);
}

std::shared_ptr<UnitAd> HouseAdUnits::create(AdFormat format, std::string_view adUnitId) {
    auto ad = std::make_shared<Ad>(format, adUnitId);
    ads.erase(std::remove_if(ads.begin(), ads.end(), [](const std::weak_ptr<Ad>& w) { return w.expired(); }),
              ads.end());
    ads.push_back(ad);
    return ad;
}

std::size_t HouseAdUnits::liveAds() const {
    return static_cast<std::size_t>(
        std::count_if(ads.begin(), ads.end(), [](const std::weak_ptr<Ad>& w) { return !w.expired(); }));
}

void HouseAdUnits::tick(float dt) {
    if (completionDue) {
        completionDue = false;
        if (completion) completion();
    }
    // Index loop: an event handler may create ads (the list grows) or drop them (they expire).
    for (std::size_t i = 0; i < ads.size(); ++i)
        if (std::shared_ptr<Ad> ad = ads[i].lock()) step(ad, dt);
}

void HouseAdUnits::step(const std::shared_ptr<Ad>& held, float dt) {
    Ad& ad = *held;
    if (ad.loadStarted) {
        ad.loadStarted = false;
        ad.loadLeft = timing.loadSeconds;
    }
    // The network is asked when the request would come back, as a remote service's answer would.
    if (ad.state == Ad::State::Loading && (ad.loadLeft -= dt) <= 0.0f) {
        if (network.reachable()) {
            ad.state = Ad::State::Loaded;
            ad.onAdLoaded.invoke();
        } else {
            ad.state = Ad::State::Idle;
            ad.onAdFailedToLoad.invoke("no network");
        }
    }
    if (ad.showAsked) {
        ad.showAsked = false;
        if (ad.state != Ad::State::Loaded) {
            ad.onAdFailedToShow.invoke("the ad is not loaded");
        } else if (!card.open(ad.kind == AdFormat::Rewarded ? CardKind::Rewarded : CardKind::Skippable,
                              &ad)) {
            ad.onAdFailedToShow.invoke("another ad is on screen");
        } else {
            ad.state = Ad::State::Showing;
            ad.rewarded = false;
            onCard = held;
            ad.onAdOpening.invoke();
        }
    }
    if (ad.state != Ad::State::Showing) return;
    if (ad.kind == AdFormat::Rewarded && card.reachedEnd() && !ad.rewarded) {
        ad.rewarded = true;
        ad.onUserEarnedReward.invoke(reward);
    }
    if (card.takeOutcome(&ad) == CardOutcome::None) return;
    ad.state = Ad::State::Used;
    std::shared_ptr<Ad> keep = std::move(onCard); // the handler may drop the game's last reference
    ad.onAdClosed.invoke();
}

} // namespace engine

// HouseVideoAds: the placement service on the desktop: named placements played on the house-ad card.
#pragma once

#include <string>
#include <vector>

#include "engine/ads/house_ad_card.hpp"
#include "engine/ads/listener_list.hpp"
#include "engine/ads/video_ads.hpp"

namespace engine {

class NetworkStatus;

// A placement loads once the service is initialised and becomes ready `loadSeconds` later, counted only
// while the network is reachable; after each show it loads again. With the network down nothing is
// ready, as with a remote service. All callbacks are queued and delivered from tick().
class HouseVideoAds : public VideoAds {
public:
    HouseVideoAds(HouseAdCard& card, const NetworkStatus& network, const HouseAdTiming& timing);

    // Rewarded placements cannot be skipped, only closed. Adding a known name changes its kind.
    void addPlacement(std::string name, CardKind kind);

    void initialize(std::string_view gameId, bool testMode) override;
    bool isInitialized() const override { return initialized; }
    bool isReady(std::string_view placement) const override;
    void show(std::string_view placement) override;
    void addListener(VideoAdListener& listener) override { listeners.add(listener); }
    void removeListener(VideoAdListener& listener) override { listeners.remove(listener); }

    // The frame step: loads, the card's outcome, then the queued callbacks. dt in unscaled seconds.
    void tick(float dt);

    const std::string& gameId() const { return id; }
    bool testMode() const { return test; }
    // The placement on the card, or empty.
    std::string_view showing() const;

private:
    struct Placement {
        std::string name;
        CardKind kind;
        float loadLeft; // seconds of reachable time until ready
        bool ready;
    };
    enum class Call { Ready, Error, Start, Finish };
    struct Pending {
        Call call;
        std::string text; // the placement, or the error message
        ShowResult result;
    };

    Placement* find(std::string_view name);
    const Placement* find(std::string_view name) const;
    void fail(std::string_view placement, std::string message);
    void deliver();

    HouseAdCard& card;
    const NetworkStatus& network;
    const HouseAdTiming& timing;
    std::vector<Placement> placements;
    ListenerList<VideoAdListener> listeners;
    std::vector<Pending> queue;
    std::vector<Pending> delivering; // swapped with the queue, so callbacks may queue more
    std::string id;
    int shownIndex = -1; // the placement on the card
    bool initialized = false;
    bool test = false;
    bool refusedEmptyId = false;
};

} // namespace engine

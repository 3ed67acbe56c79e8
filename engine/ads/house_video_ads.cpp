// HouseVideoAds: placement loading, showing on the card, and callbacks delivered in the frame step.
#include "engine/ads/house_video_ads.hpp"

#include "engine/web/network_status.hpp"

namespace engine {

HouseVideoAds::HouseVideoAds(HouseAdCard& card, const NetworkStatus& network, const HouseAdTiming& timing)
    : card(card), network(network), timing(timing) {
    // Both buffers take part in the swap in deliver(), so both get the same capacity; up to 16
    // pending callbacks fit without the vectors growing.
    queue.reserve(16);
    delivering.reserve(16);
}

HouseVideoAds::Placement* HouseVideoAds::find(std::string_view name) {
    for (Placement& p : placements)
        if (p.name == name) return &p;
    return nullptr;
}

const HouseVideoAds::Placement* HouseVideoAds::find(std::string_view name) const {
    for (const Placement& p : placements)
        if (p.name == name) return &p;
    return nullptr;
}

void HouseVideoAds::addPlacement(std::string name, CardKind kind) {
    if (Placement* p = find(name)) {
        // Only the kind changes: readiness and the remaining wait stay as they were, so a loaded
        // placement need not load again.
        p->kind = kind;
        return;
    }
    placements.push_back({std::move(name), kind, timing.loadSeconds, false});
}

void HouseVideoAds::initialize(std::string_view gameId, bool testMode) {
    if (initialized) return;
    if (gameId.empty()) {
        // The error is queued once even if the game retries every frame with an empty id. The
        // service stays uninitialised, so a later call with a real id still starts it.
        if (!refusedEmptyId) queue.push_back({Call::Error, "video ads: no game id to initialise with", {}});
        refusedEmptyId = true;
        return;
    }
    id.assign(gameId);
    test = testMode;
    initialized = true;
    for (Placement& p : placements) p.loadLeft = timing.loadSeconds;
}

bool HouseVideoAds::isReady(std::string_view placement) const {
    // A placement keeps its ready flag through an outage, so the network is asked here again and
    // the placement is usable as soon as the connection returns.
    if (!initialized || !network.reachable()) return false;
    const Placement* p = find(placement);
    return p && p->ready;
}

std::string_view HouseVideoAds::showing() const {
    return shownIndex >= 0 ? std::string_view(placements[static_cast<std::size_t>(shownIndex)].name)
                           : std::string_view();
}

void HouseVideoAds::fail(std::string_view placement, std::string message) {
    // Error goes in before Finish, so listeners hear the reason first and a refused show still
    // ends with a result.
    queue.push_back({Call::Error, std::move(message), {}});
    queue.push_back({Call::Finish, std::string(placement), ShowResult::Failed});
}

void HouseVideoAds::show(std::string_view placement) {
    const std::string name(placement);
    if (!initialized) return fail(placement, "video ads: not initialised; cannot show \"" + name + "\"");
    Placement* p = find(placement);
    if (!p) return fail(placement, "video ads: no placement \"" + name + "\"");
    if (!isReady(placement)) return fail(placement, "video ads: placement \"" + name + "\" is not ready");
    // A refusal by the card returns before the placement is touched, so it stays ready for another
    // try.
    if (!card.open(p->kind, this)) return fail(placement, "video ads: another ad is on screen");
    // An index rather than a pointer, because addPlacement() may reallocate the vector while the
    // video is on the card.
    shownIndex = static_cast<int>(p - placements.data());
    p->ready = false; // it loads again once this show is over
    p->loadLeft = timing.loadSeconds;
    queue.push_back({Call::Start, name, {}});
}

void HouseVideoAds::tick(float dt) {
    // The outcome is taken before the loading pass, so a placement whose show has just ended
    // starts its new wait in this same tick.
    if (shownIndex >= 0) {
        const CardOutcome o = card.takeOutcome(this);
        if (o != CardOutcome::None) {
            const ShowResult r = o == CardOutcome::Finished ? ShowResult::Finished : ShowResult::Skipped;
            queue.push_back({Call::Finish, placements[static_cast<std::size_t>(shownIndex)].name, r});
            shownIndex = -1;
        }
    }
    if (initialized && network.reachable()) {
        for (std::size_t i = 0; i < placements.size(); ++i) {
            Placement& p = placements[i];
            if (p.ready || static_cast<int>(i) == shownIndex) continue;
            // With 1.0 s to load and ticks of 0.25 s, the fourth reachable tick brings this to
            // zero and queues Ready. Ticks without network leave the remainder untouched.
            p.loadLeft -= dt;
            if (p.loadLeft > 0.0f) continue;
            p.ready = true;
            queue.push_back({Call::Ready, p.name, {}});
        }
    }
    deliver();
}

void HouseVideoAds::deliver() {
    if (queue.empty()) return;
    // Callbacks run over the swapped-out batch, so a listener that calls show() appends to the
    // other vector without disturbing this loop; its events wait for the next tick.
    delivering.swap(queue);
    for (const Pending& c : delivering) {
        listeners.forEach([&](VideoAdListener& l) {
            switch (c.call) {
            case Call::Ready:
                l.onAdsReady(c.text);
                break;
            case Call::Error:
                l.onAdsError(c.text);
                break;
            case Call::Start:
                l.onAdsStart(c.text);
                break;
            case Call::Finish:
                l.onAdsFinish(c.text, c.result);
                break;
            }
        });
    }
    delivering.clear();
}

} // namespace engine

// VideoAds: the placement-based video-ad service: initialise, is a placement ready, show it, hear how it
// went.
#pragma once

#include <string_view>

namespace engine {

// How a shown video ended; the numbers are the service's own.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// Every callback comes on the main thread, from the service's frame step: never from inside a call the
// game made to the service.
class VideoAdListener {
public:
    virtual ~VideoAdListener() = default;
    // In the service's slot order.
    virtual void onAdsReady(std::string_view placement) = 0;
    virtual void onAdsError(std::string_view message) = 0;
    virtual void onAdsStart(std::string_view placement) = 0;
    virtual void onAdsFinish(std::string_view placement, ShowResult result) = 0;
};

class VideoAds {
public:
    virtual ~VideoAds() = default;

    // The first call starts the service; later calls cost nothing, so the game may call it every frame.
    virtual void initialize(std::string_view gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    // False before initialising, while the placement loads, and whenever the network is down.
    virtual bool isReady(std::string_view placement) const = 0;
    // Start, then finish follow. A placement that is not ready gets an error and a Failed finish.
    virtual void show(std::string_view placement) = 0;

    // A listener stays registered until removed; removing one during a callback is safe.
    virtual void addListener(VideoAdListener& listener) = 0;
    virtual void removeListener(VideoAdListener& listener) = 0;
};

} // namespace engine

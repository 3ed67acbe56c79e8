// NetworkStatus: whether the outside world can be reached, as the game's guards ask it.
#pragma once

namespace engine {

// A phone tells the carrier's network from a local one; a desktop only ever has the local kind.
enum class NetworkReach { NotReachable, ViaCarrier, ViaLocalNetwork };

class NetworkStatus {
public:
    virtual ~NetworkStatus() = default;
    virtual NetworkReach reachability() const = 0;
    bool reachable() const { return reachability() != NetworkReach::NotReachable; }
};

} // namespace engine

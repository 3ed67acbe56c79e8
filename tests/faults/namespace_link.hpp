// A server host in a network namespace of the test's own, joined to this one by a veth pair, with loss
// (nftables) and delay (netem) on its link.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kestrune_test {

inline bool sh(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }

// The host side is 10.77.0.1, the namespace "kfault" 10.77.0.2.
struct Namespace {
    bool up = false;
    Namespace() {
        if (geteuid() != 0) return;
        sh("ip netns del kfault");
        up = sh("ip netns add kfault") && sh("ip link add kf0 type veth peer name kf1") &&
             sh("ip link set kf1 netns kfault") && sh("ip addr add 10.77.0.1/24 dev kf0") && sh("ip link set kf0 up") &&
             sh("ip netns exec kfault ip addr add 10.77.0.2/24 dev kf1") && sh("ip netns exec kfault ip link set kf1 up") &&
             sh("ip netns exec kfault ip link set lo up");
    }
    ~Namespace() {
        sh("ip link del kf0");
        sh("ip netns del kfault");
    }
    // Drops `percent` of the namespace's packets each way; 0 lifts it.
    bool setLoss(int percent) {
        sh("ip netns exec kfault nft delete table inet kfault");
        if (percent == 0) return true;
        std::string p = std::to_string(percent);
        return sh("ip netns exec kfault nft add table inet kfault") &&
               sh("ip netns exec kfault nft add chain inet kfault in '{ type filter hook input priority 0; }'") &&
               sh("ip netns exec kfault nft add chain inet kfault out '{ type filter hook output priority 0; }'") &&
               sh("ip netns exec kfault nft add rule inet kfault in numgen random mod 100 '<' " + p + " drop") &&
               sh("ip netns exec kfault nft add rule inet kfault out numgen random mod 100 '<' " + p + " drop");
    }
    // Holds every packet the namespace sends for `ms` (netem); 0 lifts it.
    bool setDelay(int ms) {
        sh("ip netns exec kfault tc qdisc del dev kf1 root");
        if (ms == 0) return true;
        return sh("ip netns exec kfault tc qdisc add dev kf1 root netem delay " + std::to_string(ms) + "ms");
    }
};

} // namespace kestrune_test

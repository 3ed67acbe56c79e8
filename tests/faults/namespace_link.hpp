// A server host in a network namespace of the test's own, joined to this one by a veth pair, with loss
// (nftables) and delay (netem) on its link.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kestrune_test {

inline bool sh(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }

// Named and numbered after this process, so that fault runs of two checkouts on one machine keep out of
// each other's way: the namespace "kfault<n>" is 10.77.<n>.2, this side of its link 10.77.<n>.1.
struct Namespace {
    bool up = false;
    int n = static_cast<int>(getpid() % 250) + 1;
    std::string name = "kfault" + std::to_string(n);
    std::string hostSide = "kf" + std::to_string(n) + "a";
    std::string nsSide = "kf" + std::to_string(n) + "b";
    std::string subnet = "10.77." + std::to_string(n) + ".";

    Namespace() {
        if (geteuid() != 0) return;
        sh("ip netns del " + name);
        up = sh("ip netns add " + name) && sh("ip link add " + hostSide + " type veth peer name " + nsSide) &&
             sh("ip link set " + nsSide + " netns " + name) && sh("ip addr add " + hostAddress() + "/24 dev " + hostSide) &&
             sh("ip link set " + hostSide + " up") && sh(exec() + "ip addr add " + address() + "/24 dev " + nsSide) &&
             sh(exec() + "ip link set " + nsSide + " up") && sh(exec() + "ip link set lo up");
    }
    ~Namespace() {
        sh("ip link del " + hostSide);
        sh("ip netns del " + name);
    }
    std::string address() const { return subnet + "2"; }     // the server's, inside
    std::string hostAddress() const { return subnet + "1"; } // this side's
    // The command prefix that runs a program inside.
    std::vector<std::string> prefix() const { return {"ip", "netns", "exec", name}; }

    // Drops `percent` of the namespace's packets each way; 0 lifts it.
    bool setLoss(int percent) {
        sh(exec() + "nft delete table inet kfault");
        if (percent == 0) return true;
        std::string p = std::to_string(percent);
        return sh(exec() + "nft add table inet kfault") &&
               sh(exec() + "nft add chain inet kfault in '{ type filter hook input priority 0; }'") &&
               sh(exec() + "nft add chain inet kfault out '{ type filter hook output priority 0; }'") &&
               sh(exec() + "nft add rule inet kfault in numgen random mod 100 '<' " + p + " drop") &&
               sh(exec() + "nft add rule inet kfault out numgen random mod 100 '<' " + p + " drop");
    }
    // Holds every packet the namespace sends for `ms` (netem); 0 lifts it. False where the kernel has no netem.
    bool setDelay(int ms) {
        sh(exec() + "tc qdisc del dev " + nsSide + " root");
        if (ms == 0) return true;
        return sh(exec() + "tc qdisc add dev " + nsSide + " root netem delay " + std::to_string(ms) + "ms");
    }

private:
    std::string exec() const { return "ip netns exec " + name + " "; }
};

} // namespace kestrune_test

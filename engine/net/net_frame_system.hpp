// The client's place in the frame: take in messages before the hooks, send poses after the frame.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/net/net_client.hpp"

namespace engine::net {

class NetFrameSystem : public engine::FrameSystem {
public:
    explicit NetFrameSystem(NetClient& client) : client(client) {}
    void beginFrame(engine::Runtime&) override { client.poll(); }
    void endFrame(engine::Runtime&) override { client.sendPoses(); }

private:
    NetClient& client;
};

} // namespace engine::net

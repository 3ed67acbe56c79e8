// Settings of the client: where the server is, how long each wait may take, how poses flow.
#pragma once

#include <cstdint>
#include <string>

namespace engine::net {

struct NetClientSettings {
    std::string serverAddress = "127.0.0.1:7777"; // host:port of kestrune-server
    std::uint32_t connectTimeoutMs = 10000;   // ms to reach the server and be welcomed, over fresh attempts
    std::uint32_t requestTimeoutMs = 10000;   // ms a create or join waits for its answer
    std::uint32_t reconnectWindowMs = 20000;  // ms after a lost link during which the client tries to get back
    std::uint32_t reconnectIntervalMs = 1000; // ms between attempts to get back
    std::uint32_t sceneWaitMs = 3000;         // ms messages wait for a scene load the room asked for
    float sendRateHz = 20.0f;                 // poses per second of each owned copy
    float interpolationDelayS = 0.1f;         // seconds other clients' copies are shown behind their newest pose
    float extrapolationLimitS = 0.25f;        // seconds a copy may run on past its newest pose
    std::size_t pendingLimit = 256;           // reliable messages kept for sending while reconnecting
};

} // namespace engine::net

// The room directory in Redis: one key per room naming the server that holds it, with a time-to-live.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/net/room/room_directory.hpp"

struct redisContext;

namespace kestrune::server {

struct RedisDirectorySettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 6379;
    std::string self;               // host:port clients are sent to for this server's rooms
    std::uint32_t ttlMs = 10000;    // ms an entry lives unless its server refreshes it
    std::uint32_t timeoutMs = 500;  // ms one Redis request may take
    std::string prefix = "kestrune:room:";
};

class RedisDirectory : public engine::net::RoomDirectory {
public:
    explicit RedisDirectory(RedisDirectorySettings settings);
    ~RedisDirectory() override;
    RedisDirectory(const RedisDirectory&) = delete;
    RedisDirectory& operator=(const RedisDirectory&) = delete;

    // Connects (again); false with a reason.
    bool connect(std::string& error);
    Claim claim(std::string_view room) override;
    std::optional<std::string> locate(std::string_view room) override;
    void release(std::string_view room) override;
    void tick(std::int64_t nowMs) override;
    std::string_view selfAddress() const override { return settings.self; }

private:
    bool ready();
    std::string key(std::string_view room) const { return settings.prefix + std::string(room); }
    RedisDirectorySettings settings;
    redisContext* ctx = nullptr;
    std::set<std::string, std::less<>> own;
    std::int64_t nextRefreshMs = 0;
};

} // namespace kestrune::server

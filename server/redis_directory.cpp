// Claims with SET NX PX, look-ups with GET, refreshes pipelined, releases only of our own entries.
#include "server/redis_directory.hpp"

#include <hiredis/hiredis.h>

#include <vector>

namespace kestrune::server {

namespace {

// Records in Redis which server holds which room, so that servers sharing it can find each other's
// rooms. claim() writes an expiring key and remembers the room in a local set, tick() keeps the
// keys of that set alive, and release() takes the room out of both. Requests go over one
// connection, which ready() reopens when it is missing or has failed. Replies are held in a small
// owner that frees them on every way out.
struct Reply {
    redisReply* r;
    explicit Reply(void* p) : r(static_cast<redisReply*>(p)) {}
    ~Reply() {
        if (r) freeReplyObject(r);
    }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
};

// 2500 ms becomes 2 s and 500000 microseconds.
timeval toTimeval(std::uint32_t ms) { return timeval{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)}; }

// Deletes the key only while it still names this server: a late release never removes another's claim.
constexpr const char* releaseScript =
    "if redis.call('get', KEYS[1]) == ARGV[1] then return redis.call('del', KEYS[1]) else return 0 end";

} // namespace

RedisDirectory::RedisDirectory(RedisDirectorySettings s) : settings(std::move(s)) {}

RedisDirectory::~RedisDirectory() {
    if (ctx) redisFree(ctx);
}

bool RedisDirectory::connect(std::string& error) {
    if (ctx) redisFree(ctx);
    ctx = redisConnectWithTimeout(settings.host.c_str(), settings.port, toTimeval(settings.timeoutMs));
    // hiredis may return null or a context that carries an error; the latter must still be freed.
    if (!ctx || ctx->err) {
        error = "cannot reach Redis at " + settings.host + ":" + std::to_string(settings.port) +
                (ctx ? std::string(": ") + ctx->errstr : std::string());
        if (ctx) redisFree(ctx);
        ctx = nullptr;
        return false;
    }
    // The connect timeout covers connecting only; this one covers the requests that follow.
    redisSetTimeout(ctx, toTimeval(settings.timeoutMs));
    return true;
}

bool RedisDirectory::ready() {
    // After an I/O error a hiredis context cannot be used again, so it is replaced.
    if (ctx && !ctx->err) return true;
    std::string ignored;
    return connect(ignored);
}

RedisDirectory::Claim RedisDirectory::claim(std::string_view room) {
    if (!ready()) return Claim::Down;
    std::string k = key(room);
    Reply r(redisCommand(ctx, "SET %b %b NX PX %u", k.data(), k.size(), settings.self.data(), settings.self.size(),
                         settings.ttlMs));
    if (!r.r || r.r->type == REDIS_REPLY_ERROR) return Claim::Down;
    // NX answers nil when the key exists, even if it already names this server.
    if (r.r->type == REDIS_REPLY_NIL) return Claim::Taken;
    own.emplace(room);
    return Claim::Claimed;
}

std::optional<std::string> RedisDirectory::locate(std::string_view room) {
    if (!ready()) return std::nullopt;
    std::string k = key(room);
    Reply r(redisCommand(ctx, "GET %b", k.data(), k.size()));
    // An unknown room and a failed request both come back as nullopt.
    if (!r.r || r.r->type != REDIS_REPLY_STRING) return std::nullopt;
    return std::string(r.r->str, r.r->len);
}

void RedisDirectory::release(std::string_view room) {
    auto it = own.find(room);
    // Forgotten before Redis is tried, so tick() stops renewing the entry even when Redis is down.
    if (it != own.end()) own.erase(it);
    if (!ready()) return; // the entry runs out by itself
    std::string k = key(room);
    Reply r(redisCommand(ctx, "EVAL %s 1 %b %b", releaseScript, k.data(), k.size(), settings.self.data(),
                         settings.self.size()));
}

void RedisDirectory::tick(std::int64_t nowMs) {
    if (nowMs < nextRefreshMs) return;
    // With a ttl of 10000 ms this renews every 3333 ms, leaving room for a failed attempt. It is
    // set before the connection check, so an unreachable Redis is not retried on every tick.
    nextRefreshMs = nowMs + settings.ttlMs / 3;
    if (own.empty() || !ready()) return;
    // One round trip for all rooms: a PEXPIRE each, then claims again for entries Redis lost meanwhile.
    for (const auto& room : own) {
        std::string k = key(room);
        redisAppendCommand(ctx, "PEXPIRE %b %u", k.data(), k.size(), settings.ttlMs);
    }
    std::vector<const std::string*> lost;
    // Replies arrive in the order the commands were queued, so walking the unchanged set again
    // pairs each with its room.
    for (const auto& room : own) {
        void* p = nullptr;
        if (redisGetReply(ctx, &p) != REDIS_OK) return;
        Reply r(p);
        // PEXPIRE answers 0 when the key no longer exists.
        if (r.r && r.r->type == REDIS_REPLY_INTEGER && r.r->integer == 0) lost.push_back(&room);
    }
    // NX again, so an entry another server has made in the meantime is not overwritten.
    for (const std::string* room : lost) {
        std::string k = key(*room);
        Reply r(redisCommand(ctx, "SET %b %b NX PX %u", k.data(), k.size(), settings.self.data(),
                             settings.self.size(), settings.ttlMs));
    }
}

} // namespace kestrune::server

// The load's client threads: ENet sockets shared by a few clients each, busy-polled, one room's four
// clients always on one thread so that the creator's room exists before the others join.
#include "tools/loadgen/load_run.hpp"

#include <enet/enet.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <time.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>

#include "engine/net/wire/messages.hpp"

namespace kestrune::loadgen {

using namespace engine::net;

namespace {

// Puts a server under the load of many four-client rooms and measures how long poses take to reach
// the other clients. runLoad splits the rooms among Workers, sets them up on the calling thread,
// then gives each its own thread and steers them all through one shared phase. A Worker polls its
// sockets, onMessage takes each client from welcome to a joined room, and sendPoses sends stamped
// poses. Senders and receivers read the same monotonic clock in one process, so a stamp can be
// subtracted from an arrival time directly.
std::int64_t nowUs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

enum Phase { Setup, Sending, Measuring, Draining, Stop };

struct Shared {
    std::atomic<int> phase{Setup};
    // ready counts clients while refused counts rooms, so a refused room weighs four in runLoad's
    // wait.
    std::atomic<int> ready{0}, refused{0};
};

struct RoomState;
struct Client {
    ENetPeer* peer = nullptr;
    RoomState* room = nullptr;
    bool creator = false, welcomed = false, joinSent = false, ready = false, lost = false;
    std::uint32_t viewId = 0;
    std::int64_t nextSendUs = 0;
};
struct RoomState {
    std::string name;
    Client* clients[4] = {};
    bool created = false, refused = false;
};

// Used by a single thread once setUp is done, so only shared is atomic; runLoad reads result after
// joining that thread. hosts, clients and rooms keep the objects alive that the raw pointers
// between them refer to.
struct Worker {
    const LoadSettings& s;
    Shared& shared;
    std::vector<ENetHost*> hosts;
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::unique_ptr<RoomState>> rooms;
    std::unique_ptr<LoadResult> result = std::make_unique<LoadResult>();
    std::vector<std::uint8_t> buf;
    std::int64_t intervalUs;
    std::mt19937_64 rng{std::random_device{}()};

    // The interval is cut to whole microseconds: 60 Hz gives 16666. It must come out at least 1,
    // because onMessage takes a remainder by it.
    Worker(const LoadSettings& s, Shared& sh) : s(s), shared(sh), intervalUs(static_cast<std::int64_t>(1e6 / s.sendHz)) {}

    // ENet copies buf into the packet, so buf can be rewritten for the next message at once. The
    // packet is only queued here; servicing or flushing the host puts it on the wire.
    void send(Client& c, Channel ch) {
        ENetPacket* p = enet_packet_create(buf.data(), buf.size(), ch == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(c.peer, static_cast<enet_uint8>(ch), p);
    }
    void join(Client& c) {
        write(buf, JoinRoomMsg{c.room->name});
        send(c, Channel::Reliable);
        c.joinSent = true;
    }

    // Fills one socket before opening the next, so a room may span two: with 6 peers per socket,
    // the second room has two clients on the first socket and two on the next. The first client of
    // each room is its creator.
    bool setUp(int firstRoom, int roomCount, std::string& error) {
        ENetAddress addr;
        enet_address_set_host_ip(&addr, s.host.c_str());
        addr.port = s.port;
        ENetHost* host = nullptr;
        int onHost = 0;
        for (int r = 0; r < roomCount; ++r) {
            auto room = std::make_unique<RoomState>();
            room->name = std::string(1, 'L').append(std::to_string(firstRoom + r));
            for (int k = 0; k < 4; ++k) {
                if (!host || onHost == s.peersPerSocket) {
                    host = enet_host_create(nullptr, static_cast<std::size_t>(s.peersPerSocket), channelCount, 0, 0);
                    if (!host) {
                        error = "cannot create a client socket";
                        return false;
                    }
                    // Asks for 4 MiB of receive buffer, since the poses for all clients on the
                    // socket pile up there between two passes; the system may grant less.
                    int bytes = 4 << 20;
                    setsockopt(static_cast<int>(host->socket), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
                    hosts.push_back(host);
                    onHost = 0;
                }
                auto c = std::make_unique<Client>();
                c->room = room.get();
                c->creator = k == 0;
                c->peer = enet_host_connect(host, &addr, channelCount, 0);
                if (!c->peer) {
                    error = "cannot start a connection";
                    return false;
                }
                // run finds the client of an event through this pointer. It stays valid as the
                // vector grows, because the vector holds pointers and not the clients themselves.
                c->peer->data = c.get();
                enet_peer_timeout(c->peer, 32, 5000, 10000);
                room->clients[k] = c.get();
                clients.push_back(std::move(c));
                ++onHost;
            }
            rooms.push_back(std::move(room));
        }
        return true;
    }

    void onMessage(Client& c, const std::uint8_t* data, std::size_t size, std::int64_t now) {
        std::span<const std::uint8_t> m(data, size);
        MsgType type;
        if (!peekType(m, type)) return;
        switch (type) {
        case MsgType::Welcome:
            c.welcomed = true;
            // Welcomes come in no set order. A client welcomed before its room exists does nothing
            // here, and the creator's RoomJoined sends its join later; joinSent keeps that from
            // happening twice.
            if (c.creator) {
                write(buf, CreateRoomMsg{c.room->name, 4, room_flag::open | room_flag::visible});
                send(c, Channel::Reliable);
            } else if (c.room->created) {
                join(c);
            }
            break;
        case MsgType::RoomJoined: {
            RoomJoinedMsg j;
            if (!decode(m, j)) return;
            // Each actor has its own block of view ids and the car takes the second in it: with
            // 1000 views per actor, actor 3 would get 3001.
            c.viewId = j.actor * limits::viewsPerActor + 1;
            write(buf, MsgType::Instantiate, CopyMsg{c.viewId, 0, "Car", {}, {}, 0, {}});
            send(c, Channel::Reliable);
            c.ready = true;
            // Each client on its own phase, as real players are: no help for the server's batching.
            c.nextSendUs = now + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(intervalUs));
            shared.ready.fetch_add(1);
            if (c.creator) {
                c.room->created = true;
                for (Client* o : c.room->clients)
                    if (o != &c && o->welcomed && !o->joinSent) join(*o);
            }
            break;
        }
        case MsgType::OpFailed: {
            RefusalMsg r;
            // Counted once per room, however many of its clients are refused.
            if (decode(m, r) && r.code == NetError::ServerFull && !c.room->refused) {
                c.room->refused = true;
                shared.refused.fetch_add(1);
            }
            break;
        }
        case MsgType::PoseBatch: {
            PoseBatchView batch;
            if (!decode(m, batch)) return;
            auto now32 = static_cast<std::uint32_t>(now);
            for (std::size_t i = 0; i < batch.count(); ++i) {
                PoseRecord p = batch.at(i);
                if (p.velocity[0] != 1.0f) continue; // sent outside the window
                // Both times are the low 32 bits of the clock, and unsigned subtraction carries
                // over the wrap: sent at 4294967290 and read at 10 gives 16 microseconds.
                result->latency.add(now32 - p.time);
                ++result->received;
            }
            break;
        }
        default: break;
        }
    }

    void sendPoses(std::int64_t now, int phase) {
        for (auto& cp : clients) {
            Client& c = *cp;
            if (!c.ready || c.lost || now < c.nextSendUs) continue;
            c.nextSendUs += intervalUs;
            // A small delay keeps the rhythm, a long one drops the missed sends instead of
            // bursting. With an interval of 16666 and a send due at 100000, a pass at 105000 sets
            // the next to 116666, but one at 150000 sets it to 166666.
            if (c.nextSendUs < now) c.nextSendUs = now + intervalUs;
            PoseRecord r;
            r.viewId = c.viewId;
            r.time = static_cast<std::uint32_t>(nowUs()); // this client's moment, not the pass's start
            // The pose says whether it counts, so that sender and receivers agree on the window exactly.
            r.velocity[0] = phase == Measuring ? 1.0f : 0.0f;
            write(buf, r);
            send(c, Channel::Pose);
            if (phase == Measuring) {
                ++result->sent;
                // One copy for each of the other three clients in the room.
                result->expected += 3;
            }
        }
    }

    void run() {
        ENetEvent ev;
        for (;;) {
            // Relaxed is enough, as the phase publishes no other data; the results are handed over
            // by the thread join.
            int phase = shared.phase.load(std::memory_order_relaxed);
            if (phase == Stop) break;
            std::int64_t now = nowUs();
            for (ENetHost* h : hosts) {
                // Each socket's arrivals stamped when it is read, so a long pass does not shorten them.
                std::int64_t readUs = nowUs();
                while (enet_host_service(h, &ev, 0) > 0) {
                    Client* c = static_cast<Client*>(ev.peer->data);
                    if (ev.type == ENET_EVENT_TYPE_CONNECT) {
                        // With a deceleration of 0, ENet's throttle does not fall when round trips
                        // grow, so it does not start dropping unreliable poses that are already
                        // counted as sent.
                        enet_peer_throttle_configure(ev.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                                     ENET_PEER_PACKET_THROTTLE_SCALE, 0);
                        write(buf, HelloMsg{protocolVersion, "1", "load"});
                        send(*c, Channel::Reliable);
                    } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                        onMessage(*c, ev.packet->data, ev.packet->dataLength, readUs);
                        enet_packet_destroy(ev.packet);
                    } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT && c && !c->lost) {
                        c->lost = true;
                        ++result->clientsLost;
                    }
                }
            }
            if (phase == Sending || phase == Measuring) {
                sendPoses(now, phase);
                // Sends the queued poses now; otherwise they would wait for the next pass's
                // service call, and that wait would count as latency.
                for (ENetHost* h : hosts) enet_host_flush(h);
            }
        }
        for (ENetHost* h : hosts) {
            // Tells the server at once and raises no local event, so this closing does not add to
            // clientsLost.
            for (std::size_t i = 0; i < h->peerCount; ++i) enet_peer_disconnect_now(&h->peers[i], 0);
            enet_host_destroy(h);
        }
    }
};

void pin(int core) {
    if (core < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

} // namespace

bool runLoad(const LoadSettings& s, LoadResult& result, std::string& error, const std::function<void()>& windowOpens,
             const std::function<void()>& windowCloses) {
    enet_initialize();
    Shared shared;
    std::vector<std::unique_ptr<Worker>> workers;
    // Rounded up, so the last threads may get less or nothing: 10 rooms on 4 threads go 3, 3, 3,
    // 1, while 9 rooms start only three workers. threads must be at least 1.
    int perThread = (s.rooms + s.threads - 1) / s.threads;
    for (int t = 0, first = 0; t < s.threads && first < s.rooms; ++t, first += perThread) {
        auto w = std::make_unique<Worker>(s, shared);
        if (!w->setUp(first, std::min(perThread, s.rooms - first), error)) return false;
        workers.push_back(std::move(w));
    }
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < workers.size(); ++t)
        threads.emplace_back([&, t] {
            pin(s.firstCore < 0 ? -1 : s.firstCore + static_cast<int>(t));
            workers[t]->run();
        });
    auto sleepS = [](double sec) { std::this_thread::sleep_for(std::chrono::duration<double>(sec)); };
    // Ends early once every client is ready or its room refused; otherwise the load starts at the
    // deadline with the clients that are ready.
    std::int64_t setupEnd = nowUs() + static_cast<std::int64_t>(s.setupSeconds * 1e6);
    while (nowUs() < setupEnd && shared.ready.load() + 4 * shared.refused.load() < 4 * s.rooms) sleepS(0.05);
    shared.phase = Sending;
    sleepS(s.warmupSeconds);
    if (windowOpens) windowOpens();
    // Taken after the callback, so its running time is not part of the measured seconds.
    std::int64_t start = nowUs();
    shared.phase = Measuring;
    sleepS(s.measureSeconds);
    std::int64_t end = nowUs();
    // Sending stops but the workers go on reading, so that marked poses still on their way are
    // counted before Stop.
    shared.phase = Draining;
    if (windowCloses) windowCloses();
    sleepS(s.drainSeconds);
    shared.phase = Stop;
    for (auto& t : threads) t.join();
    result = LoadResult{};
    result.roomsRefused = shared.refused.load();
    // Whole rooms' worth of ready clients, rounded down: 11 clients give 2.
    result.roomsReady = shared.ready.load() / 4;
    result.seconds = static_cast<double>(end - start) / 1e6;
    for (auto& w : workers) {
        result.sent += w->result->sent;
        result.expected += w->result->expected;
        result.received += w->result->received;
        result.clientsLost += w->result->clientsLost;
        result.latency.merge(w->result->latency);
    }
    enet_deinitialize();
    return true;
}

} // namespace kestrune::loadgen

// NetClient: the game's side of the multiplayer service: connection, rooms, players, master client,
// networked copies, remote calls, room-wide scene loads and pose streaming, with callbacks per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/net/net_listener.hpp"
#include "engine/net/net_settings.hpp"
#include "engine/net/net_transport.hpp"
#include "engine/net/net_types.hpp"
#include "engine/net/wire/messages.hpp"

namespace engine {
class Runtime;
class Object;
class Scene;
} // namespace engine

namespace engine::net {

class NetworkView;

class NetClient {
public:
    using TransportFactory = std::function<std::unique_ptr<NetTransport>()>;
    // Builds the object tree of a template by name in the scene; the game wires it to its templates.
    // Nullptr for an unknown name. A NetworkView added first (before other components) gets the copy's
    // identity in its awake, so that the components after it see whether the copy is theirs.
    using TemplateFactory = std::function<engine::Object*(std::string_view templateName, engine::Scene& scene)>;

    NetClient(NetClientSettings settings, TransportFactory transports);
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // The runtime whose scenes hold the copies and whose loads the room drives; its log gets the
    // client's warnings.
    void attach(engine::Runtime* runtime) { rt = runtime; }
    void setTemplateFactory(TemplateFactory f) { factory = std::move(f); }
    void addListener(NetListener* l);
    void removeListener(NetListener* l);

    // ---- connection ----
    void setGameVersion(std::string version) { gameVersionText = std::move(version); }
    const std::string& gameVersion() const { return gameVersionText; }
    void setServerAddress(std::string address) { config.serverAddress = std::move(address); }
    const std::string& serverAddress() const { return config.serverAddress; }
    // Connects to the address of the settings; false (and a log line) when already connected or connecting.
    bool connectUsingSettings();
    void disconnect();
    bool isConnected() const; // welcomed by a server, in a room or not
    bool inRoom() const { return clientState == ClientState::InRoom; }
    ClientState state() const { return clientState; }
    // The last refusal or failure text, for a notice to the player.
    const std::string& lastMessage() const { return lastText; }

    void setNickName(std::string name);
    const std::string& nickName() const { return nick; }

    // ---- rooms ----
    // Answered by onCreatedRoom + onJoinedRoom, or onCreateRoomFailed. An empty name lets the server draw one.
    bool createRoom(std::string_view name, const RoomOptions& options = {});
    // Answered by onJoinedRoom, or onJoinRoomFailed.
    bool joinRoom(std::string_view name);
    // Leaves the room; inactive keeps the seat for the server's time (others see the player inactive).
    bool leaveRoom(bool becomeInactive = true);
    // The room, also while reconnecting to it; nullptr outside one.
    const NetRoomInfo* currentRoom() const { return seated() ? &room : nullptr; }
    int localActorNumber() const { return actor; }
    const NetPlayer* localPlayer() const { return room.player(actor); }
    bool isMasterClient() const { return seated() && room.masterClientId == actor && actor != 0; }
    bool setMasterClient(int actorNumber);
    bool setRoomOpen(bool open);
    bool setRoomVisible(bool visible);

    // ---- scenes ----
    // With this on, a scene the master client loads through loadLevel is loaded by the whole room,
    // and a client that joins loads the room's scene.
    bool automaticallySyncScene = false;
    // Loads the scene here; from the master client with sync on, for the whole room.
    void loadLevel(int sceneIndex);

    // ---- networked copies and remote calls ----
    // Creates the copy here at once and on every other client of the room; nullptr outside a room or
    // for a template the factory does not know.
    NetworkView* instantiate(std::string_view templateName, const glm::vec3& position, const glm::quat& rotation,
                             std::uint8_t group = 0, const NetValues& data = {});
    // Only the owner may; the copy goes on every client.
    bool destroy(NetworkView& view);
    // To the room; a call to All runs here at once, inside this call. Outside a room it runs here only.
    void rpc(NetworkView& view, std::string_view method, RpcTarget target, const NetValues& args = {});

    // ---- per frame (NetFrameSystem calls these) ----
    // Takes in what arrived, runs callbacks and calls, moves other clients' copies, keeps time-outs.
    void poll();
    // Sends the poses of owned copies that are due, and flushes.
    void sendPoses();
    // The moment (µs of the steady clock) that owned copies' poses stand for now: the last physics step's.
    std::int64_t poseMomentUs() const { return poseMomentUs(nowUs()); }

    // For NetworkView.
    void adoptView(NetworkView& view);
    void forgetView(NetworkView& view);
    // A view's object went without destroy(): an owned copy that a scene change took goes for the room too.
    void viewGone(NetworkView& view);
    NetworkView* findView(std::uint32_t viewId) const;

private:
    struct PendingCopy {
        std::uint32_t viewId = 0;
        int owner = 0;
        std::string_view templateName;
        const NetValues* data = nullptr;
        std::uint8_t group = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    enum class After { Continue, Pause };

    bool seated() const { return clientState == ClientState::InRoom || clientState == ClientState::Reconnecting; }
    // Connection.
    bool openLink(const std::string& address);
    void closeLink();
    void onLinkUp();
    void onLinkDown();
    void onLinkRefused();
    void checkTimers(std::int64_t nowMs);
    void fail(DisconnectCause cause, std::string_view text);
    void resetRoom();
    bool changeRoomFlags(bool open, bool visible, std::string_view what);
    void sendNow();    // the message in `out`, if the link is up
    void sendOrKeep(); // the same, or kept for after a reconnection

    // Inbound.
    After handle(std::span<const std::uint8_t> m, Channel channel);
    void onWelcome(std::span<const std::uint8_t> m);
    void onRefused(std::span<const std::uint8_t> m);
    After onRoomJoined(std::span<const std::uint8_t> m);
    void onOpFailed(std::span<const std::uint8_t> m);
    void onNotice(std::span<const std::uint8_t> m);
    void onPlayerEvent(MsgType type, std::span<const std::uint8_t> m);
    void onMasterChanged(std::span<const std::uint8_t> m);
    After onSceneLoaded(std::span<const std::uint8_t> m);
    void onInstantiated(std::span<const std::uint8_t> m);
    void onDestroyed(std::span<const std::uint8_t> m);
    void onRpcCall(std::span<const std::uint8_t> m);
    void onPoseBatch(std::span<const std::uint8_t> m);
    void onRedirect(std::span<const std::uint8_t> m);
    void finishResync();

    // Copies.
    NetworkView* build(const PendingCopy& copy);
    std::uint32_t allocateViewId();
    void destroyAllCopies();
    void applyPoses(std::int64_t nowUs);
    bool awaitScene(int sceneIndex);

    template <class F> void notify(F&& f) {
        ++notifyDepth;
        for (std::size_t i = 0; i < listeners.size(); ++i)
            if (listeners[i]) f(*listeners[i]);
        if (--notifyDepth == 0) std::erase(listeners, nullptr);
    }
    void warn(std::string_view line) const;
    bool isMasterOnly(std::string_view method) const;
    std::int64_t nowMs() const;
    std::int64_t nowUs() const;
    std::int64_t poseMomentUs(std::int64_t now) const;
    void measureGameRate(std::int64_t now);

    NetClientSettings config;
    double gameRate = 1.0;       // game seconds to a wall second, over the last second or more
    std::int64_t rateWallUs = 0; // the wall clock where that measure began, µs
    double rateGameS = 0.0;      // and the game clock, s
    TransportFactory makeTransport;
    TemplateFactory factory;
    engine::Runtime* rt = nullptr;
    std::unique_ptr<NetTransport> link;
    std::vector<NetListener*> listeners;
    std::size_t notifyDepth = 0;

    ClientState clientState = ClientState::Disconnected;
    std::string gameVersionText = "1";
    std::string nick;
    std::string lastText;
    std::string address;        // the server this client talks to now (a redirect changes it)
    std::uint64_t serverId = 0;     // of the server that seated us
    std::uint64_t linkServerId = 0; // of the server the link welcomed us on
    std::int64_t attemptStartMs = 0;
    std::vector<std::string> masterOnly;
    std::int64_t deadlineMs = 0; // of the current wait: connection, request, reconnection
    std::int64_t nextAttemptMs = 0;
    std::int64_t lostAtMs = 0;
    NetOp pendingOp = NetOp::Other;
    std::string pendingRoom; // the room a redirect or a reconnection is for
    int redirects = 0;
    bool linkUp = false;
    bool welcomed = false;

    NetRoomInfo room;
    int actor = 0;
    std::uint64_t seatToken = 0;
    bool rejoining = false;
    int resyncLeft = 0;                      // copies still to come after a RoomJoined
    std::vector<std::uint32_t> resyncSeen;   // view ids the room announced on a rejoin
    int awaitingScene = -1;
    std::int64_t awaitingSinceMs = 0;

    std::unordered_map<std::uint32_t, NetworkView*> views;
    const PendingCopy* pending = nullptr; // the copy being built, for its view's awake
    std::uint32_t nextViewSerial = 1;
    std::vector<std::vector<std::uint8_t>> keptWhileAway; // reliable messages to send once back
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> valueScratch;
    NetValues argsScratch;
};

} // namespace engine::net

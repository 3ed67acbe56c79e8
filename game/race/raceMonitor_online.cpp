// raceMonitor's online half: seating by actor number, the master's track and start, the computer cars
// that fill the room, the race clocks and the settled finish, sharing the room id, players who leave and
// a lost connection.
#include "game/race/raceMonitor.hpp"

#include <algorithm>
#include <string>
#include <variant>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/net/net_client.hpp"
#include "engine/net/network_view.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toast.hpp"
#include "engine/web/share_sheet.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/displayLeaderboard.hpp"
#include "game/race/leaderBoard.hpp"
#include "game/race/nameUIController.hpp"
#include "game/race/room_race.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/net_access.hpp"
#include "game/shared/online_names.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/vehicle/Drive.hpp"
#include "game/vehicle/NetworkedPlayer.hpp"
#include "game/vehicle/car_driver.hpp"
#include "game/vehicle/online_car.hpp"

namespace game {

namespace {

using engine::net::NetClient;
using engine::net::NetRoomInfo;

constexpr std::int64_t kTrackEveryMs = 100;  // the master's track at most ten times a second
constexpr std::int64_t kClockEveryMs = 100;  // each client's race clock, ten times a second
constexpr std::int64_t kSettleWaitMs = 2500; // a finish waits no longer for news from the others

void show(engine::Object* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

checkpointManager* counterOf(const engine::Object& car) {
    engine::Object* body = car.child(0);
    return body ? body->getComponent<checkpointManager>() : nullptr;
}

int roomSize(const NetRoomInfo& room) {
    return room.maxPlayers > 0 ? room.maxPlayers : static_cast<int>(engine::net::limits::playersPerRoom);
}

} // namespace

bool raceMonitor::onlineRoom() const {
    const NetClient* client = netClient(runtime());
    return client && client->isConnected() && gameMode(runtime()) == GameMode::OnlinePrivate;
}

void raceMonitor::onDestroy() {
    stopListeningToNet(runtime(), *this);
}

raceMonitor::playerData* raceMonitor::playerEntry(int actorNumber) {
    if (actorNumber < 1) return nullptr;
    const auto index = static_cast<std::size_t>(actorNumber);
    if (index >= playerdata.size()) playerdata.resize(index + 1); // actor numbers grow as players come and go
    return &playerdata[index];
}

float raceMonitor::raceTime() const {
    return raceStartedAt < 0.0 ? 0.0f : static_cast<float>(time().time - raceStartedAt);
}

// Seated by actor number: slot (actor - 1). The countdown waits for the master's "StartGame".
void raceMonitor::placeOnlineCar() {
    NetClient* client = netClient(runtime());
    room = std::make_unique<RoomRace>();
    listenToNet(runtime(), *this);
    room->view = getComponent<engine::net::NetworkView>();
    if (engine::net::NetworkView* view = room->view) {
        view->onRpc(std::string(rpc::SelectTrack), [this](const auto&, const engine::net::NetValues& args) {
            if (!args.empty() && std::holds_alternative<std::int32_t>(args[0]))
                SelectTrack(std::get<std::int32_t>(args[0]));
        });
        view->onRpc(std::string(rpc::StartGame), [this](const auto&, const auto&) { StartGame(); });
        view->onRpc(std::string(rpc::RaceClock), [this](const engine::net::RpcInfo& info,
                                                        const engine::net::NetValues& args) {
            if (!args.empty() && std::holds_alternative<float>(args[0]))
                room->heard(info.senderActor, std::get<float>(args[0]));
        });
    }
    const NetRoomInfo* info = client->currentRoom();
    // One entry per actor number the room can hand out, and more on demand (playerEntry).
    playerdata.assign(static_cast<std::size_t>(info ? roomSize(*info) : engine::net::limits::playersPerRoom) + 1,
                      playerData{});
    if (info && client->isMasterClient()) {
        show(customPanel, true);
        if (RoomIdText) RoomIdText->text = info->name;
    } else {
        show(waitingText, true);
    }
    const int slot = client->localActorNumber() - 1;
    if (slot < 0 || slot >= static_cast<int>(spawnPos.size())) {
        log().warning("raceMonitor: actor " + std::to_string(slot + 1) + " has no grid slot, so no car");
        return;
    }
    if (NetworkedPlayer::localPlayerInstance) return; // this player's car is on the grid already
    if (cartemplates.empty()) return;
    if (playerCar < 0 || playerCar >= static_cast<int>(cartemplates.size())) playerCar = 0;
    engine::net::NetworkView* car = client->instantiate(cartemplates[playerCar].name, spawnPos[slot]->position(),
                                                        spawnPos[slot]->rotation());
    pCar = car ? &car->object() : nullptr;
}

// Leaving the room takes this player's networked car with it (its NetworkedPlayer lets go on the way): the
// race must not reach for it after that.
void raceMonitor::forgetCarsThatWent() {
    if (!pCar || NetworkedPlayer::localPlayerInstance == pCar) return;
    pCar = nullptr;
    cpManager = nullptr;
}

void raceMonitor::onlineDuties() {
    NetClient* client = netClient(runtime());
    const NetRoomInfo* info = client ? client->currentRoom() : nullptr;
    if (!info) return;
    const std::int64_t now = RoomRace::wallMs();
    const bool master = client->isMasterClient();
    // The master's track for everyone until the countdown ends: at once when it changes, and again now and
    // then for whoever came in meanwhile. Every frame would trip the server's bound on a fast display.
    if (master && !racing && room->view) {
        const engine::Profile* profile = runtime().service<engine::Profile>();
        const std::int32_t track = profile ? profile->getInt(keys::DownTown) : 0;
        if (track != room->sentTrack || now >= room->nextTrackMs) {
            room->view->rpc(rpc::SelectTrack, engine::net::RpcTarget::All, {track});
            room->sentTrack = track;
            room->nextTrackMs = now + kTrackEveryMs;
        }
    }
    if (!countingDown) {
        // The room panel follows the master's role until the start (a master who leaves hands it on).
        show(customPanel, master);
        show(waitingText, !master);
        if (master && RoomIdText && RoomIdText->text != info->name) RoomIdText->text = info->name;
        room->scratch.clear();
        scene().findAllWithTag("car", room->scratch);
        show(startRaceButton, master && !room->begun && info->playerCount() >= 2 && room->scratch.size() >= 2);
    } else {
        show(startRaceButton, false);
    }
    if (raceStartedAt >= 0.0 && room->view && now >= room->nextClockMs) {
        room->view->rpc(rpc::RaceClock, engine::net::RpcTarget::Others, {raceTime()});
        room->nextClockMs = now + kClockEveryMs;
    }
}

// The master fills every grid slot that no seated player holds with a computer car, then starts the race
// for everyone and closes the room. Once per race: the button goes away when pressed.
void raceMonitor::BeginGame() {
    NetClient* client = netClient(runtime());
    const NetRoomInfo* info = client ? client->currentRoom() : nullptr;
    if (!info || !room || room->begun) return;
    if (!client->isMasterClient()) {
        log().warning("raceMonitor: only the room's master starts the race");
        return;
    }
    room->begun = true;
    // Names drawn without repeats and never a player's: the boards tell the cars apart by them.
    std::vector<std::string> taken;
    for (const engine::net::NetPlayer& p : info->players) taken.push_back(p.nickName);
    const int templates = static_cast<int>(cartemplates.size());
    for (int i = 0; i < roomSize(*info) && i < static_cast<int>(spawnPos.size()) && templates > 0; ++i) {
        if (info->maxPlayers <= 0) break; // a room without a maximum gets no computer cars
        if (info->player(i + 1)) continue;  // a player's slot
        const int t = random().range(0, templates);
        std::vector<const char*> free;
        for (const char* candidate : aiDisplayNames)
            if (std::find(taken.begin(), taken.end(), candidate) == taken.end()) free.push_back(candidate);
        const std::string name = free.empty()
                                     ? aiDisplayNames[static_cast<std::size_t>(random().range(0, 26))]
                                     : free[static_cast<std::size_t>(random().range(0, static_cast<int>(free.size())))];
        taken.push_back(name);
        engine::net::NetworkView* copy = client->instantiate(cartemplates[t].name, spawnPos[i]->position(),
                                                             spawnPos[i]->rotation(), 0, {name});
        if (!copy) continue;
        AICar = &copy->object();
        if (Drive* ds = AICar->getComponent<Drive>()) {
            ds->setEnabled(true);
            ds->networkName = name;
        }
        if (CarDriver* pc = driverOf(*AICar, DriverKind::Player)) pc->setEnabled(false);
        if (CarDriver* ai = driverOf(*AICar, DriverKind::Computer)) ai->setEnabled(true); // shows its ForAi mark
    }
    if (room->view) room->view->rpc(rpc::StartGame, engine::net::RpcTarget::All);
    client->setRoomVisible(false);
    client->setRoomOpen(false);
}

void raceMonitor::ShareText() {
    startRoutine(ShareTextInAndroid());
}

// On a phone this is the share sheet; on the desktop the text goes to the clipboard, and the notice says so.
engine::Routine raceMonitor::ShareTextInAndroid() {
    const NetRoomInfo* info = currentRoom(runtime());
    const std::string text = "Come let's race together. RoomId is: " + (info ? info->name : std::string()) +
                             " \nPlayWithFriends>>Enter Room ID>>Join\n\nDownload Kestrune\n" + storePage;
    if (engine::ShareSheet* sheet = runtime().service<engine::ShareSheet>()) {
        const engine::ShareOutcome outcome = sheet->share(text);
        if (shareNotice) shareNotice->show(outcome.notice);
    } else if (shareNotice) {
        shareNotice->show("Sharing is not available here");
    }
    co_return;
}

void raceMonitor::OnPlayerLeftRoom(const engine::net::NetPlayer& otherPlayer) {
    NetClient* client = netClient(runtime());
    const NetRoomInfo* info = client ? client->currentRoom() : nullptr;
    if (!info || !room) return;
    if (info->playerCount() < 2) {
        // Every actor's entry counts, not only the first four of the array.
        const bool someoneFinished =
            std::any_of(playerdata.begin(), playerdata.end(), [](const playerData& d) { return d.isDead; });
        if (someoneFinished) log().info("Mai Chal Raha hu ok!");
        const int v = someoneFinished ? notices::leftAfterAFinish : notices::leftBeforeAFinish;
        if (engine::Profile* profile = runtime().service<engine::Profile>())
            profile->setInt(keys::OpenNoPlayerLeft, v);
        log().info("Mai on player left wala debug hu" + std::to_string(v));
    }
    if (otherPlayer.isMasterClient) {
        log().info("lol22222");
        // The service has elected a new master already; only that master may hand the role on to actor 1.
        if (client->isMasterClient() && client->localActorNumber() != 1 && info->player(1))
            client->setMasterClient(1);
    }
}

void raceMonitor::OnDisconnected(engine::net::DisconnectCause cause) {
    // A disconnect the player asked for (leaving for the track selection, say) is no lost connection.
    if (!room || cause == engine::net::DisconnectCause::ClientRequest) return;
    NetClient* client = netClient(runtime());
    if (!client) return;
    client->leaveRoom(true);
    client->loadLevel(sceneIndex(SceneId::HomeMenu));
    if (engine::Profile* profile = runtime().service<engine::Profile>())
        profile->setInt(keys::Disconnected, notices::disconnectedShown);
}

// ---- the online finish, as each car's Drive asks for it ----

int raceMonitor::lapOf(const engine::Object& car) const {
    const checkpointManager* counter = counterOf(car);
    return counter ? counter->lap : -1;
}

int raceMonitor::placeOf(const engine::Object& car) {
    rankAsItStandsNow();
    const engine::Object* body = car.child(0);
    for (nameUIController* tag : scene().findObjectsOfType<nameUIController>()) {
        if (!body || tag->target != body) continue;
        auto it = leaderBoard::lb.find(tag->carRego);
        if (it == leaderBoard::lb.end()) return -1;
        return static_cast<int>(leaderBoard::rankOf(tag->carRego, it->second));
    }
    return -1;
}

// Settled when every other car has either finished (its time then decides) or been heard of at a race
// time past this car's finish without finishing: each client tells its cars' checkpoints before the clock
// that covers them, in order, so nothing earlier can still be on its way.
bool raceMonitor::placeSettled(const engine::Object& car) {
    NetClient* client = netClient(runtime());
    const NetRoomInfo* info = client ? client->currentRoom() : nullptr;
    const checkpointManager* mine = counterOf(car);
    if (!room || !info || !mine) return true;
    const std::int64_t now = RoomRace::wallMs();
    if (now - room->waitingSince(car, now) > kSettleWaitMs) return true; // lost news: decide on what is known
    const float finishedAt = mine->timeEntered;
    room->scratch.clear();
    scene().findAllWithTag("car", room->scratch);
    for (engine::Object* body : room->scratch) {
        const engine::Object* other = body->parent();
        const checkpointManager* counter = body->getComponent<checkpointManager>();
        if (!other || other == &car || !counter || counter->lap >= totallaps + 1) continue;
        const engine::net::NetworkView* view = networkViewOf(*other);
        if (!view || view->isMine()) continue; // this client's own cars: its clock is past the finish
        const engine::net::NetPlayer* owner = info->player(view->ownerActor);
        if (!owner || owner->isInactive) continue; // nothing more will come from it
        if (room->clockOf(view->ownerActor) < finishedAt) return false;
    }
    return true;
}

void raceMonitor::showOnlineFinish(int place) {
    show(gameoverPanel, true);
    if (Drive* ds = pCar ? pCar->getComponent<Drive>() : nullptr) {
        if (ds->skidSound) ds->skidSound->setEnabled(false);
        if (ds->highAccel) ds->highAccel->setEnabled(false);
    }
    if (place == 0) {
        show(firstText, true);
        show(cashfirst, true);
    } else if (place >= 1 && place <= 3) { // online, the places after the first are paid nothing
        show(fourthText, true);
        show(cashFourth, true);
    }
    if (gameoverPanel && gameoverPanel->activeSelf() && shownads) {
        startRoutine(Ads());
        shownads = false;
    }
}

void raceMonitor::markFinished(int actorNumber) {
    if (playerData* entry = playerEntry(actorNumber)) entry->isDead = true;
}

void raceMonitor::showCheckpointCounter(const engine::Object& car) {
    const checkpointManager* counter = counterOf(car);
    if (!counter) return;
    if (!totalCheckPoints)
        if (engine::Object* tagged = scene().findWithTag("totalcheckpoint"))
            totalCheckPoints = tagged->getComponent<engine::Text>();
    if (totalCheckPoints) writeCounter(*counter, *totalCheckPoints);
}

} // namespace game

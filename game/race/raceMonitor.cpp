// raceMonitor: set-up (grid, countdown, track switch) and the race half (AI wake-up, finish, rewards,
// restart).
#include "game/race/raceMonitor.hpp"

#include <charconv>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/net/net_client.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/text.hpp"
#include "game/race/autopilot.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/displayLeaderboard.hpp"
#include "game/race/nameUIController.hpp"
#include "game/race/room_race.hpp"
#include "game/shared/control_scheme.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/net_access.hpp"
#include "game/shared/player_name.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/rewarded_video.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/vehicle/Drive.hpp"
#include "game/vehicle/SmoothFollow.hpp"
#include "game/vehicle/car_driver.hpp"
#include "game/vehicle/online_car.hpp"

namespace game {

namespace {

constexpr float kArrowSteerAngle = 12.0f;
constexpr float kCountdownLead = 1.0f; // seconds before the first item shows
constexpr float kCountdownItem = 2.0f; // seconds each item shows

void show(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

} // namespace

raceMonitor::raceMonitor() = default;
raceMonitor::~raceMonitor() = default;

void raceMonitor::start() {
    // A scene without a grid (the free drive, say) keeps a monitor only for the shared driving controls: it
    // directs no race, so it leaves the race flags and the player's car as that scene sets them.
    directing = !spawnPos.empty();
    if (!directing) return;
    racing = false;
    for (engine::Object* item : countDownItems) show(item, false);
    const engine::Profile* profile = runtime().service<engine::Profile>();
    playerCar = profile ? profile->getInt(keys::playerCar) : 0;
    if (onlineRoom())
        placeOnlineCar();
    else
        placeCars();
    if (pCar) {
        if (Drive* ds = pCar->getComponent<Drive>()) {
            if (ds->rb) SmoothFollow::setPlayerCar(&ds->rb->object());
            ds->setEnabled(true);
        }
        if (CarDriver* ai = driverOf(*pCar, DriverKind::Computer)) ai->setEnabled(false);
        if (CarDriver* pc = driverOf(*pCar, DriverKind::Player)) pc->setEnabled(true);
    }
    runtime().time().timeScale = 1.0f; // undoing a pause
}

// The player's car on a random slot, a random template on every other slot, then the countdown at once.
void raceMonitor::placeCars() {
    if (cartemplates.empty()) {
        log().warning("raceMonitor: no car templates, so no cars are placed");
        StartGame();
        return;
    }
    const auto templates = static_cast<int>(cartemplates.size());
    if (playerCar < 0 || playerCar >= templates) {
        // A stored index from a larger showroom must not index past the templates.
        log().warning("raceMonitor: \"playerCar\" holds " + std::to_string(playerCar) +
                      ", which is no car here; the first car races instead");
        playerCar = 0;
    }
    const int slot = random().range(0, static_cast<int>(spawnPos.size()));
    pCar = cartemplates[playerCar].instantiate(scene());
    if (pCar) pCar->transform.setPositionAndRotation(spawnPos[slot]->position(), spawnPos[slot]->rotation());
    for (int i = 0; i < static_cast<int>(spawnPos.size()); ++i) {
        if (i == slot) continue;
        engine::Object* car = cartemplates[random().range(0, templates)].instantiate(scene());
        if (car) car->transform.setPositionAndRotation(spawnPos[i]->position(), spawnPos[i]->rotation());
    }
    StartGame();
}

void raceMonitor::StartGame() {
    if (countingDown) return; // online, "StartGame" may reach a client that started already
    countingDown = true;
    // From here on the master's level loads move only the master.
    if (engine::net::NetClient* client = netClient(runtime())) client->automaticallySyncScene = false;
    startRoutine(playCountdown());
    if (gameMode(runtime()) == GameMode::OnlineRandom) {
        show(waitingText, false);
    } else {
        show(customPanel, false);
        show(waitingText, false);
    }
}

engine::Routine raceMonitor::playCountdown() {
    co_await engine::seconds(kCountdownLead);
    for (engine::Object* item : countDownItems) {
        show(item, true);
        co_await engine::seconds(kCountdownItem);
        show(item, false);
    }
    racing = true;
    raceStartedAt = time().time;
}

void raceMonitor::SelectTrack(std::int32_t konsa) {
    log().info(std::to_string(konsa));
    if (raceMonitor* monitor = scene().findObjectOfType<raceMonitor>()) monitor->apnaTrack = konsa;
}

void raceMonitor::update() {
    if (!directing) return;
    if (room) forgetCarsThatWent();
    const GameMode mode = modeReader.get(runtime());
    setUpDuties(mode);
    if (room) onlineDuties();
    if (!isOnline(mode) && !racing) return;
    raceDuties(mode);
}

void raceMonitor::setUpDuties(GameMode mode) {
    const engine::Profile* profile = runtime().service<engine::Profile>();
    const int index = mode == GameMode::QuickRace ? trackReader.get(profile) : apnaTrack;
    if (index >= 0 && index <= 2) {
        if (tracks.size() > 0 && tracks[0]) tracks[0]->setActive(index == 0);
        if (tracks.size() > 1 && tracks[1]) tracks[1]->setActive(index == 1);
    }
}

void raceMonitor::raceDuties(GameMode mode) {
    if (!cpManager && pCar)
        if (engine::Object* body = pCar->child(0)) cpManager = body->getComponent<checkpointManager>();
    wakeComputerDrivers();
    limitArrowSteering();
    if (isSceneLoaded(runtime(), SceneId::SingleGame)) quickRaceFinish();
    if (mode == GameMode::QuickRace) writeCheckpointCounter();
}

// The arrow buttons steer all or nothing, so the player's car turns its wheels less in that scheme. The
// autopilot is no thumb on a button: while it drives, the car keeps its own steering.
void raceMonitor::limitArrowSteering() {
    Drive* ds = pCar ? pCar->getComponent<Drive>() : nullptr;
    if (!ds) return;
    const engine::Profile* profile = runtime().service<engine::Profile>();
    const bool arrows = profile && static_cast<ControlScheme>(controlsReader.get(profile)) == ControlScheme::Arrows;
    if (arrows && !autopilotOn(*pCar)) {
        if (ownSteerAngle < 0.0f) ownSteerAngle = ds->maxSteerAngle;
        ds->maxSteerAngle = kArrowSteerAngle;
    } else if (ownSteerAngle >= 0.0f) {
        ds->maxSteerAngle = ownSteerAngle;
        ownSteerAngle = -1.0f;
    }
}

void raceMonitor::wakeComputerDrivers() {
    // The cars and their drivers are found again only when the search for cars answers differently, a
    // body has moved to another root, or a root has gained a component (components go only with their
    // object).
    carBodies.clear();
    scene().findAllWithTag("car", carBodies);
    bool same = carBodies.size() == carDrivers.size();
    for (std::size_t i = 0; same && i < carBodies.size(); ++i) {
        const CarDrivers& c = carDrivers[i];
        same = c.body == carBodies[i] && c.body->parent() == c.root &&
               (!c.root || c.root->components().size() == c.components);
    }
    if (!same) {
        carDrivers.clear();
        for (engine::Object* body : carBodies) {
            engine::Object* root = body->parent();
            CarDrivers c{body, root, root ? root->components().size() : 0, nullptr, nullptr};
            if (root) {
                c.computer = driverOf(*root, DriverKind::Computer);
                c.player = driverOf(*root, DriverKind::Player);
            }
            carDrivers.push_back(c);
        }
    }
    // A remote copy is driven by its owner's client; asked last, since it can change during the race.
    for (const CarDrivers& c : carDrivers)
        if (c.computer && !c.computer->enabled() && !(c.player && c.player->enabled()) &&
            !isRemoteCopy(*c.root))
            c.computer->setEnabled(true);
}

// All of it happens in the one frame in which the player's lap reaches 2: racing ends here, so the race
// duties do not run again.
void raceMonitor::quickRaceFinish() {
    const bool finished = cpManager && cpManager->lap == totallaps + 1;
    if (finished) {
        finishLine.info(log(), "Working", "Working", time().time);
        show(gameoverPanel, true);
        if (Drive* ds = pCar ? pCar->getComponent<Drive>() : nullptr) {
            if (ds->highAccel) ds->highAccel->setEnabled(false);
            if (ds->skidSound) ds->skidSound->setEnabled(false);
        }
        racing = false;
    }
    if (gameoverPanel && gameoverPanel->activeSelf() && shownads) {
        startRoutine(Ads());
        shownads = false;
    }
    if (finished && givereward) {
        show(gameoverPanel, true);
        givereward = false;
        rankAsItStandsNow();
        payPlace();
    }
}

// The rows were written from the tags' reports of the frame before; a car the player passed between the
// last checkpoint and the line would still be ahead on them. The places are the ranking of this frame.
void raceMonitor::rankAsItStandsNow() {
    for (nameUIController* tag : scene().findObjectsOfType<nameUIController>()) tag->report();
    if (displayLeaderboard* rows = scene().findObjectOfType<displayLeaderboard>()) rows->refresh();
}

void raceMonitor::payPlace() {
    engine::Profile* profile = runtime().service<engine::Profile>();
    const displayLeaderboard* rows = scene().findObjectOfType<displayLeaderboard>();
    if (!profile || !rows) return;
    const std::string name = displayName(profile); // as the player's name tag registered it
    const engine::Text* places[4] = {rows->First, rows->Second, rows->Third, rows->Fourth};
    int place = -1;
    for (int i = 0; i < 4 && place < 0; ++i)
        if (places[i] && places[i]->text == name) place = i;
    const auto pay = [profile](int coins) {
        profile->setInt(keys::coins, profile->getInt(keys::coins) + coins);
    };
    switch (place) {
    case 0:
        pay(a);
        show(firstText, true);
        show(cashfirst, true);
        show(cashSecond, false);
        show(cashthird, false);
        show(secondText, false);
        break;
    case 1:
        pay(a / 2);
        show(secondText, true);
        show(cashSecond, true);
        show(firstText, false);
        show(cashfirst, false);
        show(cashthird, false);
        break;
    case 2:
        pay(a / 3);
        show(thirdText, true);
        show(cashthird, true);
        show(secondText, false);
        show(cashSecond, false);
        break;
    case 3:
        show(fourthText, true);
        show(cashFourth, true);
        show(secondText, false);
        show(cashthird, false);
        show(cashSecond, false);
        break;
    default:
        break; // the stored name is on no row: nothing is paid and no place is shown
    }
}

void raceMonitor::writeCheckpointCounter() {
    if (totalCheckPoints && cpManager) writeCounter(*cpManager, *totalCheckPoints);
}

// "checkPoint/checkPointCount", built in place: this runs every frame.
void raceMonitor::writeCounter(const checkpointManager& counter, engine::Text& text) {
    char buffer[32];
    char* end = buffer + sizeof(buffer);
    // Crossing the line makes the last checkpoint 0 again: a finished car shows the full count instead.
    const bool done = counter.lap >= totallaps + 1;
    auto first = std::to_chars(buffer, end - 1, done ? counter.checkPointCount : counter.checkPoint);
    if (first.ec != std::errc()) return;
    *first.ptr++ = '/';
    auto second = std::to_chars(first.ptr, end, counter.checkPointCount);
    if (second.ec != std::errc()) return;
    const std::string_view shown(buffer, static_cast<std::size_t>(second.ptr - buffer));
    if (text.text != shown) text.text.assign(shown);
}

VideoAdsFront* raceMonitor::adManager(const char* what) {
    VideoAdsFront* ads = scene().findObjectOfType<VideoAdsFront>();
    if (!ads)
        log().info(std::string("raceMonitor: no ad manager in this scene, the ") + what + " is skipped");
    return ads;
}

engine::Routine raceMonitor::Ads() {
    co_await engine::seconds(1.0);
    if (VideoAdsFront* ads = adManager("interstitial video")) ads->ShowInterstitial();
}

void raceMonitor::ShowClaimAd() {
    if (VideoAdsFront* ads = adManager("rewarded video")) ads->ShowRewardedVideo();
}

void raceMonitor::CloseNotReadyPanel() {
    show(NotReadyPanel, false);
}

void raceMonitor::restartLevel() {
    racing = false;
    runtime().loadScene(runtime().activeSceneIndex());
    runtime().time().timeScale = 1.0f;
}

void raceMonitor::RestartGame() {
    const GameMode mode = gameMode(runtime());
    // Online through the service's level load, which takes the room along while its sync is on.
    if (isOnline(mode)) {
        if (engine::net::NetClient* client = netClient(runtime()))
            client->loadLevel(sceneIndex(SceneId::MultiplayerGame));
        else
            loadScene(runtime(), SceneId::MultiplayerGame);
    } else if (mode == GameMode::QuickRace)
        loadScene(runtime(), SceneId::SingleGame);
}

} // namespace game

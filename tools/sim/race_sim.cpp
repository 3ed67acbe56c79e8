// The race simulator's run: the quick-race scene without its screen, every car driven by the computer.
#include "tools/sim/race_sim.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>

#include "engine/app/stop_signals.hpp"
#include "engine/audio/sound_bank.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/text.hpp"
#include "game/ai/AiController.hpp"
#include "game/ai/Circuit.hpp"
#include "game/input/playerController.hpp"
#include "game/race/autopilot.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/leaderBoard.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/scenes/single_game.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/vehicle/Drive.hpp"
#include "game/vehicle/SmoothFollow.hpp"

namespace tools {

namespace {

constexpr float kFrame = engine::kPhysicsStep; // one physics step per frame, the game's own step

// There is no player in a simulated race: the car the monitor put on the player's slot is handed to the
// computer driver before any car starts, so it races under a computer name like the rest.
class NoPlayer : public engine::Component {
public:
    game::raceMonitor* monitor = nullptr;
    void start() override {
        if (!monitor || !monitor->pCar) return;
        engine::Object* car = monitor->pCar;
        if (auto* pc = car->getComponent<game::playerController>()) pc->setEnabled(false);
        if (auto* ai = car->getComponent<game::AiController>()) ai->setEnabled(true);
        monitor->pCar = nullptr;
        game::SmoothFollow::playerCar = nullptr;
    }
};

// Whether the car body touched anything since the telemetry last asked: such steps are no tyre grip.
class BodyTouch : public engine::Component {
public:
    bool touched = false;
    void onCollisionEnter(const engine::Contact&) override { touched = true; }
    void onCollisionStay(const engine::Contact&) override { touched = true; }
    bool take() { return std::exchange(touched, false); }
};

struct Racer {
    game::Drive* drive = nullptr;
    BodyTouch* touch = nullptr;
    game::checkpointManager* cpm = nullptr;
    std::string car;
    bool finished = false;
    bool player = false;
    double finishTime = 0.0;
    int order = 0; // registration order, which settles a tie in the same frame as the leaderboard does
    std::unique_ptr<CarTelemetry> telemetry;
};

CarLimits limitsOf(const game::CarModel& model, const game::Drive& drive) {
    CarLimits c;
    c.peakLateral = model.sidewaysFriction.extremumValue * model.sidewaysFriction.stiffness * 9.81f;
    c.topSpeed = drive.maxSpeed / drive.gearLength;
    c.acceleration = 4.0f * model.torque / (model.wheelRadius * model.mass);
    return c;
}

// Restores what a simulated race changes in the process-wide race state.
struct SharedRaceState {
    std::int32_t laps = game::raceMonitor::totallaps;
    ~SharedRaceState() {
        game::raceMonitor::racing = false;
        game::raceMonitor::totallaps = laps;
        game::SmoothFollow::playerCar = nullptr;
        game::leaderBoard::reset();
    }
};

std::string nameOf(const game::Drive& d) {
    const engine::Text* t = d.playerName ? d.playerName->getComponent<engine::Text>() : nullptr;
    return t ? t->text : std::string();
}

// CPU time of the whole process so far, its loading included.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void appendNumber(std::string& out, double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.3f", v);
    out += buffer;
}

// JSON string escaping for the few characters a name could carry.
void appendString(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof(buffer), "\\u%04x", c);
            out += buffer;
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

bool SimReport::allFinished() const {
    return ok && std::all_of(results.begin(), results.end(), [](const SimFinisher& f) { return f.finished; });
}

SimReport runRace(const SimOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto wallStart = Clock::now();
    SimReport report;
    report.options = options;
    report.timeLimit = kSimLapLimit * options.laps;

    SharedRaceState restore;
    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    rt.provide<engine::Profile>(profile.get());
    // Every car's engine and squeal clips come from one bank, as in the game, instead of being made per car.
    engine::SoundBank sounds(engine::synth::Detail::LengthOnly); // a race nobody hears
    rt.provide<engine::SoundBank>(&sounds);
    rt.random().reseed(options.seed);
    game::storeGameMode(*profile, game::GameMode::QuickRace);
    profile->setInt(game::keys::DownTown, options.track);
    profile->setString(game::keys::playerName, kSimPlayerName);
    game::raceMonitor::totallaps = options.laps;

    game::SingleGameResult built;
    // The quick race's place in the list under a name of its own: the race ends on the simulator's terms,
    // not by the finish rules of the "SingleGame" scene.
    const int raceScene = game::sceneIndex(game::SceneId::SingleGame);
    rt.sceneList().add(raceScene, "RaceSim", [&](engine::Scene& scene) {
        game::SingleGameOptions o;
        o.gridSlots = options.cars;
        o.look = false;              // nothing is drawn: the scenery collides with nothing
        o.screen = false;            // no one watches
        o.onlyCircuitInForce = true; // the simulator's track never changes during a race
        built = game::buildSingleGame(scene, o);
        if (!built.ok) return;
        // The player's car is a showroom car like the others, drawn from the same generator.
        profile->setInt(game::keys::playerCar, rt.random().range(0, static_cast<int>(built.cars->size())));
        if (options.player == SimPlayer::None)
            scene.createObject("NoPlayer").addComponent<NoPlayer>().monitor = built.monitor;
    });
    rt.loadSceneImmediately(raceScene);
    if (!built.ok) {
        report.error = built.error;
        return report;
    }

    // The first frame starts the monitor, which places the cars; their name tags register in it too. The
    // player's controller has started by then, so the autopilot takes over a car that is the player's in
    // every way, as in the game.
    rt.frame(kFrame);
    if (options.timing) report.startupCpuSeconds = processCpuSeconds();
    engine::Object* playerCar = built.monitor->pCar;
    if (options.player == SimPlayer::Autopilot && playerCar) game::setAutopilot(*playerCar, true);
    const game::RaceCircuit& circuit = built.world.circuits[static_cast<std::size_t>(options.track)];
    // The telemetry measures along the line the computer drivers are steered along.
    std::vector<game::TrackSample> road;
    if (options.telemetry && circuit.circuit) {
        std::vector<glm::vec3> waypoints;
        for (const engine::Object* wp : circuit.circuit->waypoints) waypoints.push_back(wp->transform.position());
        road = waypointLine(waypoints, game::sampleCentreLine(circuit.layout, 3.0f));
    }
    const float roadLength = road.empty() ? 0.0f : road.back().distance + glm::distance(road.back().position,
                                                                                          road.front().position);
    std::vector<Racer> racers;
    std::vector<game::Drive*> drives = rt.activeScene()->findObjectsOfType<game::Drive>();
    for (game::Drive* d : drives) {
        Racer r;
        r.drive = d;
        r.cpm = d->rb ? d->rb->object().getComponent<game::checkpointManager>() : nullptr;
        r.player = playerCar && &d->object() == playerCar;
        for (const game::CarModel& entry : *built.cars)
            if (entry.key == d->object().name) {
                r.car = entry.name;
                if (options.telemetry && !r.player && d->rb) {
                    r.telemetry = std::make_unique<CarTelemetry>(road, roadLength, limitsOf(entry, *d));
                    r.touch = &d->rb->object().addComponent<BodyTouch>();
                }
            }
        if (auto* ai = d->getComponent<game::AiController>()) options.tuning.applyTo(*ai);
        // Nothing is drawn: the visible wheels need not follow the wheels every frame.
        d->Wheels.fill(nullptr);
        r.order = static_cast<int>(racers.size());
        racers.push_back(std::move(r));
    }
    double raceStart = -1.0;
    std::size_t finishers = 0;
    const std::int32_t finishLap = game::raceMonitor::totallaps + 1;
    while (finishers < racers.size() && engine::stopSignal() == 0) {
        rt.frame(kFrame);
        const double now = rt.time().time;
        if (raceStart < 0.0) {
            if (game::raceMonitor::racing) raceStart = now;
            continue;
        }
        bool playerDone = false, othersDone = true;
        for (Racer& r : racers) {
            if (r.telemetry && !r.finished && r.drive->rb)
                r.telemetry->sample(r.drive->rb->object().transform.position(), r.drive->rb->velocity(),
                                    kFrame, r.touch->take());
            if (!r.finished && r.cpm && r.cpm->lap == finishLap) {
                r.finished = true;
                r.finishTime = static_cast<double>(r.cpm->timeEntered) - raceStart;
                ++finishers;
                if (r.telemetry) r.telemetry->stop();
            }
            if (r.player)
                playerDone = r.finished;
            else
                othersDone = othersDone && r.finished;
        }
        if (finishers == racers.size() || now - raceStart > report.timeLimit) break;
        if (options.untilPlayerPlaced && playerCar && (playerDone || othersDone)) break;
    }
    report.leaderboard = game::leaderBoard::getPlaces();

    std::stable_sort(racers.begin(), racers.end(), [](const Racer& a, const Racer& b) {
        if (a.finished != b.finished) return a.finished;
        if (a.finished && a.finishTime != b.finishTime) return a.finishTime < b.finishTime;
        return false;
    });
    for (std::size_t i = 0; i < racers.size(); ++i) {
        if (racers[i].player) report.playerPlace = static_cast<int>(i) + 1;
        if (racers[i].telemetry) report.telemetry.add(*racers[i].telemetry);
        SimFinisher f;
        f.place = static_cast<int>(i) + 1;
        f.name = nameOf(*racers[i].drive);
        f.car = racers[i].car;
        f.finished = racers[i].finished;
        f.finishTime = racers[i].finishTime;
        report.results.push_back(f);
    }
    report.frames = rt.time().frameCount;
    report.simSeconds = rt.time().time;
    rt.unloadScenes();
    report.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    report.ok = true;
    return report;
}

std::string reportJson(const SimReport& r) {
    std::string out =
        "{\"track\":" + std::to_string(r.options.track) + ",\"cars\":" + std::to_string(r.options.cars) +
        ",\"laps\":" + std::to_string(r.options.laps) + ",\"seed\":" + std::to_string(r.options.seed) +
        ",\"frames\":" + std::to_string(r.frames) + ",\"sim_seconds\":";
    appendNumber(out, r.simSeconds);
    out += ",\"wall_seconds\":";
    appendNumber(out, r.wallSeconds);
    out += ",\"results\":[";
    for (std::size_t i = 0; i < r.results.size(); ++i) {
        const SimFinisher& f = r.results[i];
        if (i) out += ',';
        out += "{\"place\":" + std::to_string(f.place) + ",\"name\":";
        appendString(out, f.name);
        out += ",\"car\":";
        appendString(out, f.car);
        out += ",\"finish_time\":";
        if (f.finished)
            appendNumber(out, f.finishTime);
        else
            out += "null";
        out += '}';
    }
    out += "]";
    if (r.options.player != SimPlayer::None) out += ",\"player_place\":" + std::to_string(r.playerPlace);
    if (r.options.telemetry) out += ",\"telemetry\":" + r.telemetry.json();
    if (r.options.timing) {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%.6f", r.startupCpuSeconds);
        out += ",\"startup_cpu_seconds\":";
        out += buffer;
    }
    out += "}";
    return out;
}

} // namespace tools

// The career level run: the career scene without its screen, the player's car handed to the computer
// driver once it is placed.
#include "tools/sim/career_sim.hpp"

#include "tools/sim/sim_run.hpp"

#include <cstdio>
#include <memory>
#include <ostream>
#include <string_view>

#include "engine/audio/sound_bank.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/store/profile.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/career/LevelPassOrFailScript.hpp"
#include "game/career/career_levels.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/scenes/checkpoint_mode.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/vehicle/Drive.hpp"
#include "game/vehicle/SmoothFollow.hpp"
#include "game/vehicle/car_driver.hpp"

namespace tools {

const char* const kCareerSimUsage =
    "usage: kestrune sim --level N [--seed S] [--car K] [--throttle T]\n"
    "  career level N (1 to 10) driven by the computer driver in car K (showroom index, default 0) with T\n"
    "  of its throttle (above 0 up to 1, default 1); prints one JSON line. The same arguments give the\n"
    "  same line.";

namespace {

constexpr float kFrame = engine::kPhysicsStep; // one physics step per frame, the game's own step
constexpr double kOverrun = 30.0;              // seconds past the limit before a run is given up

// Restores what a simulated level changes in the process-wide race state.
struct SharedCareerState {
    ~SharedCareerState() {
        game::CheckPointMonitor::racing = false;
        game::raceMonitor::racing = false;
        game::SmoothFollow::playerCar = nullptr;
    }
};

// The computer driver takes the car the monitor placed, with its torque cut to the throttle asked for.
void handToComputer(engine::Object& car, float throttle) {
    if (auto* pc = game::driverOf(car, game::DriverKind::Player)) pc->setEnabled(false);
    if (auto* ai = game::driverOf(car, game::DriverKind::Computer)) ai->setEnabled(true);
    if (auto* drive = car.getComponent<game::Drive>()) drive->torque *= throttle;
}

} // namespace

CareerSimReport runCareerLevel(const CareerSimOptions& options) {
    CareerSimReport report;
    report.options = options;
    const int n = options.level - 1;
    if (!game::career::isLevel(n)) {
        report.error = "there is no level " + std::to_string(options.level);
        return report;
    }

    SharedCareerState restore;
    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    rt.provide<engine::Profile>(profile.get());
    engine::SoundBank sounds(engine::synth::Detail::LengthOnly); // a level nobody hears
    rt.provide<engine::SoundBank>(&sounds);
    rt.random().reseed(options.seed);
    game::storeGameMode(*profile, game::GameMode::Career);
    profile->setInt(game::keys::OpenLevel, n);
    profile->setInt(game::keys::playerCar, options.car);

    game::CheckPointModeResult built;
    const int levelScene = game::sceneIndex(game::SceneId::CheckPointMode);
    rt.sceneList().add(levelScene, std::string(game::sceneName(game::SceneId::CheckPointMode)),
                       [&](engine::Scene& scene) {
                           game::CheckPointModeOptions o;
                           o.look = false;   // nothing is drawn: the scenery collides with nothing
                           o.screen = false; // no one watches
                           built = game::buildCheckPointMode(scene, o);
                       });
    rt.loadSceneImmediately(levelScene);
    if (!built.ok) {
        report.error = built.error;
        return report;
    }
    if (options.car < 0 || options.car >= static_cast<int>(built.cars->size())) {
        report.error = "there is no car " + std::to_string(options.car);
        return report;
    }
    report.car = (*built.cars)[static_cast<std::size_t>(options.car)].key;

    // The first frame starts the monitor, which places the car; the player's controller starts with it and
    // shows the car's marker, which the finish looks for.
    rt.frame(kFrame);
    game::CheckPointMonitor& monitor = *built.monitor;
    if (!monitor.pCar) {
        report.error = "the level placed no car";
        return report;
    }
    handToComputer(*monitor.pCar, options.throttle);
    const game::LevelPassOrFailScript& finish = *built.ground.levels[static_cast<std::size_t>(n)].pass;
    report.timeLimit = monitor.timeLimit(n);
    const int coins = profile->getInt(game::keys::coins);
    double raceStart = -1.0;
    while (engine::stopSignal() == 0) {
        rt.frame(kFrame);
        if (raceStart < 0.0 && game::CheckPointMonitor::racing) raceStart = rt.time().time;
        if (!finish.shownsAd) {
            report.passed = true;
            break;
        }
        if (!monitor.shownsAd) break; // the clock ran out
        if (raceStart >= 0.0 && rt.time().time - raceStart > report.timeLimit + kOverrun) break;
    }
    const float left = *monitor.levelTime(n);
    report.timeUsed = report.passed ? report.timeLimit - left : report.timeLimit;
    report.reward = profile->getInt(game::keys::coins) - coins;
    report.recorded = profile->getInt(game::keys::levelPassed[static_cast<std::size_t>(n)]) == 1;
    report.frames = rt.time().frameCount;
    rt.unloadScenes();
    report.ok = true;
    return report;
}

std::string careerReportJson(const CareerSimReport& r) {
    char line[256];
    std::snprintf(line, sizeof(line),
                  "{\"level\":%d,\"car\":\"%s\",\"seed\":%llu,\"throttle\":%.3f,\"passed\":%s,\"time_used\":%.3f,"
                  "\"time_limit\":%.3f,\"reward\":%d}",
                  r.options.level, r.car.c_str(), static_cast<unsigned long long>(r.options.seed),
                  static_cast<double>(r.options.throttle), r.passed ? "true" : "false", r.timeUsed, r.timeLimit,
                  r.reward);
    return line;
}

bool isCareerRun(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--level") return true;
    return false;
}

bool parseCareerSimArgs(const std::vector<std::string>& args, CareerSimOptions& o, std::string& error) {
    const auto read = [&o](std::string_view flag, const std::string& value) {
        if (flag == "--level") return readNumber(value, o.level) && game::career::isLevel(o.level - 1);
        if (flag == "--car") return readNumber(value, o.car) && o.car >= 0;
        // The whole text as a number: from_chars reads floats without the locale's say.
        if (flag == "--throttle") return readNumber(value, o.throttle) && o.throttle > 0.0f && o.throttle <= 1.0f;
        return readSeed(value, o.seed);
    };
    return readFlagPairs(args, {"--level", "--seed", "--car", "--throttle"}, read, error);
}

int runCareerSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runSimCommand(args, kCareerSimUsage, parseCareerSimArgs, runCareerLevel, careerReportJson, out, err);
}

} // namespace tools

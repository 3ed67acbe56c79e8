// CheckPointMonitor: placing the car, the banner and countdown routines, the per-frame clock, distance and
// fail, the driving tweaks of a live run, and the scene's buttons.
#include "game/career/CheckPointMonitor.hpp"

#include <string>

#include <glm/glm.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/text.hpp"
#include "game/career/career_ads.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/shared/control_scheme.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/vehicle/Drive.hpp"
#include "game/vehicle/SmoothFollow.hpp"
#include "game/vehicle/car_driver.hpp"

namespace game {

namespace {

constexpr float kCountdownLead = 1.0f; // seconds before the first item shows
constexpr float kCountdownItem = 2.0f; // seconds each item shows

// Scene references may be left unset, so a null object is skipped here and callers need no check
// of their own.
void show(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

// Looks at the object's own switch, not its parents', so a panel under a hidden parent still
// counts as showing.
bool showing(const engine::Object* o) {
    return o && o->activeSelf();
}

void setText(engine::Text* text, std::string_view value) {
    // Written only when it changed, so the glyphs are not laid out again every frame.
    if (text && text->text != value) text->text.assign(value);
}

using FloatField = float CheckPointMonitor::*;
using ObjectField = engine::Object* CheckPointMonitor::*;

// Three parallel tables of member pointers, indexed by the zero-based level number: index 0 is
// Level1Time and index 9 is Level10Time. Entries must stay in level order, and a missing one would
// become a null member pointer that the lookups below dereference.
constexpr std::array<FloatField, career::levelCount> kTimes = {
    &CheckPointMonitor::Level1Time, &CheckPointMonitor::Level2Time, &CheckPointMonitor::Level3Time,
    &CheckPointMonitor::Level4Time, &CheckPointMonitor::Level5Time, &CheckPointMonitor::Level6Time,
    &CheckPointMonitor::Level7Time, &CheckPointMonitor::Level8Time, &CheckPointMonitor::Level9Time,
    &CheckPointMonitor::Level10Time};
constexpr std::array<ObjectField, career::levelCount> kBanners = {
    &CheckPointMonitor::StartPanelsAnimLevel1, &CheckPointMonitor::StartPanelsAnimLevel2,
    &CheckPointMonitor::StartPanelsAnimLevel3, &CheckPointMonitor::StartPanelsAnimLevel4,
    &CheckPointMonitor::StartPanelsAnimLevel5, &CheckPointMonitor::StartPanelsAnimLevel6,
    &CheckPointMonitor::StartPanelsAnimLevel7, &CheckPointMonitor::StartPanelsAnimLevel8,
    &CheckPointMonitor::StartPanelsAnimLevel9, &CheckPointMonitor::StartPanelsAnimLevel10};
constexpr std::array<ObjectField, career::levelCount> kGoals = {
    &CheckPointMonitor::CubeLevel1, &CheckPointMonitor::CubeLevel2, &CheckPointMonitor::CubeLevel3,
    &CheckPointMonitor::CubeLevel4, &CheckPointMonitor::CubeLevel5, &CheckPointMonitor::CubeLevel6,
    &CheckPointMonitor::CubeLevel7, &CheckPointMonitor::CubeLevel8, &CheckPointMonitor::CubeLevel9,
    &CheckPointMonitor::CubeLevel10};

} // namespace

// Returns the address of the live field, so runClock counts down through it and the finish volume
// reads what is left from the same place.
float* CheckPointMonitor::levelTime(int n) {
    return career::isLevel(n) ? &(this->*kTimes[static_cast<std::size_t>(n)]) : nullptr;
}

// Reads the copy taken in start, which the countdown never touches; before start has run it is 0.
float CheckPointMonitor::timeLimit(int n) const {
    return career::isLevel(n) ? limits[static_cast<std::size_t>(n)] : 0.0f;
}

engine::Object* CheckPointMonitor::startBanner(int n) const {
    return career::isLevel(n) ? this->*kBanners[static_cast<std::size_t>(n)] : nullptr;
}

engine::Object* CheckPointMonitor::goalMarker(int n) const {
    return career::isLevel(n) ? this->*kGoals[static_cast<std::size_t>(n)] : nullptr;
}

engine::Transform* CheckPointMonitor::spawnPoint(int n) const {
    if (!career::isLevel(n)) return nullptr;
    return career::spawnOf(n) == 0 ? SpawnPosition1 : SpawnPosition2;
}

// Read from the profile on each call, not cached. Without a profile service the answer is 0, the
// first level.
int CheckPointMonitor::level() const {
    const engine::Profile* profile = runtime().service<engine::Profile>();
    return profile ? profile->getInt(keys::OpenLevel) : 0;
}

Drive* CheckPointMonitor::carDrive() const {
    return pCar ? pCar->getComponent<Drive>() : nullptr;
}

// Gives up the pause slot only if it still points here, so a monitor that has registered since
// keeps its place.
void CheckPointMonitor::onDestroy() {
    if (ScenePause* lookup = scene().findSystem<ScenePause>(); lookup && lookup->current == this)
        lookup->current = nullptr;
}

void CheckPointMonitor::start() {
    // A scene without levels (the free drive, say) keeps a monitor only for the shared driving controls: it
    // runs no level, so it leaves the career flags and the player's car as that scene sets them.
    directing = !CarTemplates.empty() || !Levels.empty();
    if (!directing) return;
    scene().system<ScenePause>().current = this;
    // A run left live by the way out of the last level must not start this one's clock and throttle during
    // its countdown.
    racing = false;
    // The fields themselves count down, so the full limits are copied before the first tick; a
    // pass time is later worked out as limit minus remainder.
    for (int n = 0; n < career::levelCount; ++n) limits[static_cast<std::size_t>(n)] = *levelTime(n);

    engine::Profile* profile = runtime().service<engine::Profile>();
    int n = level();
    if (!career::isLevel(n)) {
        // The other career components read the level from the profile as well, so the fallback is stored
        // for all of them.
        log().warning("CheckPointMonitor: \"OpenLevel\" holds " + std::to_string(n) +
                      ", which is no level; level 1 is played instead");
        n = 0;
        if (profile) profile->setInt(keys::OpenLevel, n);
    }
    // This must follow the fallback above, because the banner routine reads the level from the
    // profile again.
    startRoutine(playStartingAnimation(startBannerSeconds));
    // All items are hidden before the countdown begins, since it hides an item only after showing
    // it.
    for (engine::Object* item : CountDownItems) show(item, false);
    startRoutine(playCountdown());
    playerCar = profile ? profile->getInt(keys::playerCar) : 0;
    placeCar(n);
    runtime().time().timeScale = 1.0f; // undoing a pause
}

// Needs playerCar to be set already. The order matters: the car's own brake and steering limits
// are saved before a live run starts overwriting them.
void CheckPointMonitor::placeCar(int n) {
    const auto templates = static_cast<int>(CarTemplates.size());
    if (templates == 0) {
        log().warning("CheckPointMonitor: no car templates, so no car is placed");
        return;
    }
    // With 5 templates a stored 7 falls back to 0. Only the field changes; the profile keeps its
    // value.
    if (playerCar < 0 || playerCar >= templates) {
        // A stored index from a larger showroom must not index past the templates.
        log().warning("CheckPointMonitor: \"playerCar\" holds " + std::to_string(playerCar) +
                      ", which is no car here; the first car drives instead");
        playerCar = 0;
    }
    pCar = CarTemplates[static_cast<std::size_t>(playerCar)].instantiate(scene());
    if (!pCar) return;
    // Without a start point for the level, the car stays where the template put it.
    if (const engine::Transform* at = spawnPoint(n))
        pCar->transform.setPositionAndRotation(at->position(), at->rotation());
    Drive* ds = carDrive();
    if (ds) {
        // tuneDriving restores these two values whenever the computer drives.
        ownBrakeTorque = ds->maxBrakeTorque;
        ownSteerAngle = ds->maxSteerAngle;
    }
    // The rigid body's object is handed over, not the car's root; the distance display measures
    // from that same object.
    if (ds && ds->rb) SmoothFollow::setPlayerCar(&ds->rb->object());
    // The computer driver is switched off before the player's is switched on, so the two do not
    // steer together. Either may be absent.
    if (CarDriver* ai = driverOf(*pCar, DriverKind::Computer)) ai->setEnabled(false);
    if (CarDriver* pc = driverOf(*pCar, DriverKind::Player)) pc->setEnabled(true);
    if (ds) ds->setEnabled(true);
    if (engine::Object* body = pCar->child(0))
        if (auto* cpm = body->getComponent<checkpointManager>()) cpm->setEnabled(true);
}

// The banner is chosen once, before the wait, so the same object is hidden even if the stored
// level changes meanwhile.
engine::Routine CheckPointMonitor::playStartingAnimation(float waitbyseconds) {
    engine::Object* banner = startBanner(level());
    if (!banner) co_return;
    show(banner, true);
    co_await engine::seconds(waitbyseconds);
    show(banner, false);
}

// With three items, they show at 1 to 3, 3 to 5 and 5 to 7 seconds, and the run goes live at 7. An
// empty list goes live after 1 second.
engine::Routine CheckPointMonitor::playCountdown() {
    co_await engine::seconds(kCountdownLead);
    for (engine::Object* item : CountDownItems) {
        show(item, true);
        co_await engine::seconds(kCountdownItem);
        show(item, false);
    }
    racing = true;
}

// The level and its clock text are handled before the racing test, so the full time is already on
// display during the countdown. When the clock runs out, fail clears racing and the rest of the
// frame is skipped. A pass clears it too, in the same call that opens its panel, so that panel is
// not handled here again.
void CheckPointMonitor::update() {
    if (!directing) return;
    const int n = level();
    if (gameMode(runtime()) == GameMode::Career && career::isLevel(n)) {
        showLevel(n);
        runClock(n);
    }
    if (!racing) return;
    tuneDriving();
    endOfLevelAd(LevelPassPanel);
    endOfLevelAd(LevelFailedPanel);
}

// Only switches groups on; those of other levels keep the state the scene gave them. An index past
// either list is ignored.
void CheckPointMonitor::showLevel(int n) {
    const auto track = static_cast<std::size_t>(career::trackOf(n));
    if (track < Tracks.size()) show(Tracks[track], true);
    if (static_cast<std::size_t>(n) < Levels.size()) show(Levels[static_cast<std::size_t>(n)], true);
}

void CheckPointMonitor::runClock(int n) {
    // A reference to the field, so the subtraction below changes the level's stored time. The
    // caller has checked n, so the pointer is not null.
    float& left = *levelTime(n);
    char buffer[24];
    if (engine::Object* o = scene().find("TimeText")) timeText = o->getComponent<engine::Text>();
    setText(timeText, career::formatLevelTime(left, buffer));
    // The clock can overshoot zero by at most one frame: 0.01 left minus a 0.016 step gives
    // -0.006, and then it stops.
    if (racing && left > 0.0f) left -= time().deltaTime;

    if (engine::Object* o = scene().find("DistanceText")) DistanceLeft = o->getComponent<engine::Text>();
    const Drive* ds = carDrive();
    const engine::Object* goal = goalMarker(n);
    if (ds && ds->rb && goal) {
        // A straight line in three dimensions, height included, not the length of road still to
        // drive.
        const float d = glm::distance(ds->rb->object().transform.position(), goal->transform.position());
        setText(DistanceLeft, career::formatDistance(d, buffer));
    }
    // After a pass in time the clock stands still above zero, so the level cannot fail afterwards.
    if (left <= 0.0f && shownsAd) fail();
}

// Once per scene: the time stays at or below zero on every later frame.
void CheckPointMonitor::fail() {
    show(LevelFailedPanel, true);
    racing = false;
    startRoutine(Ads());
    shownsAd = false;
    const CheckPointMonitor* monitor = scene().findObjectOfType<CheckPointMonitor>();
    if (const Drive* ds = monitor ? monitor->carDrive() : nullptr) {
        // The sources are disabled, not just stopped as in a pause, because this run will not
        // resume.
        if (ds->skidSound) ds->skidSound->setEnabled(false);
        if (ds->highAccel) ds->highAccel->setEnabled(false);
    }
}

// The tweaks suit the player's thumbs and wrists. The autopilot is neither: while the computer drives, the
// car keeps its own brakes and steering, as it has them in a race.
void CheckPointMonitor::tuneDriving() {
    // Runs every frame of a live run, so a change of driver or control scheme takes effect on the
    // next one.
    Drive* ds = carDrive();
    if (!ds) return;
    if (drivenBy(*pCar, DriverKind::Computer)) {
        ds->maxBrakeTorque = ownBrakeTorque;
        ds->maxSteerAngle = ownSteerAngle;
        return;
    }
    ds->maxBrakeTorque = runBrakeTorque;
    const ControlScheme scheme = controlScheme(runtime().service<engine::Profile>());
    // A scheme outside these three leaves the steering angle as it stands.
    if (scheme == ControlScheme::Arrows || scheme == ControlScheme::TiltAuto ||
        scheme == ControlScheme::TiltManual)
        ds->maxSteerAngle = runSteerAngle;
    // The function is tested first because calling an empty std::function throws.
    if (scheme == ControlScheme::TiltManual && setTiltingSpeed) setTiltingSpeed(*pCar, manualTiltGain);
}

// Both panels and fail share shownsAd, so this monitor asks for one interstitial at most.
void CheckPointMonitor::endOfLevelAd(engine::Object* panel) {
    if (!showing(panel) || !shownsAd) return;
    startRoutine(Ads());
    shownsAd = false;
}

engine::Routine CheckPointMonitor::Ads() {
    co_await engine::seconds(1.0);
    career::requestInterstitial(*this);
}

// Checks the whole parent chain, so a menu under a hidden parent, or a monitor that is itself
// inactive, does not count as paused.
bool CheckPointMonitor::pauseMenuShown() const {
    return object().activeInHierarchy() && PauseMenu && PauseMenu->activeInHierarchy();
}

// Leaves racing untouched, so resuming carries on the same run without a new countdown.
void CheckPointMonitor::PauseCheckRace() {
    show(PauseMenu, true);
    time().timeScale = 0.0f;
    if (Drive* car = scene().findObjectOfType<Drive>()) {
        if (car->highAccel) car->highAccel->stop();
        if (car->skidSound) car->skidSound->stop();
    }
}

void CheckPointMonitor::ResumeCheckRace() {
    show(PauseMenu, false);
    time().timeScale = 1.0f;
    if (Drive* car = scene().findObjectOfType<Drive>()) {
        if (car->highAccel) car->highAccel->play();
        if (car->skidSound) car->skidSound->play();
    }
}

// Reloads whichever scene is active, while RestartLevel goes to the career scene by its id. racing
// is shared across scenes and outlives the load, so it is cleared first.
void CheckPointMonitor::restartLevel() {
    racing = false;
    runtime().loadScene(runtime().activeSceneIndex());
    time().timeScale = 1.0f;
}

// The time scale is not reset here; start does that when the new monitor has a level to run.
void CheckPointMonitor::RestartLevel() {
    show(PauseMenu, false);
    racing = false;
    loadScene(runtime(), SceneId::CheckPointMode);
}

void CheckPointMonitor::ExitLevel() {
    racing = false;
    loadScene(runtime(), SceneId::HomeMenu);
}

// Pressed during a live run, these would carry racing = true into the next career scene.
void CheckPointMonitor::leave(SceneId index) {
    racing = false;
    loadScene(runtime(), index);
}

// The destination is the Index the button passes, not one fixed by the method's name.
void CheckPointMonitor::GoToHome(SceneId Index) {
    leave(Index);
}

void CheckPointMonitor::GotoCheckTrack(SceneId Index) {
    leave(Index);
}

void CheckPointMonitor::ShowClaimAd() {
    career::requestClaimVideo(*this);
}

void CheckPointMonitor::CloseNotReadyPanel() {
    show(NotReadyPanel, false);
}

} // namespace game

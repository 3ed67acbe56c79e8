// LevelPassOrFailScript: the pass of the level in "OpenLevel": panel, key, coins, the end of the run, the
// silenced car, and the level's best time.
#include "game/career/LevelPassOrFailScript.hpp"

#include <array>

#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/profile.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/career/career_ads.hpp"
#include "game/career/career_levels.hpp"
#include "game/career/level_best_time.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/vehicle/Drive.hpp"

namespace game {

namespace {

using PanelField = engine::Object* LevelPassOrFailScript::*;
// Indexed by the zero-based level number, so the entries must stay in level order.
constexpr std::array<PanelField, career::levelCount> kPanels = {
    &LevelPassOrFailScript::Level1PassPanel, &LevelPassOrFailScript::Level2PassPanel,
    &LevelPassOrFailScript::Level3PassPanel, &LevelPassOrFailScript::Level4PassPanel,
    &LevelPassOrFailScript::Level5PassPanel, &LevelPassOrFailScript::Level6PassPanel,
    &LevelPassOrFailScript::Level7PassPanel, &LevelPassOrFailScript::Level8PassPanel,
    &LevelPassOrFailScript::Level9PassPanel, &LevelPassOrFailScript::Level10PassPanel};

} // namespace

engine::Object* LevelPassOrFailScript::passPanel(int n) const {
    return career::isLevel(n) ? this->*kPanels[static_cast<std::size_t>(n)] : nullptr;
}

// Order matters here: the guards come first, then the rewards are stored, the run is stopped, and
// only then is the remaining time read.
void LevelPassOrFailScript::onTriggerEnter(const engine::Contact& contact) {
    engine::Profile* profile = runtime().service<engine::Profile>();
    if (!profile || !contact.other) return;
    const int n = profile->getInt(keys::OpenLevel);
    // A rejected entry leaves shownsAd set, so a later valid one still passes. Once it is cleared,
    // driving through again pays no second reward.
    if (!career::isLevel(n) || contact.other->tag != "playercar" || !shownsAd) return;
    const auto i = static_cast<std::size_t>(n);

    if (engine::Object* panel = passPanel(n)) panel->setActive(true);
    profile->setInt(keys::levelPassed[i], 1);
    // Added to the stored balance: 500 coins and a reward of 200 become 1000 only after further
    // passes, and 700 after this one.
    profile->setInt(keys::coins, profile->getInt(keys::coins) + career::reward(n));
    // Stops the monitor's clock and its driving tweaks from its next update on.
    CheckPointMonitor::racing = false;
    startRoutine(Ads());
    shownsAd = false;

    CheckPointMonitor* monitor = scene().findObjectOfType<CheckPointMonitor>();
    // The monitor or its car may be absent; the pass still counts, and only the silencing is
    // skipped.
    if (Drive* ds = monitor && monitor->pCar ? monitor->pCar->getComponent<Drive>() : nullptr) {
        if (ds->highAccel) ds->highAccel->setEnabled(false);
        if (ds->skidSound) ds->skidSound->setEnabled(false);
    }
    // The clock stopped with racing: what the level's limit lost is the time of this pass.
    if (monitor) {
        const float* left = monitor->levelTime(n);
        // A limit of 90 with 32.5 left records 57.5 seconds. With no time left the pass and its
        // coins stand, but no time is recorded.
        if (left && *left > 0.0f) career::recordLevelTime(*profile, n, monitor->timeLimit(n) - *left);
    }
}

// The request waits one second, so the pass panel is on screen before it is made.
engine::Routine LevelPassOrFailScript::Ads() {
    co_await engine::seconds(1.0);
    career::requestInterstitial(*this);
}

} // namespace game

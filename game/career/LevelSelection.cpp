// LevelSelection: the unlock table, the per-frame card display and viewer, and the step and select buttons.
#include "game/career/LevelSelection.hpp"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/career/career_levels.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

namespace {

// The cars whose ownership opens levels 3, 5, 7 and 9.
constexpr std::string_view kPeyote = keys::cars[3];
constexpr std::string_view kPecador = keys::cars[4];
constexpr std::string_view kCavalcade = keys::cars[10];
constexpr std::string_view kPhoenix = keys::cars[16];
// The unlock table picks these cars by position in keys::cars, so a reordering there stops the
// build here instead of tying a level to the wrong car.
static_assert(kPeyote == "peyote" && kPecador == "pecador" && kCavalcade == "cavalcade" && kPhoenix == "phoenix");

using ObjectField = engine::Object* LevelSelection::*;
// Indexed by the 0-based level number, so entry 2 is LockLevel3; kChecks and kHints follow the
// same order.
constexpr std::array<ObjectField, career::levelCount> kLocks = {
    &LevelSelection::LockLevel1, &LevelSelection::LockLevel2, &LevelSelection::LockLevel3,
    &LevelSelection::LockLevel4, &LevelSelection::LockLevel5, &LevelSelection::LockLevel6,
    &LevelSelection::LockLevel7, &LevelSelection::LockLevel8, &LevelSelection::LockLevel9,
    &LevelSelection::LockLevel10};
constexpr std::array<ObjectField, career::levelCount> kChecks = {
    &LevelSelection::GreenCheckLevel1, &LevelSelection::GreenCheckLevel2, &LevelSelection::GreenCheckLevel3,
    &LevelSelection::GreenCheckLevel4, &LevelSelection::GreenCheckLevel5, &LevelSelection::GreenCheckLevel6,
    &LevelSelection::GreenCheckLevel7, &LevelSelection::GreenCheckLevel8, &LevelSelection::GreenCheckLevel9,
    &LevelSelection::GreenCheckLevel10};
// Level 1 has no hint: it is always open.
constexpr std::array<ObjectField, career::levelCount> kHints = {
    nullptr,
    &LevelSelection::CompleteLevel1,
    &LevelSelection::UnlockPeyotePanel,
    &LevelSelection::CompleteLevel3,
    &LevelSelection::UnlockPecadorPanel,
    &LevelSelection::CompleteLevel5,
    &LevelSelection::UnlockCavalCadePanel,
    &LevelSelection::CompleteLevel7,
    &LevelSelection::UnlockPhoenixPanel,
    &LevelSelection::CompleteLevel9};
// Every hint in kHints must also stand here, because update() hides a card's hint only through
// this list; one left out would stay up after stepping to another card. The bucaneer panel is in
// no kHints entry, so update() hides it on every frame.
constexpr std::array<ObjectField, 10> kAllHints = {
    &LevelSelection::UnlockBucaneerPanel, &LevelSelection::UnlockPecadorPanel,
    &LevelSelection::UnlockPeyotePanel,   &LevelSelection::UnlockCavalCadePanel,
    &LevelSelection::UnlockPhoenixPanel,  &LevelSelection::CompleteLevel1,
    &LevelSelection::CompleteLevel3,      &LevelSelection::CompleteLevel5,
    &LevelSelection::CompleteLevel7,      &LevelSelection::CompleteLevel9};

void show(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

// A log line of a label and a number, built in place: the screen writes two every frame.
void logNumber(engine::Log& log, const char* label, int value) {
    // The label is copied without a length check, so it must leave room for the number. "OpenLevel
    // Value=" takes 16 characters and a 32-bit value at most 11.
    char line[64];
    const std::size_t prefix = std::strlen(label);
    std::memcpy(line, label, prefix);
    auto [end, ec] = std::to_chars(line + prefix, line + sizeof(line), value);
    // std::to_chars writes no terminating zero, so the length comes from its end pointer; if the
    // conversion fails, the label is logged alone.
    log.info(std::string_view(line, ec == std::errc() ? static_cast<std::size_t>(end - line) : prefix));
}

} // namespace

// Works from the profile alone and touches no object. A null profile reads as 0 for every key,
// which leaves level 1 Open and the other nine Locked.
LevelSelection::CardState LevelSelection::cardState(const engine::Profile* profile, int n) {
    if (!career::isLevel(n)) return CardState::Unchanged;
    const auto get = [profile](std::string_view key) { return profile ? profile->getInt(key) : 0; };
    const int passed = get(keys::levelPassed[static_cast<std::size_t>(n)]);
    if (n == 0) return passed == 1 ? CardState::Passed : CardState::Open;
    if (n % 2 == 0) {
        // Levels 3, 5, 7 and 9: owning the car opens them, whatever came before.
        const std::string_view car = n == 2 ? kPeyote : n == 4 ? kPecador : n == 6 ? kCavalcade : kPhoenix;
        const int owned = get(car);
        // For n = 4, pecador at 0 and no pass gives Locked, pecador at 1 gives Open, and a pass on
        // top gives Passed. A pass without the car matches none of the three tests and ends as
        // Unchanged.
        if (owned == 0 && passed != 1) return CardState::Locked;
        if (owned == 1 && passed != 1) return CardState::Open;
        if (owned == 1 && passed == 1) return CardState::Passed;
        return CardState::Unchanged;
    }
    // Levels 2, 4 ... 10: the level before opens them.
    const int before = get(keys::levelPassed[static_cast<std::size_t>(n - 1)]);
    // For n = 3 the key of level 3 (index 2) decides: 0 there and 0 here is Locked, 1 and 0 is
    // Open, 1 and 1 is Passed. Any other pair falls through to Unchanged.
    if (before == 0 && passed == 0) return CardState::Locked;
    if (before == 1 && passed == 0) return CardState::Open;
    if (before == 1 && passed == 1) return CardState::Passed;
    return CardState::Unchanged;
}

engine::Object* LevelSelection::hint(int n) const {
    // Level 1's entry is a null member pointer, which must not be applied to the object, so it is
    // tested first and gives the same null as a number out of range.
    const ObjectField f = career::isLevel(n) ? kHints[static_cast<std::size_t>(n)] : nullptr;
    return f ? this->*f : nullptr;
}

engine::Object* LevelSelection::lock(int n) const {
    return career::isLevel(n) ? this->*kLocks[static_cast<std::size_t>(n)] : nullptr;
}

engine::Object* LevelSelection::check(int n) const {
    return career::isLevel(n) ? this->*kChecks[static_cast<std::size_t>(n)] : nullptr;
}

// Runs every frame and derives the display anew from CurrentLevel and the profile, so the step
// buttons only need to change the index.
void LevelSelection::update() {
    logState();
    placeViewer();
    const auto count = static_cast<std::int32_t>(Levels.size());
    show(PreviousButton, CurrentLevel != 0);
    // With ten cards the forward button is hidden at index 9 and the previous button at index 0.
    show(forwardButton, CurrentLevel != count - 1);
    showCard(CurrentLevel);
    // showCard() has already set this card's own hint, so the loop below passes over it and hides
    // the others; hiding it too would undo a locked card's hint.
    engine::Object* own = hint(CurrentLevel);
    for (ObjectField f : kAllHints)
        if (this->*f != own) show(this->*f, false);
}

void LevelSelection::logState() {
    const engine::Profile* profile = runtime().service<engine::Profile>();
    logNumber(log(), "OpenLevel Value=", profile ? profile->getInt(keys::OpenLevel) : 0);
    logNumber(log(), "Current Level", CurrentLevel);
}

void LevelSelection::placeViewer() {
    if (CurrentLevel < 0 || CurrentLevel >= static_cast<std::int32_t>(Levels.size())) return;
    const engine::Object* card = Levels[static_cast<std::size_t>(CurrentLevel)];
    if (!card) return;
    // The offsets run along fixed axes, whatever way the card is turned. With the defaults 25 and
    // 8, a card at (100, 0, 50) puts the viewer at (100, 8, 25).
    transform().setPosition(card->transform.position() -
                            glm::vec3(0.0f, 0.0f, 1.0f) * static_cast<float>(RequiredDistance) +
                            glm::vec3(0.0f, 1.0f, 0.0f) * static_cast<float>(RequiredHieght));
}

void LevelSelection::showCard(int n) {
    const CardState state = cardState(runtime().service<engine::Profile>(), n);
    // Unchanged leaves each of these objects as it was, including the select button and passed
    // panel that all cards share.
    if (state == CardState::Unchanged) return;
    show(lock(n), state == CardState::Locked);
    show(SelectButton, state != CardState::Locked);
    show(check(n), state == CardState::Passed);
    show(LevelPassedPanel, state == CardState::Passed);
    show(hint(n), state == CardState::Locked);
}

// The text is reached through the button component; if the button, its component or its label is
// absent, nothing is written.
void LevelSelection::setSelectLabel(const char* text, const glm::vec4& colour) {
    const engine::Button* button = SelectButton ? SelectButton->getComponent<engine::Button>() : nullptr;
    if (engine::Text* label = button ? button->label() : nullptr) {
        label->text = text;
        label->color = colour;
    }
}

void LevelSelection::ChangeLevelForward() {
    // On the last card this returns before the resets, so a selection made there keeps its label
    // and play button.
    if (CurrentLevel + 1 == static_cast<std::int32_t>(Levels.size())) return;
    ++CurrentLevel;
    // Only the display of the selection is withdrawn; the OpenLevel value that SelectLevel1()
    // stored stays in the profile.
    show(PlayButton, false);
    setSelectLabel("Select", selectColour);
}

void LevelSelection::ChangeLevelPrevious() {
    show(PlayButton, false);
    setSelectLabel("Select", selectColour);
    if (CurrentLevel > 0) --CurrentLevel;
    // Brings an index beyond the row back to the first card: with ten cards, 12 steps down to 11,
    // which is above 9, and becomes 0.
    if (CurrentLevel > static_cast<std::int32_t>(Levels.size()) - 1) CurrentLevel = 0;
}

// Selects the card on display, whichever level that is. It does not test the lock itself:
// showCard() keeps a locked level out by hiding the select button.
void LevelSelection::SelectLevel1() {
    const int c = CurrentLevel;
    if (!career::isLevel(c)) return;
    engine::Profile* profile = runtime().service<engine::Profile>();
    if (profile) {
        profile->setInt(keys::OpenLevel, c);
        const std::string_view passKey = keys::levelPassed[static_cast<std::size_t>(c)];
        // An earlier pass is kept, so choosing a level again does not close the next one; any
        // other value is written as 0.
        if (profile->getInt(passKey) != 1) profile->setInt(passKey, 0);
    }
    setSelectLabel("Selected", selectedColour);
    show(PlayButton, true);
}

void LevelSelection::GoBack(SceneId index) {
    loadScene(runtime(), index);
}

} // namespace game

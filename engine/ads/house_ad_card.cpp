// HouseAdCard: building the card's widgets once, and running one video on them.
#include "engine/ads/house_ad_card.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/runtime.hpp"
#include "engine/ui/ui_builders.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {
namespace {

// Tells the card when the scene holding its objects is torn down (the kept scene goes at shutdown).
class CardGuard : public Component {
public:
    explicit CardGuard(HouseAdCard& card) : card(&card) {}
    // A null card means the HouseAdCard was destroyed first and there is nobody left to tell.
    void onDestroy() override {
        if (card) card->forget();
    }
    HouseAdCard* card;
};

// currentPromo() returns a reference to this, so it has to live as long as the program, not as a
// local.
const HousePromo plainPromo{"Advertisement", "", {0.22f, 0.24f, 0.3f, 1.0f}};

constexpr int cardSortOrder = 1000; // above every game canvas

} // namespace

// timing is held by reference: the settings must outlive the card, and a change to them takes
// effect at the next refresh.
HouseAdCard::HouseAdCard(Runtime& runtime, const HouseAdTiming& timing) : rt(runtime), timing(timing) {}

// If the scene went first, forget() has already cleared rootObject. Otherwise the guard is
// detached before destroy(), so its onDestroy can't call back into a card that is being destroyed.
HouseAdCard::~HouseAdCard() {
    if (!rootObject) return;
    if (auto* guard = rootObject->getComponent<CardGuard>()) guard->card = nullptr;
    rootObject->destroy();
}

void HouseAdCard::setPromos(std::vector<HousePromo> list) {
    promos = std::move(list);
    nextPromo = 0;
}

// The bounds check covers an empty list and also a shorter list set while a card is open.
const HousePromo& HouseAdCard::currentPromo() const {
    return promoShown < promos.size() ? promos[promoShown] : plainPromo;
}

// The widgets are gone, so every pointer to them is cleared and rootObject, now null, makes the
// next open build again. openFor stays set until the owner collects the outcome.
void HouseAdCard::forget() {
    rootObject = nullptr;
    promoPanel = nullptr;
    title = message = label = countdown = finishedText = nullptr;
    skip = close = nullptr;
    // Ends a running show so that its owner still gets a result from takeOutcome() instead of
    // waiting on a card that no longer exists.
    if (openFor && outcome == CardOutcome::None)
        outcome = ended ? CardOutcome::Finished : CardOutcome::Skipped;
}

void HouseAdCard::build() {
    Canvas& canvas = makeCanvas(rt.keptScene(), "HouseAd", cardSortOrder);
    rootObject = &canvas.object();
    rootObject->addComponent<CardGuard>(*this);
    Object& root = *rootObject;
    // The backdrop takes every pointer: nothing of the game under the card can be pressed.
    makePanel(root, stretch(), glm::vec4(0.03f, 0.035f, 0.05f, 0.97f), "Backdrop");
    promoPanel = &makePanel(root, rectAt(AnchorPreset::Center, {0.0f, 20.0f}, {900.0f, 380.0f}),
                            plainPromo.colour, "Promo");
    promoPanel->cornerRadius = 24.0f;
    title =
        &makeText(promoPanel->object(), rectAt(AnchorPreset::StretchTop, {0.0f, -40.0f}, {-80.0f, 120.0f}),
                  "", 56, colors::white, TextAnchor::MiddleCenter, "Title");
    title->bold = true;
    message =
        &makeText(promoPanel->object(), rectAt(AnchorPreset::StretchBottom, {0.0f, 50.0f}, {-80.0f, 160.0f}),
                  "", 30, colors::white, TextAnchor::MiddleCenter, "Message");
    label = &makeText(root, rectAt(AnchorPreset::TopLeft, {32.0f, -24.0f}, {420.0f, 40.0f}), "", 24,
                      glm::vec4(1.0f, 1.0f, 1.0f, 0.7f), TextAnchor::MiddleLeft, "Label");
    countdown = &makeText(root, rectAt(AnchorPreset::TopRight, {-32.0f, -24.0f}, {320.0f, 40.0f}), "", 26,
                          colors::white, TextAnchor::MiddleRight, "Countdown");
    countdown->text.reserve(32); // rewritten once a second without growing
    finishedText = &makeText(root, rectAt(AnchorPreset::Bottom, {0.0f, 150.0f}, {600.0f, 60.0f}), "Finished",
                             40, colors::white, TextAnchor::MiddleCenter, "Finished");
    finishedText->bold = true;
    skip = &makeButton(
        root, rectAt(AnchorPreset::BottomRight, {-40.0f, 40.0f}, {220.0f, 70.0f}), "Skip",
        [this] { pressed(true); }, "skip");
    close = &makeButton(
        root, rectAt(AnchorPreset::TopRight, {-32.0f, -80.0f}, {200.0f, 64.0f}), "Close",
        [this] { pressed(false); }, "close");
}

// A null owner is refused because a null openFor means closed. The state is reset before
// refresh(), which reads it.
bool HouseAdCard::open(CardKind kind, const void* owner) {
    if (openFor || !owner) return false;
    if (!rootObject) build();
    openFor = owner;
    cardKind = kind;
    outcome = CardOutcome::None;
    played = 0.0f;
    ended = false;
    // A running countdown is at least 1, so -1 forces the text to be written even if the last card
    // stopped on the same number with the other wording.
    shownSeconds = -1;
    promoShown = promos.empty() ? 0 : nextPromo;
    // Three promos come up as 0, 1, 2, 0. The empty test also prevents a modulo by zero.
    if (!promos.empty()) nextPromo = (nextPromo + 1) % promos.size();
    const HousePromo& p = currentPromo();
    promoPanel->color = p.colour;
    title->text = p.title;
    message->text = p.message;
    label->text = kind == CardKind::Rewarded ? "Rewarded video" : "Advertisement";
    rootObject->setActive(true);
    refresh();
    return true;
}

// Time stops once there is an outcome. Reaching the end doesn't set one: the finished state stays
// until a button is pressed.
void HouseAdCard::tick(float dt) {
    if (!openFor || outcome != CardOutcome::None) return;
    played += dt;
    refresh();
}

// A caller that isn't the owner gets None and changes nothing. Clearing openFor is what lets the
// next open() succeed.
CardOutcome HouseAdCard::takeOutcome(const void* owner) {
    if (!isOpenFor(owner) || outcome == CardOutcome::None) return CardOutcome::None;
    const CardOutcome o = outcome;
    openFor = nullptr;
    outcome = CardOutcome::None;
    if (rootObject) rootObject->setActive(false);
    return o;
}

// Tests the whole hierarchy, because hiding the root leaves the button's own flag as it was.
bool HouseAdCard::skipShown() const {
    return skip && skip->object().activeInHierarchy();
}

bool HouseAdCard::closeShown() const {
    return close && close->object().activeInHierarchy();
}

// The first press decides and later ones are ignored. Closing a 15 s rewarded video at 6 s gives
// Skipped; closing it after the end gives Finished.
void HouseAdCard::pressed(bool skipButtonPressed) {
    if (!openFor || outcome != CardOutcome::None) return;
    // Only a video that has run to its end counts as watched, whichever button ends it.
    outcome = ended && !skipButtonPressed ? CardOutcome::Finished : CardOutcome::Skipped;
}

void HouseAdCard::refresh() {
    const bool wasEnded = ended;
    ended = played >= timing.videoSeconds;
    if (!rootObject) return;
    // The state left by the previous refresh, kept so that focus moves only when the button
    // appears and not on every tick.
    const bool skipWas = skip->object().activeSelf();
    // With the default timing a skippable card offers skip from 5 s up to 15 s and close from then
    // on; a rewarded card offers close throughout.
    const bool skipNow = cardKind == CardKind::Skippable && !ended && played >= timing.skipAfterSeconds;
    const bool closeNow = cardKind == CardKind::Rewarded || ended;
    skip->object().setActive(skipNow);
    close->object().setActive(closeNow);
    countdown->object().setActive(!ended);
    finishedText->object().setActive(ended);
    // Rounds up, so 14.2 s into a 15 s video it still says 1 and never 0.
    if (!ended) setCountdown(static_cast<int>(std::ceil(timing.videoSeconds - played)));
    // Keyboard and gamepad players get the button that just appeared.
    UiSystem* ui = rt.service<UiSystem>();
    // Without a UiSystem the card still runs; only the focus change is left out.
    if (!ui) return;
    if (skipNow && !skipWas) ui->setFocus(skip, true);
    if (ended && !wasEnded) ui->setFocus(close, true);
}

void HouseAdCard::setCountdown(int seconds) {
    // Called on every tick, but the text is rewritten only when the whole second changes.
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    char line[32];
    // The longest line, with any int, is 23 characters, so it fits and n is its true length. A
    // negative n means a formatting error and gives an empty text.
    const int n = std::snprintf(line, sizeof line,
                                cardKind == CardKind::Rewarded ? "Reward in %d s" : "Ends in %d s", seconds);
    countdown->text.assign(line, n > 0 ? static_cast<std::size_t>(n) : 0);
}

} // namespace engine

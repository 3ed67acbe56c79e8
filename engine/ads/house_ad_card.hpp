// HouseAdCard: the full-screen card a house ad plays on: promo, countdown, skip and close, finished state.
#pragma once

#include <string>
#include <vector>

#include "engine/ads/house_ad_settings.hpp"

namespace engine {

class Button;
class Object;
class Panel;
class Runtime;
class Text;

enum class CardKind {
    Skippable, // a skip button appears after the skip delay
    Rewarded   // no skip: only a close, which before the end counts as skipped
};
enum class CardOutcome { None, Skipped, Finished };

// One card serves every house-ad service: it is open for one owner at a time. Its objects live in the
// scene kept across loads, on a canvas above everything, built on the first show and reused after. The
// buttons are named for what they do, "skip" and "close", so a scripted player can press them.
class HouseAdCard {
public:
    HouseAdCard(Runtime& runtime, const HouseAdTiming& timing);
    ~HouseAdCard();
    HouseAdCard(const HouseAdCard&) = delete;
    HouseAdCard& operator=(const HouseAdCard&) = delete;

    // The promos to show, in turn, one per card; with none the card shows a plain "Advertisement".
    void setPromos(std::vector<HousePromo> list);

    // Opens the card for an owner (the service that shows the ad); false if it is already open.
    bool open(CardKind kind, const void* owner);
    bool isOpen() const { return openFor != nullptr; }
    bool isOpenFor(const void* owner) const { return owner && openFor == owner; }

    // Runs the video on by dt unscaled seconds: countdown, skip button, finished state.
    void tick(float dt);
    // The video has run to its end and the finished state is on screen.
    bool reachedEnd() const { return ended; }
    // None while the player watches; once they skip or close, that outcome, once, and the card closes.
    CardOutcome takeOutcome(const void* owner);

    float elapsed() const { return played; }
    int secondsLeft() const { return shownSeconds; }
    CardKind kind() const { return cardKind; }
    bool skipShown() const;
    bool closeShown() const;
    Button* skipButton() const { return skip; }
    Button* closeButton() const { return close; }
    Object* root() const { return rootObject; }
    const HousePromo& currentPromo() const;

    // The scene that held the card's objects went away; the next open builds them again.
    void forget();

private:
    void build();
    void pressed(bool skipButtonPressed);
    void refresh();
    void setCountdown(int seconds);

    Runtime& rt;
    const HouseAdTiming& timing;
    std::vector<HousePromo> promos;
    std::size_t nextPromo = 0;
    std::size_t promoShown = 0;

    Object* rootObject = nullptr;
    Panel* promoPanel = nullptr;
    Text* title = nullptr;
    Text* message = nullptr;
    Text* label = nullptr;
    Text* countdown = nullptr;
    Text* finishedText = nullptr;
    Button* skip = nullptr;
    Button* close = nullptr;

    const void* openFor = nullptr;
    CardKind cardKind = CardKind::Skippable;
    CardOutcome outcome = CardOutcome::None;
    float played = 0.0f; // unscaled seconds since the card opened
    int shownSeconds = -1;
    bool ended = false;
};

} // namespace engine

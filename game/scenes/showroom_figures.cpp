// CarFigures: the card's texts and bars, and the card built for a screen.
#include "game/scenes/showroom_figures.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/garage/car_ownership.hpp"
#include "game/garage/changeCar.hpp"
#include "game/scenes/menu_screen.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

// Describes the car on show against the whole row of cars. The card is built first with empty
// texts and bars, start() then measures the lowest and highest of each figure, and update()
// compares the car and its standing with what was last written, calling describe() only on a
// difference. The bars depend on start() having run, since they are scaled by its ranges.
constexpr float kKmhPerSpeedUnit = 1.2f; // cars.json gives top speeds in the speed measure
// The order is shared: label i, figuresOf()[i], the cases of valueText() and row i of the card
// must all mean the same figure.
constexpr std::array<const char*, CarFigures::kFigures> kLabels = {"TOP SPEED", "ACCELERATION", "MASS"};
// A bar never empties: the slowest car of the row still shows a sliver.
constexpr float kBarFloor = 0.15f;

// A plain enum, so the values fit the int that shownStanding keeps. That starts at -1, which
// matches none of these, so the first valid car is written out.
enum Standing { ForSale = 0, Owned = 1, Selected = 2 };

// These raw figures serve only to scale the bars; the texts beside them come from valueText(),
// which rounds and uses its own unit for acceleration.
std::array<float, CarFigures::kFigures> figuresOf(const CarModel& car) {
    return {car.maxSpeed * kKmhPerSpeedUnit, car.torque / car.mass, car.mass};
}

std::string valueText(std::size_t figure, const CarModel& car) {
    switch (figure) {
    case 0:
        return std::to_string(static_cast<int>(std::lround(car.maxSpeed * kKmhPerSpeedUnit))) + " km/h";
    case 1: // pulling power for the weight it pulls
        // Scaled by 1000 to give torque per tonne: 300 Nm in a 1500 kg car gives 200 Nm/t.
        return std::to_string(static_cast<int>(std::lround(1000.0f * car.torque / car.mass))) + " Nm/t";
    default:
        return std::to_string(static_cast<int>(std::lround(car.mass))) + " kg";
    }
}

} // namespace

void CarFigures::start() {
    if (!cars || cars->empty()) return;
    // Both ends start from a real car. Starting from the zeros of the fields would hold every
    // lowest at 0 or below for positive figures and squeeze the bars together.
    lowest = highest = figuresOf(cars->front());
    for (const CarModel& car : *cars) {
        const auto f = figuresOf(car);
        for (std::size_t i = 0; i < kFigures; ++i) {
            lowest[i] = std::min(lowest[i], f[i]);
            highest[i] = std::max(highest[i], f[i]);
        }
    }
}

void CarFigures::update() {
    if (!showroom || !cars) return;
    const int car = showroom->currentCar;
    // With an index outside the row the card keeps its last texts instead of reading past the
    // list.
    if (car < 0 || car >= static_cast<int>(cars->size())) return;
    const engine::Profile* profile = runtime().service<engine::Profile>();
    int standing = ForSale;
    // Without a profile, or with a car not owned, the standing stays ForSale, so a stored player
    // car that is not owned shows its price and not YOUR CAR.
    if (profile && isCarOwned(*profile, car))
        standing =
            profile->hasKey(keys::playerCar) && profile->getInt(keys::playerCar) == car ? Selected : Owned;
    if (car != shownCar || standing != shownStanding) describe(car, standing);
}

void CarFigures::describe(int index, int standing) {
    // Remembered here so that the next update() finds nothing changed and leaves the texts alone.
    shownCar = index;
    shownStanding = standing;
    const CarModel& car = (*cars)[static_cast<std::size_t>(index)];
    if (nameText) nameText->text = car.name;
    // The index counts from 0 and the text from 1: index 2 of 19 cars reads 3 / 19.
    if (countText) countText->text = std::to_string(index + 1) + " / " + std::to_string(cars->size());
    if (statusText) {
        statusText->text = standing == Selected ? "YOUR CAR"
                           : standing == Owned  ? "OWNED"
                                                : std::to_string(car.price) + " COINS";
        statusText->color = standing == ForSale ? menu::gold : glm::vec4(0.45f, 0.95f, 0.5f, 1.0f);
    }
    const auto f = figuresOf(car);
    for (std::size_t i = 0; i < kFigures; ++i) {
        if (values[i]) values[i]->text = valueText(i, car);
        const float span = highest[i] - lowest[i];
        // When all cars share a figure the span is 0; the bar is then full and the division is
        // skipped.
        const float t = span > 0.0f ? (f[i] - lowest[i]) / span : 1.0f;
        // For a row from 100 to 200, a car at 150 has t = 0.5 and a bar of 0.15 + 0.85 * 0.5 =
        // 0.575. The lowest shows 0.15 and the highest 1.
        if (bars[i]) bars[i]->setValue(kBarFloor + (1.0f - kBarFloor) * t);
    }
}

CarFigures& addCarFigures(engine::Object& parent, const engine::UiPlacement& at, const changeCar& showroom,
                          std::shared_ptr<const std::vector<CarModel>> cars) {
    engine::Panel& card = engine::makePanel(parent, at, menu::card, "AllCarsData");
    card.cornerRadius = 14.0f;
    engine::Object& c = card.object();
    CarFigures& figures = c.addComponent<CarFigures>();
    // Kept as a plain pointer, so the showroom must outlive the card; the car list is shared and
    // stays alive with it.
    figures.showroom = &showroom;
    figures.cars = std::move(cars);
    figures.nameText = &engine::makeText(c, rectAt(AnchorPreset::TopLeft, {18, -14}, {220, 44}), "", 32,
                                         menu::white, engine::TextAnchor::MiddleLeft, "CarName");
    figures.nameText->bold = true;
    figures.countText = &engine::makeText(c, rectAt(AnchorPreset::TopRight, {-18, -14}, {90, 44}), "", 20,
                                          menu::dim, engine::TextAnchor::MiddleRight, "CarCount");
    figures.statusText = &engine::makeText(c, rectAt(AnchorPreset::TopLeft, {18, -58}, {300, 34}), "", 24,
                                           menu::gold, engine::TextAnchor::MiddleLeft, "CarStatus");
    for (std::size_t i = 0; i < CarFigures::kFigures; ++i) {
        // Rows are 52 apart, at -108, -160 and -212, with each bar 24 below its label.
        const float y = -108.0f - 52.0f * static_cast<float>(i);
        const std::string name = kLabels[i];
        engine::makeText(c, rectAt(AnchorPreset::TopLeft, {18, y}, {170, 26}), name, 18, menu::dim,
                         engine::TextAnchor::MiddleLeft, "Label");
        figures.values[i] = &engine::makeText(c, rectAt(AnchorPreset::TopRight, {-18, y}, {120, 26}), "", 20,
                                              menu::white, engine::TextAnchor::MiddleRight, "Value");
        engine::Slider& bar =
            engine::makeSlider(c, rectAt(AnchorPreset::TopLeft, {18, y - 24}, {294, 12}), 0.0f, "Bar");
        // The slider serves as a gauge, so the player must not be able to drag it.
        bar.interactable = false;
        bar.fillColor = menu::gold;
        figures.bars[i] = &bar;
    }
    return figures;
}

} // namespace game

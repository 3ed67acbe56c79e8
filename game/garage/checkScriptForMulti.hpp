// checkScriptForMulti: a car check before a race: whether the stored car may be taken, select or buy.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"

namespace engine {
class Object;
}

namespace game {

// Shows, for the car stored under "playerCar" when the scene starts, the select button when it is owned and
// the buy button with the car's lock when not; ownership is read every frame, so a purchase shows at once.
// What the buttons do is the scene's: the quick race's car check and the online lobby bind their own.
class checkScriptForMulti : public engine::Component {
public:
    engine::Object* buyButton = nullptr;
    engine::Object* selectCar = nullptr;
    engine::Object* ready = nullptr; // nothing here touches it

    // Lock signs by car, declared in this order (not the showroom's); a scene may leave any of them empty.
    engine::Object* lockbucaneer = nullptr;
    engine::Object* lockzondal = nullptr;
    engine::Object* lockpeyote = nullptr;
    engine::Object* lockpecador = nullptr;
    engine::Object* lockstinger = nullptr;
    engine::Object* lockFasilade = nullptr;
    engine::Object* lockpenumbra = nullptr;
    engine::Object* lockvoltic = nullptr;
    engine::Object* lockgauntlet = nullptr;
    engine::Object* lockcavalcade = nullptr;
    engine::Object* lockstingerxxl = nullptr;
    engine::Object* lockfuto = nullptr;
    engine::Object* lockrapid = nullptr;
    engine::Object* lockcomet = nullptr;
    engine::Object* lockvigero = nullptr;
    engine::Object* lockmassac = nullptr;
    engine::Object* lockphonenix = nullptr;
    engine::Object* locksurano = nullptr;
    engine::Object* lockcomets = nullptr;

    std::int32_t currentCar = 0; // the stored car, in showroom order, taken once on creation

    // The lock of a car by its showroom index, 0 to 18.
    engine::Object*& lockOf(int car);

    void start() override;
    void update() override;
};

} // namespace game

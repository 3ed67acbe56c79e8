// getBonus: the first run inside the showroom: greeting, the player's name, 10000 coins, continue.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"

namespace engine {
class InputField;
class Object;
} // namespace engine

namespace game {

// Progress lives in "NextClicked", "isgiven" and "conti"; "conti" = 1 hands the showroom's purchase
// controls to changeCar. The scene starts showing FirstText to ThirdText and the name field.
class getBonus : public engine::Component {
public:
    engine::Object* FirstText = nullptr; // the name step's greeting
    engine::Object* SecondText = nullptr;
    engine::Object* ThirdText = nullptr;
    engine::Object* EnterNameField = nullptr; // holds the name field
    engine::Object* FourthText = nullptr;     // the bonus step
    engine::Object* FifthText = nullptr;
    engine::Object* SixthText = nullptr;
    engine::Object* SevenText = nullptr;
    engine::Object* EightText = nullptr; // after the bonus is paid
    engine::Object* NineText = nullptr;
    engine::Object* tenthText = nullptr;
    engine::Object* GetCashButton = nullptr;  // bound to addcash
    engine::Object* BuyCarButton = nullptr;   // the showroom's buy button
    engine::Object* NextButton = nullptr;     // bound to NextButtonfn
    engine::Object* CashAddedPanel = nullptr; // holds the first run's texts and buttons
    engine::Object* AllCarsData = nullptr;    // the showroom's car information
    engine::Object* forward = nullptr;        // the showroom's arrows
    engine::Object* backward = nullptr;
    engine::Object* selectCar = nullptr;      // the showroom's select button
    engine::Object* continueButton = nullptr; // bound to ContinueButton
    engine::InputField* playerName = nullptr; // the name entry
    std::int32_t a = 10000;                   // the bonus, in coins
    bool given = false;                       // nothing reads it
    bool conti = false;                       // nothing reads it

    // Creation step in start: the screen's builder sets the fields after adding the component.
    void start() override;
    void update() override;

    void NextButtonfn();
    void addcash();
    void ContinueButton();
};

} // namespace game

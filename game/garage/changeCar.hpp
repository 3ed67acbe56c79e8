// changeCar: the showroom: browse the row of cars, buy one with coins, select the car every race uses.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {
class Button;
class Object;
} // namespace engine

namespace game {

// On the viewpoint object (the one with the showroom camera), which it moves to the car on show. Reads the
// profile every frame and keeps the arrows, the buy and select buttons, the car's lock and price tag and
// the small panels in step with it; leaves the purchase controls to the first run until "conti" is 1.
class changeCar : public engine::Component {
public:
    std::vector<engine::Object*> cars; // the car models in showroom order; its length bounds browsing
    std::int32_t currentCar = 0;       // the car on show
    std::int32_t reqDistance = 25;     // world units from the car on show back to the viewpoint
    engine::Button* prevButton = nullptr;
    engine::Button* nextButton = nullptr;
    engine::Object* selectButton = nullptr; // its label is the first text in it or its children
    engine::Object* buybutton = nullptr;
    engine::Object* readyButton = nullptr; // shown after a selection
    engine::Object* alreadypurchased = nullptr;
    engine::Object* notenoughcash = nullptr;
    engine::Object* watchad = nullptr; // the offer of a video for coins

    // Lock signs over cars not yet owned, declared in this order (not the showroom's).
    engine::Object* lockbucaneer = nullptr;
    engine::Object* lockzonda = nullptr;
    engine::Object* lockpeyote = nullptr;
    engine::Object* lockpecador = nullptr;
    engine::Object* lockstinger = nullptr;
    engine::Object* lockfasilade = nullptr;
    engine::Object* lockpenumbra = nullptr;
    engine::Object* lockvoltic = nullptr;
    engine::Object* lockgauntlet = nullptr;
    engine::Object* lockcavalcade = nullptr;
    engine::Object* lockstingerxxl = nullptr;
    engine::Object* lockfuto = nullptr;
    engine::Object* lockrapidgt = nullptr;
    engine::Object* lockcomet = nullptr;
    engine::Object* lockvigero = nullptr;
    engine::Object* lockmassac = nullptr;
    engine::Object* lockphoenix = nullptr;
    engine::Object* locksurano = nullptr;
    engine::Object* lockcomets = nullptr;

    engine::Object* ConfirmMenu = nullptr; // the purchase confirmation

    // Prices in coins, declared in the locks' order.
    std::int32_t bucanner = 5000;
    std::int32_t zonda = 15000;
    std::int32_t peyote = 20000;
    std::int32_t pecador = 35000;
    std::int32_t stinger = 45000;
    std::int32_t fasilade = 30000;
    std::int32_t penumbra = 55000;
    std::int32_t voltic = 65000;
    std::int32_t gauntlet = 40000;
    std::int32_t cavalcade = 75000;
    std::int32_t stingerxxl = 95000;
    std::int32_t futo = 50000;
    std::int32_t rapidgt = 110000;
    std::int32_t comet = 140000;
    std::int32_t vigero = 60000;
    std::int32_t massacrio = 160000;
    std::int32_t phoenix = 180000;
    std::int32_t surano = 210000;
    std::int32_t comets = 240000;

    engine::Object* NotReadyPanel = nullptr; // no video can be shown

    // Price tags, shown while a car is for sale, declared in showroom order.
    engine::Object* bucannerPrice = nullptr;
    engine::Object* rapidgtPrice = nullptr;
    engine::Object* zondaPrice = nullptr;
    engine::Object* peyotePrice = nullptr;
    engine::Object* pecadorPrice = nullptr;
    engine::Object* stingerPrice = nullptr;
    engine::Object* fasiladePrice = nullptr;
    engine::Object* penumbraPrice = nullptr;
    engine::Object* volticPrice = nullptr;
    engine::Object* gauntletPrice = nullptr;
    engine::Object* cavalcadePrice = nullptr;
    engine::Object* stingerXXLPrice = nullptr;
    engine::Object* futoPrice = nullptr;
    engine::Object* cometPrice = nullptr;
    engine::Object* vigeroPrice = nullptr;
    engine::Object* massacPrice = nullptr;
    engine::Object* phoenixPrice = nullptr;
    engine::Object* suranoPrice = nullptr;
    engine::Object* cometsPrice = nullptr;

    float speed = 100.0f;  // nothing reads it
    bool isbought = false; // nothing reads it

    // The select label's colours, on the engine's 0-1 colour scale as the showroom's author wrote them:
    // components above 1 draw at full strength, so "Select" reads opaque white and "Selected" opaque green.
    static constexpr glm::vec4 selectColour{255.0f, 255.0f, 255.0f, 255.0f};
    static constexpr glm::vec4 selectedColour{0.0f, 255.0f, 0.0f, 186.0f};

    // The fields of a car by its showroom index, 0 to 18 (the builder fills them so).
    engine::Object*& lockOf(int car);
    std::int32_t& priceOf(int car);
    engine::Object*& priceTagOf(int car);
    int lastIndex() const { return static_cast<int>(cars.size()) - 1; }

    void start() override;
    void update() override;

    void ChangeCarFor();
    void ChangeCarPrev();
    void selectCar();
    void OpenConfirmPanel();
    void buyCars();
    void CloseConfirmPanel();
    void CloseAlreadypurchased();
    void CloseNotEnoughCash();
    void OpenwatchAd();
    void ClosewatchAd();
    void ShowRewardedVedioAds();
    void Rewarded();
    void CloseNotReadyPanel();

private:
    void browsed();
    void setLabel(const char* text, const glm::vec4& colour);
    void showPurchaseControls(int car);
};

} // namespace game

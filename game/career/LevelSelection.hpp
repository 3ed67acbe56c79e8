// LevelSelection: the career's level cards: the viewer in front of the card on display, stepping, the card's
// lock, check and hint from the unlock table, and selecting the level to play.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "game/shared/scene_ids.hpp"

namespace engine {
class Profile;
}

namespace game {

class LevelSelection : public engine::Component {
public:
    // Fields in the order the selection screen sets them.
    std::vector<engine::Object*> Levels; // the level cards, level 1 first
    engine::Object* forwardButton = nullptr;
    engine::Object* PreviousButton = nullptr;
    std::int32_t RequiredDistance = 25; // world units the viewer stands back from the card on display
    std::int32_t RequiredHieght = 8;    // world units the viewer stands above it
    std::int32_t CurrentLevel = 0;      // the card on display, 0 = level 1
    engine::Object* PlayButton = nullptr;   // shown once a level is selected
    engine::Object* SelectButton = nullptr; // its child text reads "Select" or "Selected"
    engine::Object* LevelPassedPanel = nullptr;
    engine::Object* GreenCheckLevel1 = nullptr;
    engine::Object* GreenCheckLevel2 = nullptr;
    engine::Object* GreenCheckLevel3 = nullptr;
    engine::Object* GreenCheckLevel4 = nullptr;
    engine::Object* GreenCheckLevel5 = nullptr;
    engine::Object* GreenCheckLevel6 = nullptr;
    engine::Object* GreenCheckLevel7 = nullptr;
    engine::Object* GreenCheckLevel8 = nullptr;
    engine::Object* GreenCheckLevel9 = nullptr;
    engine::Object* GreenCheckLevel10 = nullptr;
    engine::Object* LockLevel1 = nullptr;
    engine::Object* LockLevel2 = nullptr;
    engine::Object* LockLevel3 = nullptr;
    engine::Object* LockLevel4 = nullptr;
    engine::Object* LockLevel5 = nullptr;
    engine::Object* LockLevel6 = nullptr;
    engine::Object* LockLevel7 = nullptr;
    engine::Object* LockLevel8 = nullptr;
    engine::Object* LockLevel9 = nullptr;
    engine::Object* LockLevel10 = nullptr;
    // Hints for the car-gated levels; the bucaneer's is never shown.
    engine::Object* UnlockBucaneerPanel = nullptr;
    engine::Object* UnlockPecadorPanel = nullptr;
    engine::Object* UnlockPeyotePanel = nullptr;
    engine::Object* UnlockCavalCadePanel = nullptr;
    engine::Object* UnlockPhoenixPanel = nullptr;
    // Hints that the level before must be completed, for the progress-gated levels.
    engine::Object* CompleteLevel1 = nullptr;
    engine::Object* CompleteLevel3 = nullptr;
    engine::Object* CompleteLevel5 = nullptr;
    engine::Object* CompleteLevel7 = nullptr;
    engine::Object* CompleteLevel9 = nullptr;

    // The Select label's colours, on the engine's 0-1 colour scale as the screen's author wrote them (the
    // text draws components above 1 as full intensity, so both read opaque).
    static constexpr glm::vec4 selectColour{255.0f, 255.0f, 255.0f, 255.0f};
    static constexpr glm::vec4 selectedColour{0.0f, 255.0f, 0.0f, 186.0f};

    enum class CardState { Locked, Open, Passed, Unchanged };
    // Level n's state (0-based) from the profile, as the unlock table decides it.
    static CardState cardState(const engine::Profile* profile, int n);
    // Level n's hint while locked (null for level 1).
    engine::Object* hint(int n) const;
    engine::Object* lock(int n) const;
    engine::Object* check(int n) const;

    void update() override;

    // Button actions.
    void ChangeLevelForward();
    void ChangeLevelPrevious();
    void SelectLevel1();
    void GoBack(SceneId index);

private:
    void logState();
    void placeViewer();
    void showCard(int n);
    void setSelectLabel(const char* text, const glm::vec4& colour);
};

} // namespace game

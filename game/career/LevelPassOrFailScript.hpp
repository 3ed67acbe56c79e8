// LevelPassOrFailScript: the finish volume of a career level: the pass panel, the pass key, the reward, the
// end of the run and the interstitial that follows.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace game {

class LevelPassOrFailScript : public engine::Component {
public:
    // One pass panel per level, level 1 first.
    engine::Object* Level1PassPanel = nullptr;
    engine::Object* Level2PassPanel = nullptr;
    engine::Object* Level3PassPanel = nullptr;
    engine::Object* Level4PassPanel = nullptr;
    engine::Object* Level5PassPanel = nullptr;
    engine::Object* Level6PassPanel = nullptr;
    engine::Object* Level7PassPanel = nullptr;
    engine::Object* Level8PassPanel = nullptr;
    engine::Object* Level9PassPanel = nullptr;
    engine::Object* Level10PassPanel = nullptr;
    bool shownsAd = true; // false once a pass has been handled in this scene

    // Level n's panel (null outside 0-9).
    engine::Object* passPanel(int n) const;

    // The first entry of the player's car with a valid level number passes, whatever the clock says.
    void onTriggerEnter(const engine::Contact& contact) override;

    engine::Routine Ads();
};

} // namespace game

// IntroScene1 and introScene2: the two splash screens, each leading on after a few seconds.
#pragma once

#include "engine/core/component.hpp"

namespace game {

class IntroScene1 : public engine::Component {
public:
    void start() override; // the second splash, 3 s later
    engine::Routine Loadafterfewsec(float waitbysecs);
};

// The second splash shares its scene with the version check: it leads on to scene 2 after 3 s, but not
// while the check still waits for its answer or shows the update prompt, which the player must answer.
class introScene2 : public engine::Component {
public:
    void start() override;
    engine::Routine Loadafterfewsec(float waitbysecs);
};

} // namespace game

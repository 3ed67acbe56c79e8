// openMultiplayer: the points gate in front of online play, driven by "rp" and "notenough".
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"

namespace engine {
class Object;
}

namespace game {

class loadingScript;

// Rewrites "notenough" every frame: 1 while the player's points ("rp") do not pass the threshold, 2 once
// they reach it, and then hides the panel covering the online entry. Nothing writes "rp" and the threshold
// is 0, so the gate stands open.
class openMultiplayer : public engine::Component {
public:
    loadingScript* loading = nullptr;         // nothing uses it
    engine::Object* notEnoughPanel = nullptr; // online play is not open yet
    engine::Object* closeButton = nullptr;    // notEnoughPanel's close button
    engine::Object* overLapPanel = nullptr;   // covers the online entry while the gate is shut

    void update() override;

    void OpenMultiplayer();
    void closePanel();

    // "notenough" holds 2: online play may go on.
    bool isOpen() const;

private:
    std::int32_t openMulti = 0; // the points online play needs
};

} // namespace game

// CarNameTag: a car's floating name tag as the car sees it: the car hands it the body to follow and the
// renderer whose visibility shows or hides the tag. nameUIController is the tag itself.
#pragma once

#include "engine/core/component.hpp"

namespace engine {
class MeshRenderer;
}

namespace game {

class CarNameTag : public engine::Component {
public:
    // The car body the tag follows and whose checkpointManager it reads. An object rather than a bare
    // transform, because the engine's transforms do not lead back to their objects.
    engine::Object* target = nullptr;
    engine::MeshRenderer* carRend = nullptr; // while unset the tag does nothing after each frame
};

} // namespace game

// CarNameTag: a car's floating name tag as the car sees it: the car hands it the body to follow and the
// renderer whose visibility shows or hides the tag. nameUIController is the tag itself.
#pragma once

#include "engine/core/component.hpp"

namespace engine {
class MeshRenderer;
class Object;
} // namespace engine

namespace game {

class CarNameTag : public engine::Component {
public:
    // The car body the tag follows and whose checkpointManager it reads. An object rather than a bare
    // transform, because the engine's transforms do not lead back to their objects.
    engine::Object* target = nullptr;
    engine::MeshRenderer* carRend = nullptr; // while unset the tag is neither shown nor placed

    // The car goes before its tag: the tag lets go of everything of it.
    virtual void targetGone() {
        target = nullptr;
        carRend = nullptr;
    }
};

// A car that goes takes its tag along: the tag lets go of it at once and is destroyed with it. Null after.
void releaseNameTag(engine::Object*& tag);

} // namespace game

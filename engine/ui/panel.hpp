// Panel (also Image): a filled rectangle with a colour and optional rounded corners.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/ui_behaviour.hpp"

namespace engine {

class Panel : public UiBehaviour {
public:
    glm::vec4 color{1.0f};
    float cornerRadius = 0.0f; // canvas units
    bool raycastTarget = true;

    void draw(UiDrawContext& ctx) override;
    bool isRaycastTarget() const override { return raycastTarget; }
};

// Images are plain coloured panels here: the game draws no sprites.
using Image = Panel;

} // namespace engine

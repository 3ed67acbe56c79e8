// Ghost: makes an object's visible parts flash between 30 % and 100 % opacity while enabled.
#pragma once

#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

namespace game {

class Ghost : public engine::Component {
public:
    // The renderers found on creation; each flashes through its own material copy.
    std::vector<engine::MeshRenderer*> rends;
    float alpha = 1.0f;
    float flashSpeed = 2.0f;

    void start() override;
    void update() override;
    void onDisable() override;

    // The two material set-ups the effect switches between.
    static void makeTransparent(engine::Material& material, float alpha);
    static void makeOpaque(engine::Material& material);

private:
    void setOpacity(float value);
};

} // namespace game

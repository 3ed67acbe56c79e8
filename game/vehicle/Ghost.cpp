// Ghost: makes an object's visible parts flash between 30 % and 100 % opacity while enabled.
#include "game/vehicle/Ghost.hpp"

#include "engine/core/mathf.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game {

// Alpha shows only while blending is on, so the whole state is set here; setOpacity relies on it
// and changes the colour alone.
void Ghost::makeTransparent(engine::Material& m, float alpha) {
    m.setFloat("_Mode", 3.0f);
    m.setInt("_SrcBlend", static_cast<int>(engine::BlendFactor::SrcAlpha));
    m.setInt("_DstBlend", static_cast<int>(engine::BlendFactor::OneMinusSrcAlpha));
    // With depth writes on, a faded part would hide whatever is drawn behind it later.
    m.setInt("_ZWrite", 0);
    m.disableKeyword("_ALPHATEST_ON");
    m.enableKeyword("_ALPHABLEND_ON");
    m.disableKeyword("_ALPHAPREMULTIPLY_ON");
    m.renderQueue = engine::RenderQueue::Transparent;
    m.colour = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
}

void Ghost::makeOpaque(engine::Material& m) {
    m.setFloat("_Mode", 0.0f);
    m.setInt("_SrcBlend", static_cast<int>(engine::BlendFactor::One));
    m.setInt("_DstBlend", static_cast<int>(engine::BlendFactor::Zero));
    m.setInt("_ZWrite", 1);
    m.disableKeyword("_ALPHATEST_ON");
    m.disableKeyword("_ALPHABLEND_ON");
    m.disableKeyword("_ALPHAPREMULTIPLY_ON");
    m.renderQueue = engine::RenderQueue::FromShader;
    m.colour = glm::vec4(1.0f);
}

void Ghost::start() {
    rends.clear();
    // Gathered once: a renderer added later neither flashes nor is restored by onDisable.
    object().getComponentsInChildren(rends);
    // material() hands each renderer its own copy, so a shared paint on other cars stays as it is.
    for (engine::MeshRenderer* r : rends) makeTransparent(r->material(), alpha);
}

void Ghost::update() {
    // pingPong runs from 0 to 0.7 and back, shifted to 0.3 to 1. At flashSpeed 2, 0.35 s gives 1.0
    // and 0.7 s gives 0.3 again.
    alpha = engine::mathf::pingPong(static_cast<float>(time().time) * flashSpeed, 0.7f) + 0.3f;
    setOpacity(alpha);
}

void Ghost::setOpacity(float value) {
    for (engine::MeshRenderer* r : rends) r->material().colour = glm::vec4(1.0f, 1.0f, 1.0f, value);
}

// Without this the parts would stay blended at whatever opacity the flash had reached.
void Ghost::onDisable() {
    for (engine::MeshRenderer* r : rends) makeOpaque(r->material());
}

} // namespace game

// The name-tag template: name text over a place text, both small, pinned above the car by its controller.
#include "game/scenes/name_tag_template.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/race/nameUIController.hpp"

namespace game {

// Builds two stacked texts: the name on the tag object itself and the place on a child, with the
// controller added once both exist.
engine::Object& buildNameTag(engine::Scene& scene) {
    engine::Object& tag = scene.createObject("NameTag");
    auto& rect = tag.addComponent<engine::UiRect>();
    rect.sizeDelta = {220.0f, 34.0f};
    // The pivot is the middle of the bottom edge, so the tag's position is the point it stands on
    // and its height extends upwards from there.
    rect.pivot = {0.5f, 0.0f};
    auto& name = tag.addComponent<engine::Text>();
    name.fontSize = 22;
    name.bold = true;
    name.alignment = engine::TextAnchor::LowerCenter;
    name.wrap = false;
    // Tags float over the race screen, so the group lets pointers through to the controls beneath
    // them.
    tag.addComponent<engine::CanvasGroup>().blocksRaycasts = false;

    engine::Object& place = scene.createObject("Place", &tag);
    auto& placeRect = place.addComponent<engine::UiRect>();
    // Both anchors are the tag's top centre and the pivot is the child's own bottom centre, so the
    // place stands on the name's upper edge. The 34 and 28 unit boxes make a stack 62 units high.
    placeRect.anchorMin = {0.5f, 1.0f};
    placeRect.anchorMax = {0.5f, 1.0f};
    placeRect.pivot = {0.5f, 0.0f};
    placeRect.sizeDelta = {120.0f, 28.0f};
    auto& placeText = place.addComponent<engine::Text>();
    placeText.fontSize = 20;
    placeText.color = {1.0f, 0.85f, 0.3f, 1.0f};
    placeText.alignment = engine::TextAnchor::LowerCenter;
    placeText.wrap = false;

    auto& ui = tag.addComponent<nameUIController>();
    ui.lapDisplay = &placeText;
    return tag;
}

} // namespace game

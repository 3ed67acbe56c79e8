// CanvasGroup: opacity and interactivity applied to an object and everything below it.
#pragma once

#include "engine/core/component.hpp"

namespace engine {

// Groups nest: alphas multiply, and a group that is not interactable or does not block raycasts
// switches that off for its whole subtree. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true; // false lets pointers pass through to whatever lies underneath
};

} // namespace engine

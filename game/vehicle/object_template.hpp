// ObjectTemplate: a stored object template (smoke, name tag) that is cloned into a scene at run time.
#pragma once

#include <functional>

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

// Builds one fresh copy of the template's object tree in the scene and returns its root.
using ObjectTemplate = std::function<engine::Object&(engine::Scene&)>;

} // namespace game

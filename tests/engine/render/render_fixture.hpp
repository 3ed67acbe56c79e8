// Shared by the render tests: a runtime with one scene and a Screen service, built in the test.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/camera.hpp"

namespace engine::test {

class RenderScene : public ::testing::Test {
protected:
    RenderScene() {
        rt.provide<Screen>(&screen);
        rt.sceneList().add(0, "Test", [](Scene&) {});
        rt.loadSceneImmediately(0);
    }
    Scene& scene() { return *rt.activeScene(); }
    // A camera at a point looking along +Z unless turned.
    Camera& addCamera(const glm::vec3& at = glm::vec3(0.0f), const char* tag = "MainCamera") {
        Object& o = scene().createObject("Camera");
        o.tag = tag;
        o.transform.setLocalPosition(at);
        return o.addComponent<Camera>();
    }

    Screen screen{800, 600, 1.0f};
    Runtime rt;
};

} // namespace engine::test

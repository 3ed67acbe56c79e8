// Scenes 0 and 1: the two splash screens; the second runs the version check and sets the device options.
#pragma once

#include <string>

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

class VersionControl;

struct Splash2Screen {
    VersionControl* check = nullptr;
    engine::Object* updatePanel = nullptr;
};

void buildSplash1Scene(engine::Scene& scene);
// The version file's address comes from the settings unless given (tests point it at loopback).
Splash2Screen buildSplash2(engine::Scene& scene, const std::string& versionFileUrl = {});
void buildSplash2Scene(engine::Scene& scene);

} // namespace game

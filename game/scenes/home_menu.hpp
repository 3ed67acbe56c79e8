// Scene 3 "HomeMenu": the modes, the controls panel, settings, links and the rating prompt, the help pages,
// the music, the coin balance and the player's name.
#pragma once

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

class CtrPanel;
class NewUIHandler;
class OptionsPanel;
class SocialScript;
class musicPlayer;

struct HomeMenuScreen {
    NewUIHandler* ui = nullptr;
    SocialScript* social = nullptr;
    CtrPanel* help = nullptr;
    OptionsPanel* options = nullptr;
    musicPlayer* music = nullptr; // null when the player kept from an earlier visit plays on
    engine::Object* allUiData = nullptr;
    engine::Object* controlPanel = nullptr;
    engine::Object* settingPanel = nullptr;
    engine::Object* helpPanel = nullptr;
    engine::Object* feedbackPanel = nullptr;
};

HomeMenuScreen buildHomeMenu(engine::Scene& scene);
void buildHomeMenuScene(engine::Scene& scene);

} // namespace game

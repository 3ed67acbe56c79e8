// The panels of the home menu that open over it: controls, help pages, settings, the rating prompt and the
// online gate.
#pragma once

namespace engine {
class Button;
class Object;
class Scene;
} // namespace engine

namespace game {

class CtrPanel;
class NewUIHandler;
class OptionsPanel;
class SocialScript;
class openMultiplayer;
class openSettingsButton;

// Each returns the button that closes it, for the screen's Escape.
engine::Button& addControlPanel(engine::Object& canvas, NewUIHandler& ui);
engine::Button& addHelpPanel(engine::Scene& scene, CtrPanel*& help, engine::Object*& panel);
// Fills the settings button's panel and exit button.
engine::Button& addSettingsPanel(engine::Scene& scene, openSettingsButton& settings, OptionsPanel*& options);
engine::Button& addFeedbackPanel(engine::Scene& scene, SocialScript& social);
// Fills the online gate's panel and its close button.
engine::Button& addOnlineGatePanel(engine::Scene& scene, openMultiplayer& gate);

} // namespace game

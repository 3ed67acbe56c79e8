// The panels of the home menu that open over it: controls, help pages, settings and the rating prompt.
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
class openSettingsButton;

// Each returns the button that closes it, for the screen's Escape.
engine::Button& addControlPanel(engine::Object& canvas, NewUIHandler& ui);
engine::Button& addHelpPanel(engine::Scene& scene, CtrPanel*& help, engine::Object*& panel);
// Fills the settings button's panel and exit button.
engine::Button& addSettingsPanel(engine::Scene& scene, openSettingsButton& settings, OptionsPanel*& options);
engine::Button& addFeedbackPanel(engine::Scene& scene, SocialScript& social);

} // namespace game

// The options panel: volumes, fullscreen and rebinding, stored under the panel's own keys and applied at
// once.
#include "engine/audio/audio_device.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/shell/EscapeBack.hpp"
#include "game/shell/OptionsPanel.hpp"
#include "game/shell/gameOptions.hpp"
#include "shell_fixture.hpp"

using namespace shelltest;
using engine::Action;

namespace {

// The options panel is wired by hand, with its sliders, its buttons and an Escape list, over an
// audio device whose group volumes can be read back. Tests that need something stored write it
// before open(), because the panel takes its values from the profile as the scene starts. After
// that they press buttons by object name and compare label, profile and engine state.
struct Options : ShellFixture {
    engine::AudioDevice audio{std::make_unique<engine::NullAudioBackend>()};
    game::OptionsPanel* panel = nullptr;
    engine::Object* panelObject = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* quitButton = nullptr; // the screen's own way back, after the panel's
    int quits = 0;

    Options() {
        audio.provideTo(rt);
        scene(0, "Menu", [this](engine::Scene& s) { build(s); });
    }
    // A derived fixture's members are destroyed before its base, so audio is gone while the
    // runtime still exists. Withdrawing the device here keeps the runtime from holding a pointer
    // to it.
    ~Options() override { rt.provide<engine::AudioDevice>(nullptr); }

    // The "Text" child is what label() later reads; a null parent leaves the button outside the
    // panel.
    engine::Button& plainButton(engine::Scene& s, const std::string& name, engine::Object* parent) {
        engine::Object& o = s.createObject(name, parent);
        engine::Button& b = o.addComponent<engine::Button>();
        s.createObject("Text", &o).addComponent<engine::Text>();
        return b;
    }
    void build(engine::Scene& s) {
        panelObject = &s.createObject("SettingPanel");
        panel = &panelObject->addComponent<game::OptionsPanel>();
        panel->panel = panelObject;
        panel->musicVolume = &s.createObject("musicVolume", panelObject).addComponent<engine::Slider>();
        panel->effectsVolume = &s.createObject("effectsVolume", panelObject).addComponent<engine::Slider>();
        // The listeners copy this pointer, so they stay with the panel of this build and do not go
        // through the fixture's field.
        game::OptionsPanel* p = panel;
        panel->fullscreenButton = &plainButton(s, "toggleFullscreen", panelObject);
        panel->fullscreenButton->onClick.addListener([p] { p->toggleFullscreen(); });
        // The action's number is the index into both button arrays, and its name ends the object's
        // name: Handbrake gives "bindKeyHandbrake", which the tests press.
        for (std::size_t i = 0; i < engine::ActionCount; ++i) {
            const auto a = static_cast<Action>(i);
            const std::string name(engine::actionName(a));
            panel->keyButtons[i] = &plainButton(s, "bindKey" + name, panelObject);
            panel->keyButtons[i]->onClick.addListener([p, a] { p->bindKey(a); });
            panel->padButtons[i] = &plainButton(s, "bindPad" + name, panelObject);
            panel->padButtons[i]->onClick.addListener([p, a] { p->bindPad(a); });
        }
        closeButton = &plainButton(s, "closeSetting", panelObject);
        closeButton->onClick.addListener([p] { p->closeSetting(); });
        quitButton = &plainButton(s, "QuitApplication", nullptr);
        quitButton->onClick.addListener([this] { ++quits; });
        // The order matters: Escape tries closeButton first, so an open panel closes before the
        // screen's own quit gets its turn.
        s.createObject("Back").addComponent<game::EscapeBack>().buttons = {closeButton, quitButton};
    }
    void open() {
        rt.loadSceneImmediately(0);
        frame();
    }
    std::string label(engine::Button* b) const { return b->label()->text; }
    std::size_t at(Action a) const { return static_cast<std::size_t>(a); }
};

} // namespace

TEST_F(Options, VolumesAreStoredAndHeardAtOnce) {
    profile->setFloat("optionMusicVolume", 0.25f);
    open();
    EXPECT_FLOAT_EQ(panel->musicVolume->value(), 0.25f);
    EXPECT_FLOAT_EQ(panel->effectsVolume->value(), 1.0f) << "absent reads as full volume";
    // One change of the slider is enough to write the profile and to set the group's volume; there
    // is no separate apply step.
    panel->effectsVolume->setValue(0.4f);
    EXPECT_FLOAT_EQ(profile->getFloat("optionEffectsVolume"), 0.4f);
    EXPECT_FLOAT_EQ(audio.groupVolume(engine::SoundGroup::Effects), 0.4f);
    panel->musicVolume->setValue(0.0f);
    EXPECT_FLOAT_EQ(audio.groupVolume(engine::SoundGroup::Music), 0.0f);
}

TEST_F(Options, FullscreenFollowsTheWindowAndIsStored) {
    open();
    EXPECT_EQ(label(panel->fullscreenButton), "FULLSCREEN: OFF");
    press("toggleFullscreen");
    EXPECT_TRUE(displays.fullscreen());
    EXPECT_EQ(profile->getInt("optionFullscreen"), 1);
    EXPECT_EQ(label(panel->fullscreenButton), "FULLSCREEN: ON");
    // The window changes without the panel, so the profile still holds 1. A toggle working from
    // that stored value would switch fullscreen off; starting from the window, it goes from off to
    // on.
    displays.setFullscreen(false); // F11 in the window
    press("toggleFullscreen");
    EXPECT_TRUE(displays.fullscreen()) << "the toggle starts from the window as it is";
}

TEST_F(Options, ABindingButtonTakesTheNextKeyOrPadButton) {
    open();
    EXPECT_EQ(label(panel->keyButtons[at(Action::Handbrake)]), "Space");
    EXPECT_EQ(label(panel->keyButtons[at(Action::SteerLeft)]), "Left / A");
    EXPECT_EQ(label(panel->padButtons[at(Action::Handbrake)]), "A");
    // Binding takes two steps: the press makes the button wait, as its label says, and the next
    // key completes it. B then replaces Space instead of joining it.
    press("bindKeyHandbrake");
    EXPECT_EQ(label(panel->keyButtons[at(Action::Handbrake)]), "press a key...");
    tapKey(SDL_SCANCODE_B);
    EXPECT_EQ(label(panel->keyButtons[at(Action::Handbrake)]), "B");
    EXPECT_TRUE(input.bindings().boundTo(Action::Handbrake, engine::Key::B)) << "applied at once";
    EXPECT_EQ(profile->getString("optionKeyBindings"), engine::formatKeyBindings(input.bindings()));

    press("bindPadThrottle");
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    // The right shoulder belongs to TiltRight until now. A pad button serves one action at a time,
    // so giving it to Throttle leaves TiltRight with "none".
    e.cbutton.button = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    input.handleEvent(e);
    frame();
    EXPECT_EQ(label(panel->padButtons[at(Action::Throttle)]), "RB");
    EXPECT_EQ(label(panel->padButtons[at(Action::TiltRight)]), "none") << "taken from where it was";
    EXPECT_TRUE(input.bindings().boundTo(Action::Throttle, engine::PadButton::RightShoulder));
}

// Three Escapes do three different things: the first ends the waiting, the second closes the
// panel, the third quits. A key press used up by the waiting must not reach the Escape list as
// well, or the panel would close on the first.
TEST_F(Options, EscapeGivesUpWaitingWithoutClosingThePanel) {
    open();
    press("bindKeyBrake");
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(label(panel->keyButtons[at(Action::Brake)]), "Down / S") << "nothing bound";
    EXPECT_TRUE(panelObject->activeSelf());
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(panelObject->activeSelf()) << "the next Escape closes the panel";
    EXPECT_EQ(quits, 0);
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(quits, 1) << "and the one after that is the screen's own way back";
}

TEST_F(Options, StoredOptionsComeBackAndBrokenBindingsFallBackToTheDefaults) {
    game::GameOptions o;
    o.musicVolume = 0.5f;
    o.fullscreen = true;
    o.bindings.bindKey(Action::Throttle, engine::Key::I);
    game::storeOptions(*profile, o);
    game::GameOptions read = game::readOptions(profile.get());
    EXPECT_FLOAT_EQ(read.musicVolume, 0.5f);
    EXPECT_EQ(read.fullscreen, std::optional<bool>(true));
    EXPECT_EQ(read.bindings, o.bindings);

    // "Up" is a good name and "Nope" is not, and one bad name discards the whole string: the
    // result equals the defaults, with no half-read bindings.
    profile->setString("optionKeyBindings", "Throttle:Up+Nope");
    // The log is an optional argument, passed here because the fallback has to leave exactly one
    // line that quotes the bad text.
    read = game::readOptions(profile.get(), &rt.log());
    EXPECT_EQ(read.bindings, engine::InputBindings::defaults());
    EXPECT_EQ(
        lines("options: the stored bindings cannot be read (\"Throttle:Up+Nope\" names no key or button); "
              "using the defaults"),
        1u);
    // The optional keeps "never chosen" apart from a stored "off", which a plain bool could not.
    // The temporary profile lives until the end of the full expression, long enough for the read.
    EXPECT_FALSE(game::readOptions(engine::Profile::inMemory().get()).fullscreen.has_value())
        << "never chosen: the window stays as the command line opened it";
}

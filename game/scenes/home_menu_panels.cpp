// The home menu's panels: the three control schemes, the help pages, the options, the rating prompt, the
// online gate.
#include "game/scenes/home_menu_panels.hpp"

#include <array>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/profile.hpp"
#include "game/garage/openMultiplayer.hpp"
#include "game/input/NewUIHandler.hpp"
#include "game/scenes/menu_screen.hpp"
#include "game/shared/control_scheme.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shell/CtrPanel.hpp"
#include "game/shell/OptionsPanel.hpp"
#include "game/shell/SocialScript.hpp"
#include "game/shell/openSettingsButton.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

// One scheme: its name and what it does above the button that selects it.
engine::Button& schemeOption(engine::Object& panel, float x, const char* title, const char* what,
                             const char* operation, bool selected) {
    // The box takes the operation's name plus "Option", for example "SelectArrowControlOption",
    // while the button inside it keeps the bare operation name, so the two objects can be told
    // apart by name.
    engine::Panel& box = engine::makePanel(panel, rectAt(AnchorPreset::Center, {x, -10}, {300, 300}),
                                           menu::card, std::string(operation) + "Option");
    box.cornerRadius = 14.0f;
    menu::heading(box.object(), title, {0, -20}, 28, menu::gold, "Title");
    engine::Text& t = menu::line(box.object(), what, {0, 30}, {270, 120}, 20, "What");
    t.wrap = true;
    // The button is made with an empty click handler. The caller attaches a listener afterwards,
    // or leaves it without one, as it does for the manual tilt scheme.
    engine::Button& b = menu::button(box.object(), AnchorPreset::Bottom, {0, 24}, {220, 64},
                                     selected ? "Selected" : "Select", operation, {});
    // The colour follows the same flag as the caption, so "Selected" and its colour must be
    // changed together.
    b.label()->color = selected ? NewUIHandler::selectedColour : NewUIHandler::selectColour;
    return b;
}

// Both members are bare pointers, so they must point at text that lives as long as the table, as
// string literals do.
struct HelpPage {
    const char* title; // the page object's name, which the panel shows as its title
    const char* text;
};

// The order here is the order of the page objects, and the first entry is the page that starts
// visible. The count in the type must match the entries: one too few leaves null pointers in the
// last page, one too many does not compile.
constexpr std::array<HelpPage, 5> kHelpPages = {{
    {"DRIVING", "Steer with the arrow buttons or by tilting. On a keyboard: arrows or WASD, Space for the "
                "handbrake; a gamepad's stick and triggers work too. The settings rebind every key."},
    {"QUICK RACE", "One lap against three computer cars on one of three tracks. The entry fee is 1000 coins; "
                   "the first three places win 5000, 2500 and 1666."},
    {"CAREER", "Ten timed checkpoint levels, opened one after another or by owning certain cars. Every "
               "passed level pays its coins."},
    {"PLAY WITH FRIENDS",
     "Create a private room and share its six-digit id, or join a friend's room. Computer "
     "cars fill the empty places."},
    {"COINS AND CARS", "Win coins in races and levels, and spend them on faster cars in the garage."},
}};

// Indexed by the numeric value of engine::Action in addSettingsPanel, so the order must follow
// that enum. If ActionCount grows, the new slot is null until a label is added here.
constexpr std::array<const char*, engine::ActionCount> kActionLabels = {
    "Steer left", "Steer right", "Throttle", "Brake", "Handbrake", "Tilt left", "Tilt right"};

// Label and slider share y, which keeps them on one row. The slider starts at 1.0, a starting
// value that takes no account of any stored volume; the caller hands the returned slider to
// OptionsPanel.
engine::Slider& volumeRow(engine::Object& card, float y, const char* label, const char* name) {
    engine::makeText(card, rectAt(AnchorPreset::Center, {-450, y}, {200, 44}), label, 24, menu::white,
                     engine::TextAnchor::MiddleLeft, std::string(name) + "Label");
    engine::Slider& s =
        engine::makeSlider(card, rectAt(AnchorPreset::Center, {-250, y}, {220, 28}), 1.0f, name);
    s.navigable = true;
    s.showHandle = true;
    return s;
}

} // namespace

// Builds the panel as a group on the menu's own canvas, where the other panels here get an overlay
// of their own, and hands its buttons to ui.
engine::Button& addControlPanel(engine::Object& canvas, NewUIHandler& ui) {
    engine::Object& panel = engine::makeGroup(canvas, engine::stretch(), "ControlPanel").object();
    menu::heading(panel, "CONTROLS", {0, -60}, 52, menu::gold);
    // Read once while building. The three comparisons below test one value against different
    // schemes, so no two options can start as "Selected".
    const ControlScheme now = controlScheme(canvas.runtime().service<engine::Profile>());
    // The listeners copy this address, so ui must live at least as long as the buttons.
    NewUIHandler* h = &ui;
    // The labels start as the stored scheme has it; the options relabel them when pressed.
    ui.ArrowControlButton = &schemeOption(panel, -340, "ARROW BUTTONS",
                                          "Steer and brake with buttons on screen; "
                                          "the car accelerates by itself.",
                                          "SelectArrowControl", now == ControlScheme::Arrows);
    ui.ArrowControlButton->onClick.addListener([h] { h->SelectArrowControl(); });
    ui.GyroAutoButton =
        &schemeOption(panel, 0, "TILT (AUTO)", "Tilt to steer; the car accelerates by itself.",
                      "SelectGyroAutoControl", now == ControlScheme::TiltAuto);
    ui.GyroAutoButton->onClick.addListener([h] { h->SelectGyroAutoControl(); });
    // This option can still start as "Selected" when the stored scheme is TiltManual, although it
    // cannot be pressed here.
    ui.GyroManualButton = &schemeOption(panel, 340, "TILT (MANUAL)",
                                        "Tilt to steer, with pedals on screen. "
                                        "Choose it in a race's controls panel.",
                                        "GyroManualButton", now == ControlScheme::TiltManual);
    ui.GyroManualButton->interactable = false; // the menu offers no way to choose it
    engine::Button& close = menu::button(panel, AnchorPreset::Bottom, {0, 50}, {300, 72}, "BACK",
                                         "CloseControlPanel", [h] { h->CloseControlPanel(); });
    ui.ControlPanel = &panel;
    // Hidden last, once the children exist and ui.ControlPanel points at the panel, which is how
    // the handler can reach it later.
    panel.setActive(false);
    return close;
}

// The two reference parameters are outputs: they are written at the end and whatever they held
// before is ignored.
engine::Button& addHelpPanel(engine::Scene& scene, CtrPanel*& help, engine::Object*& panel) {
    engine::Panel& card = menu::overlay(scene, "HelpPanel", {860, 520});
    // The next statement looks for the Canvas on this card's direct parent and uses it unchecked,
    // so the card must stay an immediate child of the overlay's canvas object.
    engine::Object& c = card.object();
    // Left and Right turn the pages, so the focus moves only up and down here.
    c.parent()->getComponent<engine::Canvas>()->leftRightNavigation = false;
    CtrPanel& pages = c.addComponent<CtrPanel>();
    menu::heading(c, kHelpPages[0].title, {0, -30}, 40, menu::gold, "Title"); // the panel's title text
    // The holder contains nothing but pages, so a child's position in it equals its index in
    // kHelpPages. The title and the arrows are children of the card instead; putting them in here
    // would mix them with the pages.
    engine::Object& holder = engine::makeGroup(c, engine::stretch(), "Pages").object();
    for (std::size_t i = 0; i < kHelpPages.size(); ++i) {
        engine::Object& page = engine::makeGroup(holder, engine::stretch(), kHelpPages[i].title).object();
        engine::Text& t = menu::line(page, kHelpPages[i].text, {0, 10}, {600, 260}, 26, "Text");
        t.wrap = true;
        // Just page 0 starts active, in step with the heading, which was given page 0's title
        // above.
        page.setActive(i == 0);
    }
    pages.panelTransform = &holder;
    CtrPanel* p = &pages;
    pages.arrowBack = &menu::button(c, AnchorPreset::Left, {30, 0}, {90, 90}, "<", "Click_Prev", [p] {
                           p->Click_Prev();
                       }).object();
    pages.arrowNext = &menu::button(c, AnchorPreset::Right, {-30, 0}, {90, 90}, ">", "Click_Next", [p] {
                           p->Click_Next();
                       }).object();
    // Closing hides the overlay's root and not just the card. The caller gets the same object
    // through panel, so opening and closing act on one object.
    engine::Object* root = &menu::rootOf(c);
    engine::Button& close = menu::button(c, AnchorPreset::Bottom, {0, 36}, {260, 68}, "CLOSE", "CloseHelp",
                                         [root] { root->setActive(false); });
    help = &pages;
    panel = root;
    return close;
}

// The controls are split between two owners: OptionsPanel gets the sliders, toggles and binding
// buttons, while the settings button gets the quit button. Both are told the panel's root.
engine::Button& addSettingsPanel(engine::Scene& scene, openSettingsButton& settings, OptionsPanel*& options) {
    engine::Panel& card = menu::overlay(scene, "SettingPanel", {1200, 640});
    engine::Object& c = card.object();
    OptionsPanel& o = c.addComponent<OptionsPanel>();
    OptionsPanel* op = &o;
    menu::heading(c, "SETTINGS", {-300, -30}, 44, menu::gold);

    o.musicVolume = &volumeRow(c, 170, "MUSIC", "musicVolume");
    o.effectsVolume = &volumeRow(c, 100, "EFFECTS", "effectsVolume");
    o.fullscreenButton = &menu::button(c, AnchorPreset::Center, {-350, 20}, {400, 64}, "FULLSCREEN",
                                       "toggleFullscreen", [op] { op->toggleFullscreen(); });
    o.interstitialsButton = &menu::button(c, AnchorPreset::Center, {-350, -60}, {400, 64}, "ADS AFTER RACES",
                                          "toggleInterstitials", [op] { op->toggleInterstitials(); });
    // Nothing keeps a pointer to this button, unlike the two toggles above, which OptionsPanel can
    // reach after they are built.
    menu::button(c, AnchorPreset::Center, {-350, -140}, {400, 64}, "RESET BINDINGS", "resetBindings",
                 [op] { op->resetBindings(); });
    openSettingsButton* sb = &settings;
    settings.exitButton =
        &menu::button(c, AnchorPreset::Center, {-350, -220}, {400, 64}, "QUIT GAME", "quitGame", [sb] {
             sb->quitGame();
         }).object();

    // The headers and the rows below share these three column positions, so a column moves as a
    // whole when its value changes.
    const float x0 = 120.0f, x1 = 320.0f, x2 = 500.0f;
    engine::makeText(c, rectAt(AnchorPreset::Center, {x0, 250}, {180, 40}), "ACTION", 20, menu::dim,
                     engine::TextAnchor::MiddleLeft, "ActionHeader");
    engine::makeText(c, rectAt(AnchorPreset::Center, {x1, 250}, {190, 40}), "KEYBOARD", 20, menu::dim,
                     engine::TextAnchor::MiddleCenter, "KeyHeader");
    engine::makeText(c, rectAt(AnchorPreset::Center, {x2, 250}, {170, 40}), "GAMEPAD", 20, menu::dim,
                     engine::TextAnchor::MiddleCenter, "PadHeader");
    // The index is cast straight to engine::Action, which relies on the enum running from zero
    // without gaps.
    for (std::size_t i = 0; i < engine::ActionCount; ++i) {
        const auto action = static_cast<engine::Action>(i);
        const std::string name(engine::actionName(action));
        // Rows go down in steps of 56 from 200, so index 2 lies at 88 and index 6 at -136. The
        // buttons are 48 high, which leaves 8 between rows.
        const float y = 200.0f - 56.0f * static_cast<float>(i);
        engine::makeText(c, rectAt(AnchorPreset::Center, {x0, y}, {180, 44}), kActionLabels[i], 22,
                         menu::white, engine::TextAnchor::MiddleLeft, name + "Label");
        // The caption is empty here, and the button is stored under the action's index so that
        // OptionsPanel can find it. The action is captured by value because the loop's variable is
        // gone by the time of a click.
        o.keyButtons[i] = &menu::button(c, AnchorPreset::Center, {x1, y}, {190, 48}, "", "bindKey" + name,
                                        [op, action] { op->bindKey(action); });
        o.padButtons[i] = &menu::button(c, AnchorPreset::Center, {x2, y}, {170, 48}, "", "bindPad" + name,
                                        [op, action] { op->bindPad(action); });
    }
    engine::Button& close = menu::button(c, AnchorPreset::Bottom, {0, 30}, {300, 64}, "CLOSE", "closeSetting",
                                         [op] { op->closeSetting(); });
    settings.settingPanel = &menu::rootOf(c);
    // The opener and the closer must hold the same root, otherwise closing would leave part of the
    // overlay showing.
    o.panel = settings.settingPanel;
    options = &o;
    return close;
}

engine::Button& addFeedbackPanel(engine::Scene& scene, SocialScript& social) {
    engine::Panel& card = menu::overlay(scene, "FeedbackPanel", {700, 360}, 30);
    engine::Object& c = card.object();
    menu::heading(c, "ENJOYING KESTRUNE?", {0, -40}, 40, menu::gold);
    menu::line(c, "Rate the game and tell us what you think.", {0, 30}, {600, 60}, 26, "Message");
    SocialScript* s = &social;
    menu::button(c, AnchorPreset::Bottom, {-150, 40}, {260, 72}, "RATE US", "RateUs", [s] { s->RateUs(); });
    // This button is the one returned, so Escape counts as "NOT NOW" and never as rating.
    engine::Button& close = menu::button(c, AnchorPreset::Bottom, {150, 40}, {260, 72}, "NOT NOW",
                                         "CloseFeedbackPanel", [s] { s->CloseFeedbackPanel(); });
    engine::Object& root = menu::rootOf(c);
    social.feedbackPanel = &root;
    // Shown until the player rates or closes it once; the prompt hides itself from then on.
    const engine::Profile* profile = scene.runtime().service<engine::Profile>();
    // Either key at 1 is enough: OpenRated 0 with ClosedFeedbackPanel 1 keeps the prompt hidden.
    // Without a profile the result is false, so the prompt appears on each visit.
    const bool answered =
        profile && (profile->getInt(keys::OpenRated) == 1 || profile->getInt(keys::ClosedFeedbackPanel) == 1);
    root.setActive(!answered);
    return close;
}

// Leaves the panel's active state as menu::overlay set it, whereas the rating prompt decides its
// own.
engine::Button& addOnlineGatePanel(engine::Scene& scene, openMultiplayer& gate) {
    engine::Panel& card = menu::overlay(scene, "notEnoughPanel", {700, 340}, 25);
    engine::Object& c = card.object();
    menu::heading(c, "NOT YET", {0, -40}, 40, menu::gold);
    menu::line(c, "Online races open once you have enough points. Race and win to earn them.", {0, 25},
               {620, 90}, 24, "Message")
        .wrap = true;
    openMultiplayer* g = &gate;
    engine::Button& close = menu::button(c, AnchorPreset::Bottom, {0, 40}, {260, 72}, "OK", "closePanel",
                                         [g] { g->closePanel(); });
    // The gate needs the root to hide the whole overlay. The click handler holds the gate's
    // address, so the gate must outlive this button.
    gate.notEnoughPanel = &menu::rootOf(c);
    gate.closeButton = &close.object();
    return close;
}

} // namespace game

// Scene 3 "HomeMenu": the menu's buttons, each bound to the operation it is named after.
#include "game/scenes/home_menu.hpp"

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/sound_bank.hpp"
#include "engine/audio/synth.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "game/garage/openMultiplayer.hpp"
#include "game/input/NewUIHandler.hpp"
#include "game/online/checkCustomOrMulti.hpp"
#include "game/scenes/coin_display.hpp"
#include "game/scenes/home_menu_panels.hpp"
#include "game/scenes/menu_screen.hpp"
#include "game/scenes/online_notices.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shell/AllScreenLoaders.hpp"
#include "game/shell/CtrPanel.hpp"
#include "game/shell/EscapeBack.hpp"
#include "game/shell/OptionsPanel.hpp"
#include "game/shell/PlayerNameField.hpp"
#include "game/shell/SceneChanger.hpp"
#include "game/shell/SocialScript.hpp"
#include "game/shell/musicPlayer.hpp"
#include "game/shell/openSettingsButton.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

// The song free drive plays; the menu opens with the first.
constexpr int kTownSong = 1;

musicPlayer* addMusic(engine::Scene& scene) {
    engine::Object& o = scene.createObject("MusicPlayer");
    // First, so that a second player switches its object off before its sound could start.
    musicPlayer& player = o.addComponent<musicPlayer>();
    if (o.isDestroyed()) return nullptr;
    engine::SoundBank* bank = scene.runtime().service<engine::SoundBank>();
    for (int i = 0; bank && i < engine::SoundBank::musicCount(); ++i) {
        player.audioClips.push_back(bank->music(i));
        player.songNames.emplace_back(engine::synth::musicLoopName(i));
    }
    player.Index = kTownSong;
    auto& source =
        o.addComponent<engine::AudioSource>(player.audioClips.empty() ? nullptr : player.audioClips[0]);
    source.setGroup(engine::SoundGroup::Music);
    source.setVolume(0.6f);
    player.audioSource = &source;
    return &player;
}

void addTopBar(engine::Object& canvas) {
    menu::heading(canvas, "KESTRUNE", {-420, -24}, 56, menu::gold, "Title");

    addCoinDisplay(canvas, rectAt(AnchorPreset::TopRight, {-20, -24}, {240, 64}));

    engine::makeText(canvas, rectAt(AnchorPreset::TopRight, {-590, -24}, {150, 64}), "YOUR NAME", 22,
                     menu::dim, engine::TextAnchor::MiddleRight, "NameLabel");
    engine::InputField& name = engine::makeInputField(
        canvas, rectAt(AnchorPreset::TopRight, {-280, -24}, {300, 64}), "your name", 26, "playerName");
    name.object().addComponent<PlayerNameField>();
}

} // namespace

HomeMenuScreen buildHomeMenu(engine::Scene& scene) {
    HomeMenuScreen s;
    engine::Runtime& rt = scene.runtime();
    rt.time().timeScale = 1.0f;

    engine::Object& logic = scene.createObject("HomeMenu");
    SceneChanger* changer = &logic.addComponent<SceneChanger>();
    AllScreenLoaders* loaders = &logic.addComponent<AllScreenLoaders>();
    checkCustomOrMulti* modes = &logic.addComponent<checkCustomOrMulti>();
    SocialScript* social = &logic.addComponent<SocialScript>();
    openSettingsButton* settings = &logic.addComponent<openSettingsButton>();
    s.social = social;
    s.music = addMusic(scene);

    engine::Canvas& canvas = menu::screen(scene, "Canvas");
    engine::Object& root = canvas.object();
    NewUIHandler& ui = root.addComponent<NewUIHandler>();
    s.ui = &ui;
    engine::Object& all = engine::makeGroup(root, engine::stretch(), "AllUiData").object();
    ui.AllUiData = &all;
    s.allUiData = &all;

    // The modes: each stores its game mode, then opens its first screen.
    const glm::vec2 mode{420, 86};
    ui.QuickRace = &menu::button(all, AnchorPreset::Center, {-230, 120}, mode, "QUICK RACE", "QuickRace",
                                 [modes, loaders] {
                                     modes->check(static_cast<std::int32_t>(GameMode::QuickRace));
                                     loaders->gotoHome(SceneId::SinglePlayerCar);
                                 })
                        .object();
    ui.CareerMode =
        &menu::button(all, AnchorPreset::Center, {230, 120}, mode, "CAREER", "CareerMode", [modes, loaders] {
             modes->check(static_cast<std::int32_t>(GameMode::Career));
             loaders->changeScene();
         }).object();
    // Online play sits behind the points gate: the button shows its panel while it is shut.
    openMultiplayer* gate = &logic.addComponent<openMultiplayer>();
    ui.PlaywithFriendsMode =
        &menu::button(all, AnchorPreset::Center, {-230, 10}, mode, "PLAY WITH FRIENDS", "PlaywithFriendsMode",
                      [gate, modes, loaders] {
                          gate->OpenMultiplayer();
                          if (!gate->isOpen()) return;
                          modes->check(static_cast<std::int32_t>(GameMode::OnlinePrivate));
                          modes->gameconnectagain();
                          loaders->gotoHome(SceneId::PlayWithFriends);
                      })
             .object();
    // Over the online button until the gate opens; a plain panel on top takes the pointer from it.
    engine::Panel& overlap = engine::makePanel(all, rectAt(AnchorPreset::Center, {-230, 10}, mode),
                                               {0.05f, 0.06f, 0.09f, 0.85f}, "overLapPanel");
    overlap.cornerRadius = engine::uiStyle::cornerRadius;
    engine::makeText(overlap.object(), engine::stretch(), "LOCKED", 26, menu::dim,
                     engine::TextAnchor::MiddleCenter, "Text");
    gate->overLapPanel = &overlap.object();
    menu::button(all, AnchorPreset::Center, {230, 10}, mode, "FREE DRIVE", "FreeDrive", [modes, loaders] {
        modes->check(static_cast<std::int32_t>(GameMode::QuickRace));
        loaders->gotoHome(SceneId::LowPolyCity);
    });
    menu::button(all, AnchorPreset::Center, {0, -100}, {420, 76}, "GARAGE", "Garage",
                 [loaders] { loaders->gotoHome(SceneId::Garage); });
    // After the modes, so that the keyboard's first stop is the quick race.
    addTopBar(all);

    // The panels that open over the menu, each with the button that closes it.
    engine::Button& closeControls = addControlPanel(root, ui);
    s.controlPanel = ui.ControlPanel;
    engine::Button& closeHelp = addHelpPanel(scene, s.help, s.helpPanel);
    engine::Button& closeSettings = addSettingsPanel(scene, *settings, s.options);
    s.settingPanel = settings->settingPanel;
    engine::Button& closeFeedback = addFeedbackPanel(scene, *social);
    engine::Button& closeGate = addOnlineGatePanel(scene, *gate);
    s.feedbackPanel = social->feedbackPanel;

    // The icons along the bottom.
    const glm::vec2 icon{146, 64};
    float x = -535.0f;
    auto iconButton = [&](const char* label, const char* operation, std::function<void()> onClick) {
        engine::Button& b =
            menu::button(all, AnchorPreset::Bottom, {x, 44}, icon, label, operation, std::move(onClick));
        b.label()->fontSize = 18; // eight along the bottom edge, each label on one line
        x += 153.0f;
        return &b.object();
    };
    NewUIHandler* h = &ui;
    iconButton("CONTROLS", "OpenControlPanel", [h] { h->OpenControlPanel(); });
    ui.SettingsIcon = iconButton("SETTINGS", "onClickSetting", [settings] { settings->onClickSetting(); });
    engine::Object* help = s.helpPanel;
    iconButton("HELP", "OpenHelp", [help] { help->setActive(true); });
    ui.FaceBookIcon = iconButton("FACEBOOK", "OpenFaceBook", [social] { social->OpenFaceBook(); });
    ui.YoutubeIcon = iconButton("YOUTUBE", "OpenYoutube", [social] { social->OpenYoutube(); });
    ui.RateusIcon = iconButton("RATE US", "RateUs", [social] { social->RateUs(); });
    ui.MoreGamesIcon =
        iconButton("MORE GAMES", "OpenDeveloperPage", [social] { social->OpenDeveloperPage(); });
    engine::Object* quit = ui.ExitIcon =
        iconButton("EXIT", "QuitApplication", [changer] { changer->QuitApplication(); });

    // The notices of the last online game, over everything else.
    const OnlineNotices notices = addOnlineNotices(scene, true);

    // Escape closes the innermost open panel; on the menu itself it leaves the game, as a phone's back does.
    EscapeBack& back = logic.addComponent<EscapeBack>();
    back.buttons = {notices.closeConnectionProblem, notices.closePlayersLeft, &closeGate, &closeFeedback, &closeHelp,
                    &closeSettings, &closeControls, quit->getComponent<engine::Button>()};
    return s;
}

void buildHomeMenuScene(engine::Scene& scene) {
    buildHomeMenu(scene);
}

} // namespace game

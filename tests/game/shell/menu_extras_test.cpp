// Menu extras: the rating prompt across runs, the links, the paged help panel and the one music player.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/audio/audio_source.hpp"
#include "engine/ui/text.hpp"
#include "engine/web/browser.hpp"
#include "game/scenes/home_menu.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/shell/CtrPanel.hpp"
#include "game/shell/SocialScript.hpp"
#include "game/shell/musicPlayer.hpp"
#include "shell_fixture.hpp"

using namespace shelltest;
using game::SceneId;

namespace {

// The home menu comes from the game's own builder, which returns the handles kept in menu; the
// town and the car selection are empty scenes to travel to. The browser is provided before a scene
// loads, and opened links are checked through the lines they leave in the log.
struct HomeMenu : ShellFixture {
    engine::Browser browser{rt.log(), true};
    game::HomeMenuScreen menu;
    HomeMenu() {
        rt.provide<engine::Browser>(&browser);
        scene(game::sceneIndex(SceneId::HomeMenu), "HomeMenu",
              [this](engine::Scene& s) { menu = game::buildHomeMenu(s); });
        scene(game::sceneIndex(SceneId::LowPolyCity), "LowPolyCity");
        scene(game::sceneIndex(SceneId::SinglePlayerCar), "SinglePlayerCar");
    }
    // Loading runs the builder again and overwrites menu, so a handle needed from an earlier visit
    // has to be copied first. The frame after it lets the new scene's components start.
    void openHome() {
        rt.loadSceneImmediately(game::sceneIndex(SceneId::HomeMenu));
        frame();
    }
};

} // namespace

TEST_F(HomeMenu, TheRatingPromptNeverShowsAgainOnceRatedOrClosed) {
    // The process id keeps two test runs at the same time from sharing, or deleting, one another's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("kestrune-prompt-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Both answers get a database file of their own; with a shared one the second pass would start
    // already answered, and the "new player" check would fail.
    for (const char* answer : {"RateUs", "CloseFeedbackPanel"}) {
        const std::string path = (dir / (std::string(answer) + ".db")).string();
        {
            auto stored = engine::Profile::open(path, rt.log());
            // The file's profile takes the place of the fixture's one, before the menu loads and
            // looks for its stored answer.
            rt.provide<engine::Profile>(stored.get());
            openHome();
            ASSERT_TRUE(menu.feedbackPanel->activeSelf()) << "a new player is asked";
            press(answer);
            frame();
            EXPECT_FALSE(menu.feedbackPanel->activeSelf());
            // The scenes go while stored is still alive, as it is destroyed at the closing brace.
            // That also ends this use of the file before the second run opens it.
            rt.unloadScenes();
        }
        // The next run of the game, with the same profile file.
        auto again = engine::Profile::open(path, rt.log());
        rt.provide<engine::Profile>(again.get());
        openHome();
        EXPECT_FALSE(menu.feedbackPanel->activeSelf()) << answer;
        menu.feedbackPanel->setActive(true); // even if the scene showed it again, the rule hides it
        frame();
        EXPECT_FALSE(menu.feedbackPanel->activeSelf()) << answer;
        rt.unloadScenes();
    }
    // The last profile provided died with the loop, so the runtime is handed the fixture's one
    // again rather than left with a dangling pointer.
    rt.provide<engine::Profile>(profile.get());
    std::filesystem::remove_all(dir);
}

TEST_F(HomeMenu, LinksOpenTheirPagesFromTheSettings) {
    settings.set("facebookPage", "https://example.org/social");
    settings.set("youtubePage", "https://example.org/videos?q=kestrune");
    settings.set("developerPage", "https://example.org/dev");
    settings.set("storePage", "https://example.org/store");
    openHome();
    press("CloseFeedbackPanel");
    frame();
    for (const char* link : {"OpenFaceBook", "OpenYoutube", "OpenDeveloperPage", "RateUs"}) press(link);
    for (const char* page :
         {"link: https://example.org/social", "link: https://example.org/videos?q=kestrune",
          "link: https://example.org/dev", "link: https://example.org/store"})
        EXPECT_EQ(lines(page), 1u) << page;
    // Pressing RateUs does two things: it opens the store page and records the rating that keeps
    // the prompt away.
    EXPECT_EQ(profile->getInt("OpenRated"), 1);
    // The address is emptied after the menu was built, which shows that it is looked up at the
    // press and not remembered from the load. An empty address is logged with its setting's name
    // instead of being opened.
    settings.set("facebookPage", "");
    press("OpenFaceBook");
    EXPECT_EQ(lines("link: no address is set for \"facebookPage\""), 1u);
}

TEST_F(HomeMenu, OneMusicPlayerHowEverOftenTheMenuLoads) {
    openHome();
    ASSERT_NE(menu.music, nullptr);
    // The pointer is copied because the second visit replaces menu, and with it menu.music.
    game::musicPlayer* first = menu.music;
    rt.loadScene(game::sceneIndex(SceneId::SinglePlayerCar));
    frame();
    openHome();
    frames(2);
    EXPECT_EQ(menu.music, nullptr) << "the player kept from the first visit plays on";
    // The search through the active scene also finds the kept player. Exactly one result, equal to
    // first, means that the second visit left no duplicate behind.
    const auto players = rt.activeScene()->findObjectsOfType<game::musicPlayer>(true);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0], first);
    std::size_t playing = 0;
    for (engine::AudioSource* s : rt.activeScene()->findObjectsOfType<engine::AudioSource>())
        if (s->isPlaying()) ++playing;
    EXPECT_EQ(playing, 1u) << "one song at a time";
}

TEST_F(HomeMenu, TheSongRestartsWhenItStopsAndTheTownPlaysItsOwn) {
    openHome();
    game::musicPlayer* player = menu.music;
    ASSERT_NE(player, nullptr);
    engine::AudioSource* source = player->audioSource;
    ASSERT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), player->audioClips[0]);
    // Stopping the source stands in for a song that has run out; the player notices on its next
    // frame and starts it again.
    source->stop();
    frame();
    EXPECT_TRUE(source->isPlaying()) << "a song that ends starts again on the next frame";
    rt.loadScene(game::sceneIndex(SceneId::LowPolyCity));
    frames(2);
    // The expected clip is taken from the player's own Index after the switch, so the test holds
    // the source and Index together without fixing which song the town has.
    EXPECT_EQ(source->clip(), player->audioClips[static_cast<std::size_t>(player->Index)]);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->group(), engine::SoundGroup::Music);
}

namespace {

// A paged panel with `pages` pages under a "Pages" holder, its title text first.
struct Pages : ShellFixture {
    game::CtrPanel* panel = nullptr;
    engine::Text* title = nullptr;
    engine::Object* back = nullptr;
    engine::Object* next = nullptr;
    // The builder reads this while the scene loads, so open() has to set it before the load.
    int pageCount = 0;
    Pages() {
        scene(0, "Help", [this](engine::Scene& s) {
            engine::Object& root = s.createObject("Help");
            panel = &root.addComponent<game::CtrPanel>();
            title = &s.createObject("Title", &root).addComponent<engine::Text>();
            engine::Object& holder = s.createObject("Pages", &root);
            // Indices count from 0 and names from 1: with three pages, index 2 is "Page 3", the
            // text the title then shows. The first page alone starts active.
            for (int i = 0; i < pageCount; ++i)
                s.createObject("Page " + std::to_string(i + 1), &holder).setActive(i == 0);
            back = &s.createObject("Click_Prev", &root);
            next = &s.createObject("Click_Next", &root);
            panel->panelTransform = &holder;
            panel->arrowBack = back;
            panel->arrowNext = next;
        });
    }
    void open(int pages) {
        pageCount = pages;
        rt.loadSceneImmediately(0);
        frame();
    }
    // The index goes straight into panels, so page must be from 0 to one below the page count;
    // after open(0) there is nothing it may be asked for.
    bool shown(int page) const { return panel->panels[static_cast<std::size_t>(page)]->activeSelf(); }
};

} // namespace

// A single page is first and last at once, and the last page's rule wins: back is shown and next
// hidden. Both clicks still leave page at 0.
TEST_F(Pages, OnePageShowsBackHidesNextAndBackDoesNothing) {
    open(1);
    EXPECT_TRUE(back->activeSelf());
    EXPECT_FALSE(next->activeSelf());
    EXPECT_EQ(title->text, "Page 1");
    panel->Click_Prev();
    panel->Click_Next();
    EXPECT_EQ(panel->page, 0);
    EXPECT_TRUE(shown(0));
}

TEST_F(Pages, TurningToTheLastPageAndBack) {
    open(3);
    EXPECT_FALSE(back->activeSelf()) << "no way back from the first page";
    EXPECT_TRUE(next->activeSelf());
    panel->Click_Next();
    panel->Click_Next();
    EXPECT_EQ(title->text, "Page 3");
    EXPECT_TRUE(back->activeSelf()) << "on the last page";
    EXPECT_FALSE(next->activeSelf());
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(1));
    // Index 2 is the last of three, so another turn forward is refused and page stays at 2 instead
    // of wrapping round to 0.
    panel->Click_Next();
    EXPECT_EQ(panel->page, 2);
    tapKey(SDL_SCANCODE_LEFT);
    EXPECT_EQ(panel->page, 1) << "the left arrow key turns back";
    EXPECT_EQ(title->text, "Page 2");
    EXPECT_TRUE(back->activeSelf());
    EXPECT_TRUE(next->activeSelf());
    tapKey(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(panel->page, 2);
}

// With an empty holder both arrows stay hidden, and neither the clicks nor the arrow key may move
// page off 0 or reach into the empty panels.
TEST_F(Pages, APanelWithoutPagesIsMadeWithoutFailing) {
    open(0);
    EXPECT_TRUE(panel->isReady);
    EXPECT_TRUE(panel->panels.empty());
    EXPECT_FALSE(back->activeSelf());
    EXPECT_FALSE(next->activeSelf());
    panel->Click_Next();
    panel->Click_Prev();
    tapKey(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(panel->page, 0);
}

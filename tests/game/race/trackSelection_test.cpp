// Scene 4's track selection: browsing, the camera before the current track, selecting, and the play button.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.hpp"
#include <SDL.h>

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/race/trackSelection.hpp"
#include "game/scenes/single_player_track.hpp"
#include "game/shared/scene_ids.hpp"

namespace {

// Builds the real track selection scene and, under index 9, an empty scene that only counts how
// often it is loaded. The tests can thus see the race being opened without building it.
struct TrackScreen : ::testing::Test {
    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    std::shared_ptr<engine::MemorySink> logged = std::make_shared<engine::MemorySink>();
    game::SinglePlayerTrackResult screen;
    int raceLoads = 0;

    void SetUp() override {
        // The profile and the log sink are handed over before the scene loads, so its components
        // find them from their first frame on.
        rt.provide<engine::Profile>(profile.get());
        rt.log().addSink(logged);
        rt.sceneList().add(game::sceneIndex(game::SceneId::SinglePlayerTrack), "SinglePlayerTrack",
                           [this](engine::Scene& s) { screen = game::buildSinglePlayerTrack(s); });
        rt.sceneList().add(9, "SingleGame", [this](engine::Scene&) { ++raceLoads; });
        rt.loadSceneImmediately(game::sceneIndex(game::SceneId::SinglePlayerTrack));
        // A fatal failure during set-up keeps the test body from running, so the tests need not
        // check the screen's pointers again.
        ASSERT_TRUE(screen.ok) << screen.error;
        rt.frame(1.0f / 60.0f);
    }
    game::trackSelection& sel() { return *screen.selection; }
    engine::Button& button(engine::Object* o) { return *o->getComponent<engine::Button>(); }
    engine::Text& label() { return *button(screen.selectButton).label(); }
};

TEST_F(TrackScreen, TheBrowseButtonsStopAtBothEnds) {
    EXPECT_FALSE(button(screen.prevButton).interactable);
    EXPECT_TRUE(button(screen.nextButton).interactable);
    // The call changes the track at once, while the buttons are brought up to date in the next
    // frame. That is why a frame follows before they are checked.
    sel().ChangeTrackForward();
    rt.frame(1.0f / 60.0f);
    EXPECT_TRUE(button(screen.prevButton).interactable);
    EXPECT_TRUE(button(screen.nextButton).interactable);
    sel().ChangeTrackForward();
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(sel().currentTrack, 2);
    EXPECT_FALSE(button(screen.nextButton).interactable);
    // The method is called directly, past the disabled button, so it has to keep the limit itself.
    sel().ChangeTrackForward(); // past the end: nothing
    EXPECT_EQ(sel().currentTrack, 2);
    // From track 2 the first two calls reach track 0, and the third must leave it there.
    sel().ChangeTrackPrev();
    sel().ChangeTrackPrev();
    sel().ChangeTrackPrev(); // before the start: stays on the first
    EXPECT_EQ(sel().currentTrack, 0);
}

TEST_F(TrackScreen, TheCameraStandsBeforeTheCurrentTrack) {
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 track = screen.tracks[i]->transform.position();
        // The selection component sits on the camera's own object, so its position is the
        // camera's: 4 above the track and 25 before it along z. The first round relies on the
        // frame run during set-up.
        const glm::vec3 camera = sel().object().transform.position();
        EXPECT_NEAR(camera.x, track.x, 1e-4f);
        EXPECT_NEAR(camera.y, track.y + 4.0f, 1e-4f);
        EXPECT_NEAR(camera.z, track.z - 25.0f, 1e-4f);
        sel().ChangeTrackForward();
        rt.frame(1.0f / 60.0f);
    }
}

TEST_F(TrackScreen, SelectingStoresTheTrackAndShowsPlay) {
    EXPECT_FALSE(screen.playButton->activeSelf());
    sel().ChangeTrackForward();
    button(screen.selectButton).press(); // one click runs all three select operations
    // No frame runs between the press and these checks, so storing, logging, marking and showing
    // the play button all have to happen within the click.
    EXPECT_EQ(profile->getInt("DownTown"), 1);
    EXPECT_EQ(logged->count("PlayerPref Value1"), 2u);
    EXPECT_EQ(label().text, "Selected");
    // The colour channels go up to 255 here rather than 1, and they are compared exactly as set.
    EXPECT_EQ(label().color, glm::vec4(0.0f, 255.0f, 0.0f, 186.0f));
    EXPECT_TRUE(screen.playButton->activeSelf());
}

TEST_F(TrackScreen, BrowsingClearsTheMarksButKeepsTheStoredTrack) {
    sel().ChangeTrackForward();
    sel().ChangeTrackForward();
    button(screen.selectButton).press();
    EXPECT_EQ(profile->getInt("DownTown"), 2);
    // Stepping back to track 1 takes away the mark and the play button, but the profile still says
    // 2. Only selecting writes the index, so browsing cannot change which track is raced.
    sel().ChangeTrackPrev();
    EXPECT_FALSE(screen.playButton->activeSelf());
    EXPECT_EQ(label().text, "Select");
    EXPECT_EQ(label().color, glm::vec4(255.0f, 255.0f, 255.0f, 186.0f));
    EXPECT_EQ(profile->getInt("DownTown"), 2);
}

TEST_F(TrackScreen, TheTitleFollowsTheCurrentTrack) {
    auto& title = *screen.title->getComponent<engine::Text>();
    EXPECT_EQ(title.text, "Town");
    sel().ChangeTrackForward();
    // The title is refreshed by the frame, not by the call that changes the track.
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(title.text, "Hills");
}

TEST_F(TrackScreen, TheBestTimeOfTheCurrentTrackShows) {
    auto& best = *screen.bestTime->getComponent<engine::Text>();
    EXPECT_EQ(best.text, "NO BEST TIME YET");
    // Best times are kept per track index. This one belongs to track 1, so the line shows 1:05.37
    // there and falls back to the notice on tracks 0 and 2, which have no entry.
    profile->setFloat("bestTime1", 65.374f);
    sel().ChangeTrackForward();
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(best.text, "BEST TIME  1:05.37");
    sel().ChangeTrackForward();
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(best.text, "NO BEST TIME YET");
}

// Left and right browse the tracks and stop at both ends; up and down are the focus's.
TEST_F(TrackScreen, TheArrowKeysChangeTheTrack) {
    engine::Input input;
    rt.provide<engine::Input>(&input);
    // The input is registered as a frame system so that each frame moves its key states on;
    // without that, a held key and a fresh press could not be told apart.
    rt.addFrameSystem(input);
    // A frame runs while the key is down so that the press is seen, and another after its release,
    // so that a second tap of the same key counts as a new press.
    const auto tap = [&](SDL_Scancode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = key;
        input.handleEvent(e);
        rt.frame(1.0f / 60.0f);
        e.type = SDL_KEYUP;
        input.handleEvent(e);
        rt.frame(1.0f / 60.0f);
    };
    tap(SDL_SCANCODE_LEFT);
    EXPECT_EQ(sel().currentTrack, 0) << "no track before the first";
    tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(sel().currentTrack, 1);
    tap(SDL_SCANCODE_RIGHT);
    // The track is already the last one here, so this tap must change nothing.
    tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(sel().currentTrack, 2) << "none after the last";
    tap(SDL_SCANCODE_LEFT);
    EXPECT_EQ(sel().currentTrack, 1);
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(sel().currentTrack, 1);
}

TEST_F(TrackScreen, PlayPaysTheFeeAndOpensTheQuickRaceBehindTheLoadingScreen) {
    profile->setInt("coins", 500);
    // Selecting comes first because the play button stays hidden until a track has been selected.
    button(screen.selectButton).press();
    button(screen.playButton).press();
    EXPECT_TRUE(screen.loadingScreen->activeSelf());
    EXPECT_FALSE(button(screen.playButton).interactable) << "no second press while it loads";
    // The fee is 1000, which takes 500 coins to -500.
    EXPECT_EQ(profile->getInt("coins"), -500) << "no balance check";
    // The race opens some frames after the press. The loop stops at the first load and gives up
    // after ten frames, so a load that never comes fails the test instead of hanging it.
    for (int i = 0; i < 10 && raceLoads == 0; ++i) rt.frame(1.0f / 60.0f);
    EXPECT_EQ(raceLoads, 1);
    EXPECT_EQ(rt.activeSceneIndex(), 9);
}

} // namespace

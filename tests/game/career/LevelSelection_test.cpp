// LevelSelection: the unlock table, each card's lock, check and hint, both ends of the row, selecting
// (a pass is never cleared), the viewer's place, the two log lines; and the level-card screen itself.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/career/LevelSelection.hpp"
#include "game/scenes/checkpoint_track.hpp"
#include "game/shell/loadingScript.hpp"

namespace {

using game::LevelSelection;
using State = LevelSelection::CardState;

// Drives LevelSelection on a small hand-built card screen, with the real one tested at the end.
// SetUp registers the scene builder, and open() loads the scene, sets the current card and runs
// one frame, so s and viewer are null before it. The screen's methods change the index, the
// selection or the profile; the locks, checks and hints catch up on the next frame, so tests call
// frame() between an action and those checks. The profile can be written at any time, and the
// cards follow it.
class Selection : public ::testing::Test {
protected:
    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    std::shared_ptr<engine::MemorySink> sink = std::make_shared<engine::MemorySink>();
    LevelSelection* s = nullptr;
    engine::Object* viewer = nullptr;

    void SetUp() override {
        // The runtime gets a bare pointer while the fixture keeps ownership.
        rt.provide<engine::Profile>(profile.get());
        rt.log().addSink(sink);
        // The builder runs at load time and fills s and viewer through the captured fixture.
        rt.sceneList().add(10, "CheckPointTrack", [this](engine::Scene& scene) { build(scene); });
        rt.sceneList().add(3, "HomeMenu", [](engine::Scene&) {});
    }
    // Members are destroyed in reverse order, so the profile would go before the runtime.
    // Unloading here takes the scene down while the profile still exists.
    void TearDown() override { rt.unloadScenes(); }

    engine::Object* hidden(engine::Scene& scene, const std::string& name) {
        engine::Object& o = scene.createObject(name);
        o.setActive(false);
        return &o;
    }
    void build(engine::Scene& scene) {
        viewer = &scene.createObject("Viewer");
        s = &viewer->addComponent<LevelSelection>();
        for (int n = 0; n < 10; ++n) {
            engine::Object& card = scene.createObject("Card" + std::to_string(n + 1));
            // Cards stand 30 apart along x, so index 4 is at (120, 2, 7). The viewer test counts
            // from that.
            card.transform.setPosition({30.0f * n, 2.0f, 7.0f});
            s->Levels.push_back(&card);
        }
        // Both lists run in level order, so entry i of each belongs to card i. A swapped entry
        // would show up as the wrong card's lock or check.
        const std::array locks = {&LevelSelection::LockLevel1, &LevelSelection::LockLevel2,
                                  &LevelSelection::LockLevel3, &LevelSelection::LockLevel4,
                                  &LevelSelection::LockLevel5, &LevelSelection::LockLevel6,
                                  &LevelSelection::LockLevel7, &LevelSelection::LockLevel8,
                                  &LevelSelection::LockLevel9, &LevelSelection::LockLevel10};
        const std::array checks = {&LevelSelection::GreenCheckLevel1, &LevelSelection::GreenCheckLevel2,
                                   &LevelSelection::GreenCheckLevel3, &LevelSelection::GreenCheckLevel4,
                                   &LevelSelection::GreenCheckLevel5, &LevelSelection::GreenCheckLevel6,
                                   &LevelSelection::GreenCheckLevel7, &LevelSelection::GreenCheckLevel8,
                                   &LevelSelection::GreenCheckLevel9, &LevelSelection::GreenCheckLevel10};
        for (std::size_t i = 0; i < 10; ++i) {
            s->*locks[i] = hidden(scene, "Lock" + std::to_string(i + 1));
            s->*checks[i] = hidden(scene, "Check" + std::to_string(i + 1));
        }
        for (auto f : {&LevelSelection::UnlockBucaneerPanel, &LevelSelection::UnlockPecadorPanel,
                       &LevelSelection::UnlockPeyotePanel, &LevelSelection::UnlockCavalCadePanel,
                       &LevelSelection::UnlockPhoenixPanel, &LevelSelection::CompleteLevel1,
                       &LevelSelection::CompleteLevel3, &LevelSelection::CompleteLevel5,
                       &LevelSelection::CompleteLevel7, &LevelSelection::CompleteLevel9})
            s->*f = &scene.createObject("Hint"); // all showing to begin with: the screen hides them
        s->forwardButton = &scene.createObject("Forward");
        s->PreviousButton = &scene.createObject("Previous");
        s->PlayButton = hidden(scene, "Play");
        s->LevelPassedPanel = hidden(scene, "Passed");
        engine::Object& canvas = engine::makeCanvas(scene).object();
        s->SelectButton = &engine::makeButton(canvas, engine::stretch(), "Select", {}, "SelectLevel1").object();
    }
    void open(int current = 0) {
        rt.loadSceneImmediately(10);
        // Set between the load and the first frame, so that frame already shows the wanted card.
        s->CurrentLevel = current;
        frame();
    }
    void frame() { rt.frame(0.02f); }
    const engine::Text& label() const { return *s->SelectButton->getComponent<engine::Button>()->label(); }
    // A null pointer counts as not showing.
    bool shown(const engine::Object* o) const { return o && o->activeSelf(); }
    // Which of the ten hints show.
    int hintsShown() const {
        int count = 0;
        // The same ten hints that build() creates; a hint added there must be added here to be
        // counted.
        for (auto f : {&LevelSelection::UnlockBucaneerPanel, &LevelSelection::UnlockPecadorPanel,
                       &LevelSelection::UnlockPeyotePanel, &LevelSelection::UnlockCavalCadePanel,
                       &LevelSelection::UnlockPhoenixPanel, &LevelSelection::CompleteLevel1,
                       &LevelSelection::CompleteLevel3, &LevelSelection::CompleteLevel5,
                       &LevelSelection::CompleteLevel7, &LevelSelection::CompleteLevel9})
            count += shown(s->*f) ? 1 : 0;
        return count;
    }
};

// Level 1 is open from the start. Levels 2, 4, 6, 8 and 10 open when the level before is passed,
// and 3, 5, 7 and 9 when a car is owned, whatever passes there are.
TEST_F(Selection, TheUnlockTableOpensByPassesAndByCars) {
    struct Case {
        const char* profile;
        std::map<std::string, int> keys;
        const char* states; // levels 1-10: L locked, O open, P passed, - unchanged
    };
    // A pass counts only behind an open gate. Level6Passed alone gives the unchanged state, since
    // level 5 was not passed, and level 7 stays locked because it waits for a car. A car key of 2
    // is neither owned nor missing, so its level is unchanged as well.
    const Case cases[] = {
        {"fresh", {}, "OLLLLLLLLL"},
        {"peyote owned", {{"peyote", 1}}, "OLOLLLLLLL"},
        {"level 1 passed", {{"Level1Passed", 1}}, "POLLLLLLLL"},
        {"level 2 passed does not open level 3", {{"Level1Passed", 1}, {"Level2Passed", 1}}, "PPLLLLLLLL"},
        {"level 3 passed opens level 4", {{"peyote", 1}, {"Level3Passed", 1}}, "OLPOLLLLLL"},
        {"every car, no pass", {{"peyote", 1}, {"pecador", 1}, {"cavalcade", 1}, {"phoenix", 1}}, "OLOLOLOLOL"},
        {"a car-gated pass without the car", {{"Level5Passed", 1}}, "OLLL-OLLLL"},
        {"a pass whose level before was not", {{"Level6Passed", 1}}, "OLLLL-LLLL"},
        {"a car key that is neither 0 nor 1", {{"phoenix", 2}}, "OLLLLLLL-L"},
    };
    // Indexed by the enum's value, so the order must be that of CardState: locked, open, passed,
    // unchanged.
    const char symbol[] = {'L', 'O', 'P', '-'};
    for (const Case& c : cases) {
        // Each row gets its own profile, so keys do not leak from one case into the next. The
        // state is worked out from the profile alone, without a scene.
        auto p = engine::Profile::inMemory();
        for (const auto& [key, value] : c.keys) p->setInt(key, value);
        std::string got;
        for (int n = 0; n < 10; ++n) got += symbol[static_cast<int>(LevelSelection::cardState(p.get(), n))];
        EXPECT_EQ(got, c.states) << c.profile;
    }
}

TEST_F(Selection, AFreshProfileShowsLevelOneOpenAndTheNextTwoLockedWithTheirHints) {
    open(0);
    EXPECT_FALSE(shown(s->LockLevel1));
    EXPECT_TRUE(shown(s->SelectButton));
    EXPECT_FALSE(shown(s->GreenCheckLevel1));
    // All ten hints were built showing, so a count of zero means that the first frame hid them.
    EXPECT_EQ(hintsShown(), 0);

    s->ChangeLevelForward();
    frame();
    EXPECT_TRUE(shown(s->LockLevel2));
    EXPECT_FALSE(shown(s->SelectButton)) << "a locked level cannot be selected";
    // The hint on a locked card names what opens it: here level 2 asks for a pass of level 1, and
    // the next card asks for a car.
    EXPECT_TRUE(shown(s->CompleteLevel1));
    EXPECT_EQ(hintsShown(), 1);

    s->ChangeLevelForward();
    frame();
    EXPECT_TRUE(shown(s->LockLevel3));
    EXPECT_TRUE(shown(s->UnlockPeyotePanel));
    EXPECT_EQ(hintsShown(), 1);

    profile->setInt("peyote", 1); // bought meanwhile: the card follows the profile
    frame();
    EXPECT_FALSE(shown(s->LockLevel3));
    EXPECT_TRUE(shown(s->SelectButton));
    EXPECT_EQ(hintsShown(), 0);
}

TEST_F(Selection, SelectingStoresTheLevelAndNeverClearsAPass) {
    // Without the car, the pass of level 3 would count as unchanged and not as passed, and the
    // check would not be set.
    profile->setInt("peyote", 1);
    profile->setInt("Level3Passed", 1);
    open(2);
    EXPECT_TRUE(shown(s->GreenCheckLevel3));
    EXPECT_TRUE(shown(s->LevelPassedPanel));
    // Despite its name this selects the card on display, so index 2 is stored.
    s->SelectLevel1();
    EXPECT_EQ(profile->getInt("OpenLevel"), 2);
    EXPECT_EQ(profile->getInt("Level3Passed"), 1);
    // The label and the play button change in the call itself; no frame has run since.
    EXPECT_EQ(label().text, "Selected");
    EXPECT_EQ(label().color, LevelSelection::selectedColour);
    EXPECT_TRUE(shown(s->PlayButton));
    frame();
    EXPECT_TRUE(shown(s->GreenCheckLevel3)) << "a passed level keeps its check when selected again";

    s->ChangeLevelPrevious();
    frame();
    EXPECT_FALSE(shown(s->PlayButton)) << "stepping asks for a new selection";
    EXPECT_EQ(label().text, "Select");
    EXPECT_EQ(label().color, LevelSelection::selectColour);
    // Level 2 is locked here, as level 1 was not passed, but the method does not look at the lock.
    s->SelectLevel1();
    EXPECT_EQ(profile->getInt("OpenLevel"), 1);
    // A missing key also reads as 0, so hasKey is what shows that the 0 was really written.
    EXPECT_TRUE(profile->hasKey("Level2Passed"));
    EXPECT_EQ(profile->getInt("Level2Passed"), 0) << "an unpassed level's key is written 0";
}

TEST_F(Selection, BothEndsOfTheRowHoldAndTheirStepButtonHides) {
    open(9);
    EXPECT_FALSE(shown(s->forwardButton));
    EXPECT_TRUE(shown(s->PreviousButton));
    s->SelectLevel1(); // level 10 is locked, but the operation itself still selects
    // The two ends differ. Forward on the last card returns with the selection untouched, while
    // back on the first card still drops it, although the index stays put in both cases.
    s->ChangeLevelForward();
    EXPECT_EQ(s->CurrentLevel, 9);
    EXPECT_TRUE(shown(s->PlayButton)) << "forward on the last card changes nothing";
    EXPECT_EQ(label().text, "Selected");

    // Writing the index jumps to the other end without a step, so the selection is still there for
    // the last part to clear.
    s->CurrentLevel = 0;
    frame();
    EXPECT_FALSE(shown(s->PreviousButton));
    EXPECT_TRUE(shown(s->forwardButton));
    s->ChangeLevelPrevious();
    EXPECT_EQ(s->CurrentLevel, 0);
    EXPECT_FALSE(shown(s->PlayButton)) << "back on the first card still hides play";
    EXPECT_EQ(label().text, "Select");
}

TEST_F(Selection, TheViewerStandsBackAndAboveTheCardAndTheFrameLogsBothNumbers) {
    profile->setInt("OpenLevel", 3);
    open(4);
    // The card is at (120, 2, 7). The default height of 8 gives y = 10 and the default distance of
    // 25 gives z = 7 - 25 = -18. With 3 and 10 the same sums below give 5 and -3.
    EXPECT_EQ(viewer->transform.position(), glm::vec3(120.0f, 10.0f, -18.0f));
    EXPECT_TRUE(sink->contains("OpenLevel Value=3"));
    // The logged number is the index, so the fifth card reads 4.
    EXPECT_TRUE(sink->contains("Current Level4"));
    s->RequiredDistance = 10;
    s->RequiredHieght = 3;
    frame();
    EXPECT_EQ(viewer->transform.position(), glm::vec3(120.0f, 5.0f, -3.0f));
}

TEST_F(Selection, GoBackLoadsTheSceneItsButtonNames) {
    open(0);
    s->GoBack(game::SceneId::HomeMenu);
    // The load takes effect in the frame, not in the call.
    frame();
    EXPECT_EQ(rt.activeSceneIndex(), 3);
}

// The real screen: every card, the readout of the one on display, and play charging nothing.
TEST(LevelCardScreen, TheReadoutFollowsTheCardAndPlayLoadsTheLevelWithoutAFee) {
    engine::Runtime rt;
    auto profile = engine::Profile::inMemory();
    rt.provide<engine::Profile>(profile.get());
    profile->setInt("coins", 500);
    profile->setInt("OpenLevel", 1);
    // This pass is what opens level 2, the card the screen starts on.
    profile->setInt("Level1Passed", 1);
    profile->setFloat("Level2BestTime", 26.5f);
    // The scene builder fills this through a reference when the scene loads, so it has to be
    // declared before the load and outlive it.
    game::CheckPointTrackResult r;
    rt.sceneList().add(10, "CheckPointTrack", [&](engine::Scene& s) { r = game::buildCheckPointTrack(s); });
    rt.sceneList().add(12, "CheckPointMode", [](engine::Scene&) {});
    rt.loadSceneImmediately(10);
    ASSERT_TRUE(r.ok) << r.error;
    rt.frame(0.02f);
    EXPECT_EQ(r.selection->CurrentLevel, 1) << "the screen opens on the level played last";
    const auto text = [](engine::Object* o) { return o->getComponent<engine::Text>()->text; };
    EXPECT_EQ(text(r.title), "LEVEL 2  Back Straight");
    // The limit and the best time come from index 1: 30 s from the level table, 26.50 s from the
    // key stored above.
    EXPECT_EQ(text(r.limit), "TIME LIMIT 30 s");
    EXPECT_EQ(text(r.best), "BEST 26.50 s");
    EXPECT_EQ(text(r.state), "OPEN");
    EXPECT_FALSE(r.cards[0]->findChild("LockLevel1")->activeSelf());
    EXPECT_TRUE(r.cards[0]->findChild("GreenCheckLevel1")->activeSelf());
    EXPECT_TRUE(r.cards[4]->findChild("LockLevel5")->activeSelf());

    r.selection->ChangeLevelForward();
    rt.frame(0.02f);
    // Level 3 waits for a car that this profile does not own.
    EXPECT_EQ(text(r.state), "LOCKED");
    EXPECT_EQ(text(r.best), "NO BEST TIME YET");
    // Back on the open level 2 before selecting, so play starts a level that the player could
    // really choose.
    r.selection->ChangeLevelPrevious();
    r.selection->SelectLevel1();
    r.loading->loadLevel(game::SceneId::CheckPointMode);
    EXPECT_EQ(profile->getInt("coins"), 500) << "the career charges no entry fee";
    EXPECT_TRUE(r.loadingScreen->activeSelf());
    // The loading screen may stay up for several frames, so the loop waits for the scene but gives
    // up after ten.
    for (int i = 0; i < 10 && rt.activeSceneIndex() != 12; ++i) rt.frame(0.02f);
    EXPECT_EQ(rt.activeSceneIndex(), 12);
    // The runtime was declared first and would be destroyed last, after the profile, so the scene
    // is taken down by hand while the profile still exists.
    rt.unloadScenes();
}

} // namespace

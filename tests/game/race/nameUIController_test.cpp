// nameUIController and displayLeaderboard: registration per mode, the "Panel" move, reports, opacity, rows.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/race/displayLeaderboard.hpp"
#include "game/race/nameUIController.hpp"
#include "game/race/raceMonitor.hpp"
#include "race_fixture.hpp"

using game::leaderBoard;
using game::nameUIController;
using race_test::Object;
using race_test::RaceFixture;

namespace {

// Runs name tags and the results rows in a small race scene with a "Panel" object and a main
// camera. makeTag builds a car body with its checkpointManager and a tag that targets it; the
// tests set the manager's fields by hand, run frames and read what came out. On its first frame a
// tag registers its text with the static leaderBoard, then reports its car's progress there and
// shows the place it reads back. displayLeaderboard fills its rows from the same table, which it
// clears at its own start, so it has to start before the tags do.
struct Tag {
    Object* carBody = nullptr;
    game::checkpointManager* cpm = nullptr;
    nameUIController* ui = nullptr;
    engine::Text* place = nullptr;
    engine::CanvasGroup* group = nullptr;
};

struct NameTags : RaceFixture {
    Object* panel = nullptr;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        RaceFixture::SetUp();
        panel = &scene().createObject("Panel");
        Object& cam = scene().createObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform.setPosition({0, 2, -10}); // looking along +Z
        camera = &cam.addComponent<engine::Camera>();
    }

    // What the car's drive component does: clone the tag, set its text, target and renderer.
    Tag makeTag(const std::string& name, glm::vec3 at, bool withRenderer = true) {
        Tag t;
        t.carBody = &scene().createObject(name + " body");
        t.carBody->transform.setPosition(at);
        t.cpm = &t.carBody->addComponent<game::checkpointManager>();
        auto mesh = std::make_shared<engine::Mesh>(engine::makeBox(glm::vec3(2, 1, 4)));
        auto& rend = t.carBody->addComponent<engine::MeshRenderer>(mesh, nullptr);
        Object& tag = scene().createObject("NameTag");
        tag.addComponent<engine::UiRect>();
        tag.addComponent<engine::Text>().text = name;
        t.group = &tag.addComponent<engine::CanvasGroup>();
        // The place text is a child of the tag, so it goes along when the tag moves under the
        // panel.
        Object& placeText = scene().createObject("Place", &tag);
        t.place = &placeText.addComponent<engine::Text>();
        t.ui = &tag.addComponent<nameUIController>();
        t.ui->target = t.carBody;
        t.ui->lapDisplay = t.place;
        // The body has a renderer in either case; only the tag's link to it is left out, which is
        // how a car without a look appears to the controller.
        if (withRenderer) t.ui->carRend = &rend;
        return t;
    }
};

} // namespace

TEST_F(NameTags, RegistersUnderItsTextAndMovesUnderPanelInRaceModes) {
    for (int mode : {0, 1, 11}) {
        // The three modes share one scene, so the table is cleared on each pass and the new tag
        // can expect number 0 again.
        leaderBoard::reset();
        setMode(mode);
        Tag t = makeTag("Ana", {0, 0, 10});
        // Set before the first frame, so that the move under the panel has a local position to
        // keep.
        t.ui->object().transform.setLocalPosition(glm::vec3(5, 6, 0));
        frame();
        EXPECT_EQ(t.ui->carRego, 0) << mode;
        // Tags from earlier passes are still in the scene, so a size of 1 also shows that they do
        // not register a second time.
        ASSERT_EQ(leaderBoard::lb.size(), 1u) << mode;
        EXPECT_EQ(leaderBoard::lb.at(0).name, "Ana") << mode;
        EXPECT_EQ(t.ui->object().parent(), panel) << mode;
        EXPECT_EQ(t.ui->object().transform.localPosition(), glm::vec3(5, 6, 0)) << mode; // local layout kept
        EXPECT_EQ(t.ui->playerName, t.ui->getComponent<engine::Text>()) << mode;
        EXPECT_EQ(t.ui->canvasGroup, t.group) << mode;
    }
}

TEST_F(NameTags, CareerTagNeitherRegistersNorReports) {
    setMode(12);
    // This entry takes number 0, so that a stray report of lap 3 could show up there as 3000
    // instead of 0.
    leaderBoard::RegisterCar("someone else");
    Tag t = makeTag("Ana", {0, 0, 10}, false);
    t.cpm->lap = 3;
    frame();
    frame();
    EXPECT_EQ(leaderBoard::lb.size(), 1u);
    EXPECT_EQ(leaderBoard::lb.at(0).position, 0);
    EXPECT_EQ(t.ui->object().parent(), nullptr);
    EXPECT_FALSE(t.ui->getComponent<engine::UiRect>()->placedAtScreenPoint());
}

TEST_F(NameTags, ReportsProgressAndShowsThePlace) {
    [[maybe_unused]] Tag a = makeTag("Ana", {-3, 0, 10});
    [[maybe_unused]] Tag b = makeTag("Bo", {3, 0, 10});
    // Each tag ranks against the others' reports of the frame before: two frames settle the texts.
    frame();
    frame();
    // Both keys are 0 with equal times, so registration order decides and Ana, made first, leads.
    EXPECT_EQ(a.place->text, "1st");
    EXPECT_EQ(b.place->text, "2nd ");
    b.cpm->lap = 1;
    b.cpm->checkPoint = 0;
    b.cpm->timeEntered = 4.5f;
    frame();
    frame();
    // Lap 1 at checkpoint 0 gives 1 * 1000 + 0, which beats Ana's 0 and swaps the two texts.
    EXPECT_EQ(leaderBoard::lb.at(1).position, 1000);
    EXPECT_FLOAT_EQ(leaderBoard::lb.at(1).time, 4.5f);
    EXPECT_EQ(a.place->text, "2nd ");
    EXPECT_EQ(b.place->text, "1st");
}

TEST_F(NameTags, TagOfACarWithoutALookStillReportsButIsNotPlaced) {
    Tag t = makeTag("Ana", {0, 0, 10}, false);
    t.cpm->lap = 1;
    t.cpm->checkPoint = 2;
    frame();
    ASSERT_EQ(leaderBoard::lb.size(), 1u);
    // The report does not depend on the renderer: 1 * 1000 + 2 = 1002 arrives although the tag is
    // never pinned to the screen.
    EXPECT_EQ(leaderBoard::lb.at(0).position, 1002);
    EXPECT_FALSE(t.ui->getComponent<engine::UiRect>()->placedAtScreenPoint());
}

TEST_F(NameTags, OpacityFollowsTheCameraViewAndTheTagFloatsAboveTheCar) {
    Tag ahead = makeTag("Ana", {0, 0, 10});
    // The camera stands at z = -10 and looks along +Z, so z = -30 is behind it and z = 10 in
    // front.
    Tag behind = makeTag("Bo", {0, 0, -30});
    frame();
    EXPECT_FLOAT_EQ(ahead.group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(behind.group->alpha, 0.0f);
    auto* rect = ahead.ui->getComponent<engine::UiRect>();
    ASSERT_TRUE(rect->placedAtScreenPoint());
    // The tag is pinned 1.3 units above the body's position in the world, and that raised point is
    // then projected to the screen.
    const glm::vec3 expected = camera->worldToScreenPoint(glm::vec3(0, 1.3f, 10));
    const glm::vec3 car = camera->worldToScreenPoint(glm::vec3(0, 0, 10));
    EXPECT_GT(expected.y, car.y);
    // The pinned point is private to the rect; lay it out and read the pivot's place back.
    rect->sizeDelta = glm::vec2(0.0f);
    const engine::UiRectF r = rect->computeRect(engine::UiRectF{0, 0, 1280, 720}, 1.0f);
    EXPECT_NEAR(r.x, expected.x, 0.5f);
    EXPECT_NEAR(r.y, expected.y, 0.5f);

    ahead.carBody->transform.setPosition({0, 0, -30}); // now behind the camera
    frame();
    EXPECT_FLOAT_EQ(ahead.group->alpha, 0.0f);
}

TEST_F(NameTags, ResultsRowsShowTheFirstFourAndKeepTheRest) {
    Object& board = scene().createObject("Leaderboard");
    auto& display = board.addComponent<game::displayLeaderboard>();
    engine::Text* rows[4];
    for (int i = 0; i < 4; ++i) {
        rows[i] = &scene().createObject("row").addComponent<engine::Text>();
        rows[i]->text = "old";
    }
    display.First = rows[0];
    display.Second = rows[1];
    display.Third = rows[2];
    display.Fourth = rows[3];
    // Registered before the display's first frame, so the reset at its start has something to
    // remove.
    leaderBoard::RegisterCar("stale entry from the last race");
    frame(); // the display resets the table at start
    EXPECT_TRUE(leaderBoard::lb.empty());

    // These tags come after the display has started; registered earlier, they would be wiped by
    // its reset.
    [[maybe_unused]] Tag a = makeTag("Ana", {0, 0, 10});
    [[maybe_unused]] Tag b = makeTag("Bo", {0, 0, 12});
    frame();
    frame();
    EXPECT_EQ(rows[0]->text, "Ana");
    EXPECT_EQ(rows[1]->text, "Bo");
    // With two cars only the first two rows are written; a row without a car keeps its text and is
    // not blanked.
    EXPECT_EQ(rows[2]->text, "old");
    EXPECT_EQ(rows[3]->text, "old");

    [[maybe_unused]] Tag c = makeTag("Cy", {0, 0, 14});
    Tag d = makeTag("Dee", {0, 0, 16});
    Tag e = makeTag("Eve", {0, 0, 18});
    // Eve's key becomes 1000 while the other four stay at 0 and keep registration order. That
    // makes Eve, Ana, Bo, Cy, with Dee fifth: no row, and a place text of "unKnown".
    e.cpm->lap = 1;
    frame();
    frame();
    EXPECT_EQ(rows[0]->text, "Eve");
    EXPECT_EQ(rows[1]->text, "Ana");
    EXPECT_EQ(rows[2]->text, "Bo");
    EXPECT_EQ(rows[3]->text, "Cy");
    EXPECT_EQ(d.place->text, "unKnown");
}

TEST_F(NameTags, EntryFreezesWhenTheCarFinishes) {
    Tag first = makeTag("Ana", {0, 0, 10});
    Tag second = makeTag("Bo", {0, 0, 12});
    // A car has finished once its lap counter passes the number of laps: with one lap to drive
    // that is lap 2, a key of 2000.
    const int finish = game::raceMonitor::totallaps + 1;
    first.cpm->lap = finish;
    first.cpm->checkPoint = 0;
    first.cpm->timeEntered = 50.0f;
    frame();
    second.cpm->lap = finish;
    second.cpm->checkPoint = 0;
    second.cpm->timeEntered = 52.0f;
    frame();
    // Driving on after the line, the second car passes one more checkpoint: the results stay as crossed.
    second.cpm->checkPoint = 1;
    second.cpm->timeEntered = 55.0f;
    frame();
    frame();
    // Still the key and time of the crossing, not finish * 1000 + 1 and 55. Had the later
    // checkpoint been taken over, Bo's larger key would put him ahead of Ana, who won.
    EXPECT_EQ(leaderBoard::lb.at(1).position, finish * 1000);
    EXPECT_FLOAT_EQ(leaderBoard::lb.at(1).time, 52.0f);
    EXPECT_EQ(leaderBoard::getPlaces(), (std::vector<std::string>{"Ana", "Bo"}));
    EXPECT_EQ(second.place->text, "2nd ");
}

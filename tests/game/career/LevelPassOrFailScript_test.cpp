// LevelPassOrFailScript: a pass shows its level's panel, writes only its key, pays 1000 x (level + 2)
// every time, ends the run, silences the car and asks for one interstitial; other cars and bad levels
// change nothing; a car coasting over the line after the fail still passes; the best time is kept.
#include <gtest/gtest.h>

#include "engine/physics/colliders.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/career/LevelPassOrFailScript.hpp"
#include "game/career/level_best_time.hpp"
#include "tests/game/career/career_fixture.hpp"

namespace {

using careertest::LevelRig;
using game::CheckPointMonitor;
using game::LevelPassOrFailScript;

// Checks what LevelPassOrFailScript does when something enters the finish volume. Most tests build
// a rig, add a finish with ten hidden panels and hand the script a made-up contact, which skips
// the drive to the line; one test lets physics carry the car over it. The results are then read
// from the profile's coins and pass keys, from the panels and from the racing flag shared with
// CheckPointMonitor. The constant is the log line whose count gives the number of interstitials.
constexpr const char* kInterstitial = "career: no ad manager in this scene, the interstitial video is skipped";

struct Finish {
    LevelPassOrFailScript* script = nullptr;
    // Entry n belongs to the level with index n. The objects are the scene's, so the pointers are
    // good only while the rig lives.
    std::array<engine::Object*, 10> panels{};
};

// A finish volume `ahead` metres in front of the first start point, with a panel per level.
Finish addFinish(LevelRig& rig, float ahead = 40.0f) {
    Finish f;
    engine::Object& o = rig.world.scene->createObject("Finish");
    // Measured from the first start point whatever level is open. That matters only to the test
    // that really drives; the others call the script directly.
    o.transform.setPosition(rig.spawns[0]->transform.position() + glm::vec3(0.0f, 0.0f, ahead));
    auto& box = o.addComponent<engine::BoxCollider>();
    // A trigger reports the car's entry without stopping it.
    box.isTrigger = true;
    box.size = {30.0f, 6.0f, 2.0f};
    f.script = &o.addComponent<LevelPassOrFailScript>();
    // Pointers to members let one loop fill ten separately named fields. Their order must follow
    // the level numbers, or panels and levels would no longer match.
    const std::array fields = {&LevelPassOrFailScript::Level1PassPanel, &LevelPassOrFailScript::Level2PassPanel,
                               &LevelPassOrFailScript::Level3PassPanel, &LevelPassOrFailScript::Level4PassPanel,
                               &LevelPassOrFailScript::Level5PassPanel, &LevelPassOrFailScript::Level6PassPanel,
                               &LevelPassOrFailScript::Level7PassPanel, &LevelPassOrFailScript::Level8PassPanel,
                               &LevelPassOrFailScript::Level9PassPanel, &LevelPassOrFailScript::Level10PassPanel};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Each panel starts hidden, so one that is active later was shown by the script.
        f.panels[i] = &rig.hidden("Level" + std::to_string(i + 1) + "PassPanel");
        f.script->*fields[i] = f.panels[i];
    }
    return f;
}

engine::Contact entry(engine::Object& other) {
    // Only the other object is filled in; the rest of the contact keeps its defaults.
    engine::Contact c;
    c.other = &other;
    return c;
}

// The stored level counts from 0, so 4 means Level5Passed and a reward of 1000 x (4 + 3) = 7000.
TEST(LevelPass, OpenLevelFourWritesOnlyLevelFiveAndPaysSevenThousand) {
    LevelRig rig(0, 4);
    Finish finish = addFinish(rig);
    rig.world.profile->setInt("coins", 250);
    // A pass from another level, there to show that it is left as it was.
    rig.world.profile->setInt("Level2Passed", 1);
    rig.world.seconds(1.5f);
    ASSERT_TRUE(CheckPointMonitor::racing);
    // The script reacts to this marker under the car's body. The body itself does not count as the
    // player.
    engine::Object& marker = *rig.monitor->pCar->child(0)->findChild("forPlayerCube");
    finish.script->onTriggerEnter(entry(marker));
    EXPECT_EQ(rig.world.profile->getInt("coins"), 7250);
    for (int n = 0; n < 10; ++n) {
        const std::string key = "Level" + std::to_string(n + 1) + "Passed";
        EXPECT_EQ(rig.world.profile->getInt(key), n == 4 || n == 1 ? 1 : 0) << key;
        EXPECT_EQ(finish.panels[static_cast<std::size_t>(n)]->activeSelf(), n == 4);
    }
    EXPECT_FALSE(CheckPointMonitor::racing) << "the pass ends the run";
    EXPECT_FALSE(rig.drive().highAccel->enabled());
    EXPECT_FALSE(rig.drive().skidSound->enabled());
    EXPECT_FALSE(finish.script->shownsAd);

    finish.script->onTriggerEnter(entry(marker));
    EXPECT_EQ(rig.world.profile->getInt("coins"), 7250) << "a second entry in the scene changes nothing";
    rig.world.seconds(1.1f);
    EXPECT_EQ(rig.lines(kInterstitial), 1);
    // Two more seconds would bring out a second request if the repeated entry had queued one.
    rig.world.seconds(2.0f);
    EXPECT_EQ(rig.lines(kInterstitial), 1);
}

TEST(LevelPass, EveryLevelPaysItsRewardAgainOnEveryPassAndLevelTenLiftsANegativeBalance) {
    for (int n = 0; n < 10; ++n) {
        LevelRig rig(0, n);
        rig.world.profile->setInt("coins", n == 9 ? -4000 : 0);
        rig.world.profile->setInt("Level" + std::to_string(n + 1) + "Passed", 1); // passed before
        Finish finish = addFinish(rig);
        // One frame places the car but the run is not live yet, so the pass does not wait for the
        // racing flag.
        rig.world.frames(1);
        finish.script->onTriggerEnter(entry(*rig.monitor->pCar->child(0)->findChild("forPlayerCube")));
        // Level 10 starts in debt: -4000 + 12000 = 8000. The reward is added to the balance as it
        // stands, below zero too.
        EXPECT_EQ(rig.world.profile->getInt("coins"), (n == 9 ? -4000 : 0) + 1000 * (n + 1 + 2)) << n + 1;
        EXPECT_EQ(rig.world.profile->getInt("Level" + std::to_string(n + 1) + "Passed"), 1);
    }
}

TEST(LevelPass, OtherCarsOthersTagsAndLevelsOutsideTheTableChangeNothing) {
    LevelRig rig;
    Finish finish = addFinish(rig);
    rig.world.seconds(1.5f);
    engine::Object& other = rig.world.scene->createObject("Rival");
    other.tag = "othercar1";
    engine::Object& plain = rig.world.scene->createObject("Crate");
    finish.script->onTriggerEnter(entry(other));
    finish.script->onTriggerEnter(entry(plain));
    finish.script->onTriggerEnter(entry(*rig.monitor->pCar->child(0))); // the body is tagged "car"
    // Ten is the first index past the table. It is stored after the level has started, so the
    // monitor's fallback does not replace it and the script meets it at the moment of entry.
    rig.world.profile->setInt("OpenLevel", 10);
    finish.script->onTriggerEnter(entry(*rig.monitor->pCar->child(0)->findChild("forPlayerCube")));
    EXPECT_EQ(rig.world.profile->getInt("coins"), 0);
    EXPECT_TRUE(CheckPointMonitor::racing);
    // Still true, so no interstitial has been asked for.
    EXPECT_TRUE(finish.script->shownsAd);
    for (engine::Object* panel : finish.panels) EXPECT_FALSE(panel->activeSelf());
}

// The clock runs out just before the line; the car, its throttle cut, coasts over it and still passes.
TEST(LevelPass, ACarCoastingOverTheLineAfterTheFailStillPasses) {
    LevelRig rig;
    rig.monitor->Level1Time = 0.3f;
    Finish finish = addFinish(rig, 45.0f);
    rig.world.frames(1);
    // The limit ends about 1.3 s in, when 25 m/s has covered at most some 33 m. The volume's near
    // face is at 44 m, so the car fails short of it and rolls on.
    rig.monitor->pCar->child(0)->getComponent<engine::RigidBody>()->setVelocity({0.0f, 0.0f, 25.0f});
    rig.world.until([&] { return rig.failPanel->activeSelf(); }, 3.0f);
    ASSERT_TRUE(rig.failPanel->activeSelf());
    EXPECT_EQ(rig.world.profile->getInt("Level1Passed"), 0) << "failed short of the line";
    // No contact is made up here; the panel shows only if physics reports the entry.
    rig.world.until([&] { return finish.panels[0]->activeSelf(); }, 5.0f);
    EXPECT_TRUE(finish.panels[0]->activeSelf());
    EXPECT_TRUE(rig.failPanel->activeSelf()) << "both panels show";
    EXPECT_EQ(rig.world.profile->getInt("Level1Passed"), 1);
    EXPECT_EQ(rig.world.profile->getInt("coins"), 3000);
    EXPECT_FALSE(game::career::bestLevelTime(*rig.world.profile, 0)) << "no best time from a pass out of time";
}

TEST(LevelPass, TheBestTimeIsThePassesFastestWithinTheLimit) {
    auto profile = engine::Profile::inMemory();
    EXPECT_FALSE(game::career::bestLevelTime(*profile, 2));
    // The result tells whether the time was stored: a first or a faster one is, an equal or slower
    // one is not.
    EXPECT_TRUE(game::career::recordLevelTime(*profile, 2, 35.5f));
    EXPECT_FALSE(game::career::recordLevelTime(*profile, 2, 36.0f)) << "slower";
    EXPECT_FALSE(game::career::recordLevelTime(*profile, 2, 35.5f)) << "as fast";
    EXPECT_TRUE(game::career::recordLevelTime(*profile, 2, 34.25f));
    EXPECT_FLOAT_EQ(*game::career::bestLevelTime(*profile, 2), 34.25f);
    // Index 2 is kept under the key of level 3.
    EXPECT_FLOAT_EQ(profile->getFloat("Level3BestTime"), 34.25f);
    EXPECT_FALSE(game::career::recordLevelTime(*profile, 10, 1.0f)) << "no such level";

    LevelRig rig;
    Finish finish = addFinish(rig);
    rig.world.seconds(4.0f); // three seconds of a live run
    finish.script->onTriggerEnter(entry(*rig.monitor->pCar->child(0)->findChild("forPlayerCube")));
    const std::optional<float> best = game::career::bestLevelTime(*rig.world.profile, 0);
    ASSERT_TRUE(best);
    // The time is the limit less what is left on the clock, so the lead second does not count: 4 s
    // of play give about 3 s.
    EXPECT_NEAR(*best, 20.0f - rig.left(), 1e-4f);
    EXPECT_NEAR(*best, 3.0f, 0.1f);
}

} // namespace

// numberCheckPoints: pre-order numbering of the active objects below the container, nested ones included.
#include <gtest/gtest.h>

#include "game/race/numberCheckPoints.hpp"
#include "race_fixture.hpp"

using game::checkpointManager;
using race_test::Object;
using race_test::RaceFixture;

// Puts numberCheckPoints on a container, runs a frame and reads the names it has given to the
// objects below, counted up from "0". The second test goes on to send a checkpointManager through
// such numbered triggers, to show that the names are usable for counting laps.
TEST_F(RaceFixture, NumbersActiveDescendantsInPreOrder) {
    Object& container = scene().createObject("Checkpoints");
    Object& a = scene().createObject("a", &container);
    Object& b = scene().createObject("b", &container);
    Object& b1 = scene().createObject("b1", &b);
    Object& b2 = scene().createObject("b2", &b);
    Object& b2x = scene().createObject("b2x", &b2);
    Object& off = scene().createObject("off", &container);
    Object& offChild = scene().createObject("offChild", &off);
    Object& c = scene().createObject("c", &container);
    Object& cOff = scene().createObject("cOff", &c);
    // An inactive object uses up no number and hides its whole subtree, even a child that is
    // itself active. So c gets 5, right after b2x with 4.
    off.setActive(false);
    cOff.setActive(false);
    container.addComponent<game::numberCheckPoints>();
    frame();
    EXPECT_EQ(container.name, "Checkpoints");
    EXPECT_EQ(a.name, "0");
    EXPECT_EQ(b.name, "1");
    EXPECT_EQ(b1.name, "2");
    EXPECT_EQ(b2.name, "3");
    EXPECT_EQ(b2x.name, "4");
    EXPECT_EQ(off.name, "off");
    EXPECT_EQ(offChild.name, "offChild");
    EXPECT_EQ(c.name, "5");
    EXPECT_EQ(cOff.name, "cOff");
}

TEST_F(RaceFixture, NumberedTriggersCountInOrder) {
    Object& container = scene().createObject("Checkpoints");
    for (const char* name : {"start", "mid", "end"}) trigger(name, "checkpoint", &container);
    container.addComponent<game::numberCheckPoints>();
    checkpointManager& m = manager();
    frame();
    ASSERT_EQ(m.checkPointCount, 3);
    for (Object* cp : container.children()) pass(m, *cp);
    // Passing "0" starts lap 1, "1" and "2" follow, and after the last of three the next
    // checkpoint wraps round to 0.
    EXPECT_EQ(m.lap, 1);
    EXPECT_EQ(m.checkPoint, 2);
    EXPECT_EQ(m.nextCheckPoint, 0);
}

// The track triggers (chime, progress sign, finish images, the four route switches) by who enters them,
// and CheckPointOperator's count.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/synth.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/career/ChangeColor.hpp"
#include "game/career/CheckPointOperator.hpp"
#include "game/career/Completion1.hpp"
#include "game/career/TextScript.hpp"
#include "game/career/wayPoint_Collider_On1.hpp"
#include "game/career/wayPoint_Collider_off1.hpp"
#include "game/career/wayPoint_Collider_off2.hpp"
#include "game/career/wayPoint_Collider_on2.hpp"

namespace {

// Calls the triggers' onTriggerEnter directly with a made-up contact, so no car has to drive and
// no collider is needed. The fixture supplies three visitors that differ by tag: the player's car,
// another car and an object that is neither. A test wires a component's public fields to objects
// it made, sends visitors in and reads active flags, renderers and sounds. Frames are run where
// components must start or update, where a sound must advance, or after objects are destroyed.
class Triggers : public ::testing::Test {
protected:
    engine::Runtime rt;
    engine::Scene* scene = nullptr;
    engine::Object* player = nullptr;
    engine::Object* rival = nullptr;
    engine::Object* stranger = nullptr;

    void SetUp() override {
        rt.sceneList().add(0, "CheckPointMode", [](engine::Scene&) {});
        rt.loadSceneImmediately(0);
        scene = rt.activeScene();
        player = &tagged("forPlayerCube", "playercar");
        rival = &tagged("Rival", "othercar1");
        stranger = &tagged("Crate", "Untagged");
    }
    void TearDown() override { rt.unloadScenes(); }

    engine::Object& tagged(const std::string& name, const std::string& tag) {
        engine::Object& o = scene->createObject(name);
        o.tag = tag;
        return o;
    }
    // The renderer's enabled flag is separate from the object's active flag. An object with its
    // sprite off is still active and can be found by tag.
    engine::MeshRenderer& sprite(engine::Object& o, bool on) {
        auto& r = o.addComponent<engine::MeshRenderer>(
            std::make_shared<const engine::Mesh>(engine::makeBox(glm::vec3(1.0f))),
            std::make_shared<engine::Material>(glm::vec4(1.0f)));
        r.setEnabled(on);
        return r;
    }
    // A marker is what the route switches look for by tag. It is left active whether its sprite is
    // on or off, so the search finds it in both states.
    engine::Object& marker(const std::string& tag, bool on) {
        engine::Object& o = tagged("Marker", tag);
        sprite(o, on);
        return o;
    }
    // Cubes are wired to a trigger by pointer, and their active flag is what the tests read, in
    // contrast to the markers' renderers.
    engine::Object& cube(bool shown) {
        engine::Object& o = scene->createObject("Cube");
        o.setActive(shown);
        return o;
    }
    // Only `other` is filled in, so a trigger under test learns who entered and nothing about
    // where or how hard.
    static engine::Contact from(engine::Object* o) {
        engine::Contact c;
        c.other = o;
        return c;
    }
    static bool spriteOn(const engine::Object& o) { return o.getComponent<engine::MeshRenderer>()->enabled(); }
};

TEST_F(Triggers, TheChimeAndTheProgressSignAnswerOnlyThePlayersCarAndEveryPassChimesAgain) {
    engine::Object& chimeAt = scene->createObject("Chime");
    auto& chime = chimeAt.addComponent<engine::AudioSource>();
    // Without this the source could start by itself in the first frame, and isPlaying would no
    // longer prove that the trigger played it.
    chime.playOnAwake = false;
    chime.setClip(std::make_shared<const engine::AudioClip>(engine::synth::chime(engine::synth::Detail::LengthOnly)));
    auto& changeColor = chimeAt.addComponent<game::ChangeColor>();
    engine::Object& signAt = scene->createObject("Sign");
    engine::MeshRenderer& look = sprite(signAt, true);
    // The original material is kept by pointer, so the later checks compare identity and not
    // colour.
    const std::shared_ptr<engine::Material> before = look.sharedMaterial();
    auto& sound = signAt.addComponent<engine::AudioSource>();
    sound.playOnAwake = false;
    sound.setClip(chime.clip());
    auto& sign = signAt.addComponent<game::Completion1>();
    sign.threePercent = std::make_shared<engine::Material>(glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    // Gives the components a frame to start before the first visitor arrives.
    rt.frame(0.02f);

    // The two visitors that must be ignored go first, while everything is still silent and
    // unchanged. After the player's pass a wrong reaction would not show.
    for (engine::Object* o : {rival, stranger}) {
        changeColor.onTriggerEnter(from(o));
        sign.onTriggerEnter(from(o));
    }
    EXPECT_FALSE(chime.isPlaying());
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(look.sharedMaterial(), before);

    changeColor.onTriggerEnter(from(player));
    sign.onTriggerEnter(from(player));
    EXPECT_TRUE(chime.isPlaying());
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_EQ(look.sharedMaterial(), sign.threePercent);
    // Ten frames of 0.02 make 0.2 seconds, which leaves a margin over the 0.1 expected below.
    for (int i = 0; i < 10; ++i) rt.frame(0.02f);
    const double into = chime.playbackTime();
    EXPECT_GT(into, 0.1);
    changeColor.onTriggerEnter(from(player));
    EXPECT_LT(chime.playbackTime(), into) << "the second pass plays the chime again from its start";
}

TEST_F(Triggers, TheRouteSwitchesAndTheFinishImagesAnswerBothCarsAndNothingElse) {
    for (engine::Object* car : {player, rival, stranger}) {
        // The expected reaction is worked out once, so the same checks serve the cars that must
        // trigger a change and the object that must not.
        const bool reacts = car != stranger;
        engine::Object& first = marker("first", false);
        engine::Object& second = marker("second", true);
        // The first pair starts hidden for On1 to show, and the second starts visible for Off2 to
        // hide.
        engine::Object* cubes[4] = {&cube(false), &cube(false), &cube(true), &cube(true)};
        engine::Object* images[2] = {&cube(false), &cube(false)};
        engine::Object* flags[2] = {&cube(false), &cube(false)};

        auto& on1 = scene->createObject("On1").addComponent<game::wayPoint_Collider_On1>();
        on1.collidersCubes1 = cubes[0];
        on1.colliderCubes2 = cubes[1];
        on1.onTriggerEnter(from(car));
        EXPECT_EQ(spriteOn(first), reacts);
        EXPECT_EQ(cubes[0]->activeSelf() && cubes[1]->activeSelf(), reacts);
        // Exactly one object is tagged "first" in this round, so a car leaves one entry in the
        // list and the stranger leaves none.
        EXPECT_EQ(on1.firstObjects.size(), reacts ? 1u : 0u);

        auto& off2 = scene->createObject("Off2").addComponent<game::wayPoint_Collider_off2>();
        off2.cubeCollider1 = cubes[2];
        off2.cubeCollider2 = cubes[3];
        off2.FinishImage = images[0];
        off2.FinishImage2 = images[1];
        off2.onTriggerEnter(from(car));
        EXPECT_EQ(spriteOn(second), !reacts);
        EXPECT_EQ(cubes[2]->activeSelf() || cubes[3]->activeSelf(), !reacts);
        EXPECT_EQ(images[0]->activeSelf() && images[1]->activeSelf(), reacts);

        auto& on2 = scene->createObject("On2").addComponent<game::wayPoint_Collider_on2>();
        on2.cubeCollider1 = cubes[2];
        on2.cubeCollider2 = cubes[3];
        on2.onTriggerEnter(from(car));
        // True for all three visitors: a car brings back what it hid at Off2, and for the stranger
        // nothing was hidden in the first place. On2 must therefore come after Off2.
        EXPECT_EQ(spriteOn(second), true);
        EXPECT_EQ(cubes[2]->activeSelf() && cubes[3]->activeSelf(), true);

        auto& off1 = scene->createObject("Off1").addComponent<game::wayPoint_Collider_off1>();
        off1.collidersCubes1 = cubes[0];
        off1.colliderCubes2 = cubes[1];
        off1.onTriggerEnter(from(car));
        // Hidden for all three as well: a car undoes what On1 showed, and the stranger never
        // caused it to be shown.
        EXPECT_FALSE(spriteOn(first));
        EXPECT_FALSE(cubes[0]->activeSelf() || cubes[1]->activeSelf());

        auto& text = scene->createObject("Text").addComponent<game::TextScript>();
        // Uses a pair of its own, because Off2 has already shown `images` when a car entered.
        text.FinishImage = flags[0];
        text.FinishImage2 = flags[1];
        text.onTriggerEnter(from(car));
        EXPECT_EQ(flags[0]->activeSelf() && flags[1]->activeSelf(), reacts);

        // The markers are found by tag, so any left over would be found again in the next round
        // and On1 would list two instead of one. The cubes are reached by pointer and can stay.
        for (engine::Object* o : {&first, &second}) scene->destroy(*o);
        rt.frame(0.02f);
    }
}

// Nothing carries the markers' tags at first. One switch shows its cubes as it goes through the
// markers it found, so an empty search shows nothing; the other shows its cubes whatever the
// search gives.
TEST_F(Triggers, WithoutMarkersTheFirstSwitchLeavesItsCubesButTheSecondStillShowsItsOwn) {
    engine::Object* first[2] = {&cube(false), &cube(false)};
    engine::Object* second[2] = {&cube(false), &cube(false)};
    auto& on1 = scene->createObject("On1").addComponent<game::wayPoint_Collider_On1>();
    on1.collidersCubes1 = first[0];
    on1.colliderCubes2 = first[1];
    auto& on2 = scene->createObject("On2").addComponent<game::wayPoint_Collider_on2>();
    on2.cubeCollider1 = second[0];
    on2.cubeCollider2 = second[1];
    on1.onTriggerEnter(from(player));
    on2.onTriggerEnter(from(player));
    EXPECT_FALSE(first[0]->activeSelf() || first[1]->activeSelf()) << "shown once per marker found";
    EXPECT_TRUE(second[0]->activeSelf() && second[1]->activeSelf());

    // Hidden markers are not found: the search looks at active objects only.
    engine::Object& asleep = marker("first", false);
    asleep.setActive(false);
    // The same switch and cubes serve again, which works because the first call left the cubes
    // hidden.
    on1.onTriggerEnter(from(player));
    EXPECT_FALSE(first[0]->activeSelf());
}

// The operator reads the entering object's name as a number and accepts it only if it is the one
// expected next. Counting starts at -1 with 0 expected.
TEST_F(Triggers, TheOperatorCountsPlayerCarsNamedByTheExpectedNumberAndPinsCheckpointZero) {
    for (const char* name : {"00", "1", "2"}) tagged(name, "CheckpointLvl");
    auto& op = scene->createObject("Operator").addComponent<game::CheckPointOperator>();
    // The count of tagged checkpoints and the pointer to "00" are there after the first frame, so
    // the objects have to exist before it.
    rt.frame(0.02f);
    EXPECT_EQ(op.CheckpointCount, 3);
    ASSERT_NE(op.lastCheckpoint, nullptr);
    EXPECT_EQ(op.lastCheckpoint->name, "00");

    // Each visit is a new object whose name carries the number. It has a car's tag and not the
    // checkpoint tag, so it does not add to the three checkpoints.
    const auto enter = [&](const std::string& name, const std::string& tag) {
        engine::Object& o = tagged(name, tag);
        op.onTriggerEnter(from(&o));
    };
    enter("forPlayerCube", "playercar"); // not a number: counts nothing
    enter("1", "playercar");             // out of order
    enter("0", "othercar1");             // not the player's
    EXPECT_EQ(op.checkPoint, -1);
    enter("0", "playercar");
    EXPECT_EQ(op.checkPoint, 0);
    // Passing number 0 also opens a lap, so one accepted visit moves checkPoint from -1 to 0, lap
    // to 1 and the expected number to 1.
    EXPECT_EQ(op.lap, 1);
    EXPECT_EQ(op.nextCheckPoint, 1);
    enter("1", "playercar");
    enter("2", "playercar");
    // With three checkpoints the expected number goes 1, 2 and then back to 0.
    EXPECT_EQ(op.nextCheckPoint, 0) << "wraps after the last";
    EXPECT_EQ(op.lastCheckpoint->name, "2") << "until the next frame";
    // The visit to "2" moved lastCheckpoint, and this frame puts it back on "00", so a changed
    // value lasts no longer than until the next update.
    rt.frame(0.02f);
    EXPECT_EQ(op.lastCheckpoint->name, "00");
}

} // namespace

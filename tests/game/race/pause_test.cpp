// pauseGame: freezing and resuming a local race, the online menu that leaves the race running, and the squeal
// that a shown pause menu holds back.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/particle_system.hpp"
#include "game/race/pauseGame.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace {

using cartest::CarWorld;

// A countdown-like wait in scaled game time.
class Countdown : public engine::Component {
public:
    // Set only after the wait has run out, so the test can tell a wait that is still held from one
    // that is over.
    bool done = false;
    void start() override { startRoutine(run()); }

private:
    engine::Routine run() {
        co_await engine::seconds(1.0f);
        done = true;
    }
};

// Two cars on flat ground, car 0 as the player and car 1 as the computer's, and a pauseGame wired
// to a bare menu and button. The tests call its functions directly in place of button presses,
// then look at the clock, the sounds and which of the two objects is active.
class PauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.ground();
        player = world.car(0, {0, 1, 0});
        ai = world.car(1, {10, 1, 0});
        engine::Object& holder = world.scene->createObject("Pause");
        pause = &holder.addComponent<game::pauseGame>();
        pause->pauseMenu = &world.scene->createObject("PauseMenu");
        pause->pausebutton = &world.scene->createObject("PauseButton");
        // The menu begins hidden, as in a running race; a shown one already counts as a pause for
        // the squeal.
        pause->pauseMenu->setActive(false);
        // Gives the cars time to start, so that their engines are heard before anything is paused;
        // the first test asserts this.
        world.frames(2);
    }
    // The highAccel source stands for the whole engine sound here.
    bool engineRunning(const game::CarParts& car) { return car.drive->highAccel->isPlaying(); }

    CarWorld world;
    game::CarParts player, ai;
    game::pauseGame* pause = nullptr;
};

TEST_F(PauseTest, PausingFreezesTheClockSilencesEveryCarAndOpensTheMenu) {
    ASSERT_TRUE(engineRunning(player));
    ASSERT_TRUE(engineRunning(ai));
    // The car is not skidding, so the squeal is started by hand; otherwise its silence after the
    // pause would prove nothing.
    player.drive->skidSound->play();
    pause->pauseGameFunction();
    EXPECT_FLOAT_EQ(world.rt.time().timeScale, 0.0f);
    EXPECT_FALSE(engineRunning(player));
    EXPECT_FALSE(engineRunning(ai));
    EXPECT_FALSE(player.drive->skidSound->isPlaying());
    EXPECT_TRUE(pause->pauseMenu->activeSelf());
    EXPECT_FALSE(pause->pausebutton->activeSelf());

    const double clock = world.rt.time().time;
    const glm::vec3 at = player.body->transform.position();
    // Frames go on running for two seconds, but at time scale 0 they add nothing to the game
    // clock, so the comparison below can be exact.
    world.seconds(2.0f);
    EXPECT_EQ(world.rt.time().time, clock);
    EXPECT_EQ(player.body->transform.position(), at) << "physics does not step while paused";
}

TEST_F(PauseTest, ResumingRestartsEveryEngineIncludingTheComputerCars) {
    pause->pauseGameFunction();
    pause->ResumeGame();
    EXPECT_FLOAT_EQ(world.rt.time().timeScale, 1.0f);
    EXPECT_TRUE(engineRunning(player));
    EXPECT_TRUE(engineRunning(ai));
    EXPECT_FALSE(player.drive->skidSound->isPlaying()) << "the squeal waits for the next skid";
    EXPECT_FALSE(pause->pauseMenu->activeSelf());
    EXPECT_TRUE(pause->pausebutton->activeSelf());
}

TEST_F(PauseTest, APausedCountdownContinuesWhereItStopped) {
    auto& countdown = world.scene->createObject("Countdown").addComponent<Countdown>();
    world.seconds(0.5f);
    pause->pauseGameFunction();
    world.seconds(5.0f);
    EXPECT_FALSE(countdown.done);
    pause->ResumeGame();
    // Only unpaused time counts towards the one second wait: 0.5 + 0.4 = 0.9 is still short, and
    // the 0.2 after it makes 1.1. Had the five paused seconds counted, the wait would already be
    // over.
    world.seconds(0.4f);
    EXPECT_FALSE(countdown.done);
    world.seconds(0.2f);
    EXPECT_TRUE(countdown.done);
}

TEST_F(PauseTest, TheOnlineMenuLeavesTheRaceRunning) {
    pause->pauseGameFunctionforPWF();
    EXPECT_TRUE(pause->pauseMenu->activeSelf());
    EXPECT_FALSE(pause->pausebutton->activeSelf());
    EXPECT_FLOAT_EQ(world.rt.time().timeScale, 1.0f);
    EXPECT_TRUE(engineRunning(ai));
    const double clock = world.rt.time().time;
    world.seconds(1.0f);
    EXPECT_GT(world.rt.time().time, clock);
    // The online menu has no closing function of its own in this test; the same ResumeGame hides
    // it.
    pause->ResumeGame();
    EXPECT_FALSE(pause->pauseMenu->activeSelf());
}

// A car braking hard from speed locks its rear wheels: both of them skid.
class SkidUnderPauseTest : public PauseTest {
protected:
    // Drives the player above 80 km/h within 15 seconds, then brakes fully until two wheels skid
    // within one more second. The driver callback reads the braking flag on each call, so flipping
    // the flag is enough to change the input.
    void skidding() {
        player.root->addComponent<cartest::ScriptedDriver>().drive = [this](game::Drive& d) {
            d.Go(braking ? 0.0f : 1.0f, 0.0f, braking ? 1.0f : 0.0f);
        };
        ASSERT_GT(world.until([&] { return cartest::kmh(player) > 80.0f; }, 15.0f), 0.0f);
        braking = true;
        ASSERT_GT(world.until(
                      [&] {
                          // numSkidding is brought up to date by CheckForSkid, so the condition
                          // calls it before reading the number.
                          player.drive->CheckForSkid();
                          return player.drive->numSkidding == 2;
                      },
                      1.0f),
                  0.0f);
        // The checks in the loop above may have started the squeal; the tests need to begin with
        // skidding wheels and no sound.
        player.drive->skidSound->stop();
    }
    // Adds up the particles of all smoke systems, so that a new puff at any wheel raises the sum.
    int smoke() {
        int n = 0;
        for (engine::ParticleSystem* p : player.drive->skidSmoke) n += p->particleCount();
        return n;
    }
    bool braking = false;
};

TEST_F(SkidUnderPauseTest, AShownMenuKeepsTheSquealOffButTheSmokeComes) {
    skidding();
    pause->pauseGameFunctionforPWF();
    // No frame runs between this count and the next, so no particle can expire in between and the
    // difference is exactly what CheckForSkid emitted.
    const int before = smoke();
    player.drive->CheckForSkid();
    ASSERT_GT(player.drive->numSkidding, 0);
    EXPECT_EQ(smoke(), before + player.drive->numSkidding) << "one puff per skidding wheel";
    EXPECT_FALSE(player.drive->skidSound->isPlaying());

    pause->ResumeGame();
    // No frame has passed since the check under the menu, so the wheels are as they were and only
    // the hidden menu lets the sound start.
    player.drive->CheckForSkid();
    EXPECT_TRUE(player.drive->skidSound->isPlaying());

    // Already squealing when the menu opens: it carries on while a wheel skids.
    pause->pauseGameFunctionforPWF();
    player.drive->CheckForSkid();
    EXPECT_TRUE(player.drive->skidSound->isPlaying());
}

TEST_F(SkidUnderPauseTest, TheSquealStopsOnlyWhenNoWheelSkids) {
    skidding();
    player.drive->CheckForSkid();
    ASSERT_TRUE(player.drive->skidSound->isPlaying());
    braking = false;
    // Neither throttle nor brake from here on: the car rolls and its wheels can find grip again.
    player.root->getComponent<cartest::ScriptedDriver>()->drive = [](game::Drive& d) {
        d.Go(0.0f, 0.0f, 0.0f);
    };
    ASSERT_GT(world.until(
                  [&] {
                      player.drive->CheckForSkid();
                      return player.drive->numSkidding == 0;
                  },
                  5.0f),
              0.0f);
    // The check that first counts zero skidding wheels is also the one that ends the sound; no
    // further call is needed.
    EXPECT_FALSE(player.drive->skidSound->isPlaying());
}

} // namespace

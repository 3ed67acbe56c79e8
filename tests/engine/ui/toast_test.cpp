// Toasts: a notice shows, fades after its time and goes, in unscaled time; a new notice restarts it.
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// Shows notices on a toast with one second of full display and half a second of fading, so it is
// gone 1.5 seconds after show(). The tests advance time in frames of a sixtieth of a second and
// look at the bubble, its text and its alpha in between.
struct Toasts : UiFixture {
    Toast* toast = nullptr;
    void SetUp() override {
        toast = &makeToast(root());
        toast->showSeconds = 1.0f;
        toast->fadeSeconds = 0.5f;
        frame();
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count, so 0.35 s gives 21 frames even if the
        // product falls just short of 21.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) frame();
    }
};

} // namespace

TEST_F(Toasts, ShowsThenFadesThenHides) {
    EXPECT_FALSE(toast->bubble->activeInHierarchy()) << "hidden until there is something to say";
    toast->show("Copied to the clipboard");
    EXPECT_TRUE(toast->isShowing());
    EXPECT_TRUE(toast->bubble->activeInHierarchy());
    EXPECT_EQ(toast->message->text, "Copied to the clipboard");
    run(0.9f);
    EXPECT_FLOAT_EQ(toast->fade->alpha, 1.0f);
    // 1.25 s in all, halfway through the fade; the next run reaches 1.6 s, past its end.
    run(0.35f);
    EXPECT_GT(toast->fade->alpha, 0.0f);
    EXPECT_LT(toast->fade->alpha, 1.0f);
    run(0.35f);
    EXPECT_FALSE(toast->isShowing());
    EXPECT_FALSE(toast->bubble->activeInHierarchy());
}

TEST_F(Toasts, ANewNoticeReplacesTheOldAndRestartsItsTime) {
    toast->show("first");
    run(1.2f); // fading
    toast->show("second");
    EXPECT_FLOAT_EQ(toast->fade->alpha, 1.0f);
    EXPECT_EQ(toast->message->text, "second");
    // 2.2 s after the first notice, which would have ended at 1.5 s had the second not restarted
    // the time.
    run(1.0f);
    EXPECT_TRUE(toast->isShowing());
}

TEST_F(Toasts, RunsWhileTheGameIsPaused) {
    rt.time().timeScale = 0.0f;
    toast->show("Copied to the clipboard");
    run(2.0f);
    EXPECT_FALSE(toast->isShowing());
}

TEST_F(Toasts, NeverTakesAClickFromWhatLiesUnder) {
    int clicks = 0;
    makeButton(root(), rectAt(AnchorPreset::Bottom, {0.0f, 48.0f}, {640.0f, 64.0f}), "Under",
               [&] { ++clicks; });
    toast->object().setParent(nullptr); // keep it above the button in draw order
    toast->object().setParent(&root());
    toast->show("notice");
    // The button spans y from 48 to 112, so this hits its centre, with the notice showing above
    // it.
    click({640.0f, 80.0f});
    EXPECT_EQ(clicks, 1);
}

// The interstitials as players expect them: none after a player's first race (a level asks twice), at most
// one every three minutes, none when the settings panel turns them off, while the rewarded videos stay.
#include "ads_game_fixture.hpp"
#include "engine/ui/text.hpp"

using namespace adsgame;

namespace {

struct Pacing : AdsGameFixture {
    Pacing() { openAdScene(); }
    // A race's end in a scene of its own, `seconds` after the last one.
    int endOfRaceAfter(double seconds) {
        rt.time().unscaledTime += seconds;
        openAdScene(rt.activeSceneIndex() == adScene ? otherAdScene : adScene);
        const std::size_t before = video.shown.size();
        manager().ShowInterstitial();
        return static_cast<int>(video.shown.size() - before);
    }
};

TEST_F(Pacing, ThePlayersFirstRaceEndsWithoutAnInterstitialEvenWhenItAsksTwice) {
    profile->setInt(game::keys::firstRaceOver, 0);
    manager().ShowInterstitial();
    manager().ShowInterstitial();
    EXPECT_TRUE(video.shown.empty());
    EXPECT_EQ(profile->getInt(game::keys::firstRaceOver), 1);
    EXPECT_EQ(endOfRaceAfter(1.0), 1) << "the second race has one";
}

TEST_F(Pacing, AtMostOneInterstitialEveryThreeMinutes) {
    EXPECT_EQ(endOfRaceAfter(0.0), 1);
    EXPECT_EQ(endOfRaceAfter(60.0), 0);
    EXPECT_EQ(endOfRaceAfter(119.0), 0) << "179 s after the last";
    EXPECT_EQ(endOfRaceAfter(1.5), 1);
    EXPECT_EQ(endOfRaceAfter(10.0), 0) << "counted from the one shown, not the ones refused";
}

TEST_F(Pacing, SwitchedOffThereAreNoInterstitialsButTheRewardedVideosStay) {
    profile->setInt(game::keys::optionInterstitials, 0);
    EXPECT_EQ(endOfRaceAfter(0.0), 0);
    manager().ShowRewardedVideo();
    EXPECT_EQ(video.shown, std::vector<std::string>{"rewardedVideo"});
    profile->setInt(game::keys::optionInterstitials, 1);
    EXPECT_EQ(endOfRaceAfter(200.0), 1);
}

TEST_F(Pacing, TheHomeMenusSettingsPanelTurnsThemOffAndOn) {
    open(SceneId::HomeMenu);
    press("onClickSetting");
    frame(); // the panel's first frame reads the stored options
    EXPECT_EQ(text("toggleInterstitials"), "ADS AFTER RACES: ON");
    press("toggleInterstitials");
    EXPECT_EQ(text("toggleInterstitials"), "ADS AFTER RACES: OFF");
    EXPECT_EQ(profile->getInt(game::keys::optionInterstitials), 0);
    EXPECT_EQ(endOfRaceAfter(0.0), 0);

    open(SceneId::HomeMenu);
    press("onClickSetting");
    frame(); // the panel's first frame reads the stored options
    EXPECT_EQ(text("toggleInterstitials"), "ADS AFTER RACES: OFF") << "as stored";
    press("toggleInterstitials");
    EXPECT_EQ(profile->getInt(game::keys::optionInterstitials), 1);
}

} // namespace

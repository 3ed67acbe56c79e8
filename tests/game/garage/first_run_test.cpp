// The first run (getBonus on scene 2): the name step and its next button, the bonus that sets the balance,
// continue handing the showroom over, and a game closed half way.
#include "engine/ui/input_field.hpp"
#include "game/garage/getBonus.hpp"
#include "garage_fixture.hpp"

using namespace garagetest;

namespace {

// The tests walk the first run through its buttons and check which step's objects are shown.
// Progress lives in the profile: "NextClicked" becomes 1 after the name step, "isgiven" becomes 1
// with the bonus and 2 with continue, and "conti" becomes 1 at the end. Opening the garage with
// some of these keys already set therefore resumes at the matching step, which the later tests use
// instead of pressing through. Typing helpers end with a frame because the next button follows the
// field's text once per frame.
struct FirstRun : GarageFixture {
    // The search includes inactive objects, so the component is found even when its part of the
    // screen is hidden.
    game::getBonus& bonus() { return *rt.activeScene()->findObjectOfType<game::getBonus>(true); }
    engine::InputField& field() { return *bonus().playerName; }
    void typeName(const std::string& text) {
        ui.setFocus(&field());
        field().insertText(text);
        frame();
    }
    // Deletes through the field's own backspace, one step at a time, as a player would, rather
    // than overwriting the text.
    void clearName() {
        while (!field().text().empty()) field().backspace();
        frame();
    }
    // The showroom's own controls, which the first run hands out.
    std::vector<bool> showroomControls() {
        // The order is forward, backward, buy, select, car data; every expected list in these
        // tests relies on it.
        game::getBonus& b = bonus();
        return {shown(b.forward), shown(b.backward), shown(b.BuyCarButton), shown(b.selectCar),
                shown(b.AllCarsData)};
    }
    const std::vector<bool> none{false, false, false, false, false};
    const std::vector<bool> all{true, true, true, true, true};
};

} // namespace

TEST_F(FirstRun, ANewPlayerNamesThemselfTakesTheBonusAndGetsTheShowroom) {
    open(SceneId::Garage);
    game::getBonus& b = bonus();
    for (engine::Object* o : {b.FirstText, b.SecondText, b.ThirdText, b.EnterNameField})
        EXPECT_TRUE(shown(o));
    EXPECT_FALSE(shown(b.NextButton)) << "no name yet";
    EXPECT_EQ(field().text(), "") << "a new player's field starts empty, not with the default name";
    EXPECT_EQ(showroomControls(), none);
    EXPECT_FALSE(shown("changeScene")) << "the way home waits for the end of the first run";

    typeName("Asha");
    EXPECT_TRUE(shown(b.NextButton));
    clearName();
    EXPECT_FALSE(shown(b.NextButton)) << "typing a name and deleting it again hides next";
    typeName("  Asha Rao  ");
    // Ending the edit is what stores the name. The outer spaces are trimmed and the inner one is
    // kept.
    field().endEdit();
    EXPECT_EQ(profile->getString("playerName"), "Asha Rao") << "stored as the home menu's field stores it";

    press("NextButtonfn");
    EXPECT_EQ(profile->getInt("NextClicked"), 1);
    for (engine::Object* o : {b.FirstText, b.SecondText, b.ThirdText, b.EnterNameField, b.NextButton})
        EXPECT_FALSE(shown(o));
    for (engine::Object* o : {b.FourthText, b.FifthText, b.SixthText, b.SevenText, b.GetCashButton})
        EXPECT_TRUE(shown(o));
    // The field still holds a name, so this frame would bring next back if its rule looked at the
    // text alone.
    frame();
    EXPECT_FALSE(shown(b.NextButton)) << "after the next step it stays hidden, a name in the field or not";

    // Adding the bonus would give 12500, so a result of 10000 can only come from setting the
    // balance.
    profile->setInt("coins", 2500); // coins from somewhere before the bonus
    press("addcash");
    EXPECT_EQ(coins(), 10000) << "the bonus sets the balance rather than adding to it";
    EXPECT_EQ(profile->getInt("isgiven"), 1);
    for (engine::Object* o : {b.FourthText, b.SevenText, b.GetCashButton, b.AllCarsData})
        EXPECT_FALSE(shown(o));
    for (engine::Object* o : {b.EightText, b.NineText, b.tenthText, b.continueButton}) EXPECT_TRUE(shown(o));

    press("ContinueButton");
    EXPECT_EQ(profile->getInt("conti"), 1);
    EXPECT_EQ(profile->getInt("isgiven"), 2);
    EXPECT_FALSE(shown(b.CashAddedPanel));
    EXPECT_EQ(showroomControls(), all);
    // The way home and the showroom's own rules react on the frame after continue, not within the
    // press.
    frame();
    EXPECT_TRUE(shown("changeScene"));
    EXPECT_TRUE(shown(showroom().selectButton)) << "the showroom now runs its controls: car 0 is owned";
    EXPECT_FALSE(shown(showroom().buybutton));
}

TEST_F(FirstRun, ABlankNameStoresNothingAndKeepsNextHidden) {
    open(SceneId::Garage);
    // Spaces and a tab trim down to nothing, which counts as no name: the key is not even created
    // and the field is emptied.
    typeName("   \t ");
    field().endEdit();
    frame();
    EXPECT_FALSE(profile->hasKey("playerName"));
    EXPECT_EQ(field().text(), "");
    EXPECT_FALSE(shown(bonus().NextButton));
}

TEST_F(FirstRun, AGameClosedAfterTheBonusButBeforeContinueReturnsToTheContinueStep) {
    // These keys are what the profile holds between the bonus and continue; "conti" is still
    // missing.
    profile->setInt("NextClicked", 1);
    profile->setInt("isgiven", 1);
    profile->setInt("coins", 10000);
    open(SceneId::Garage);
    game::getBonus& b = bonus();
    EXPECT_EQ(showroomControls(), all) << "the arrows, buy and select come back at once";
    for (engine::Object* o : {b.FirstText, b.EnterNameField, b.NextButton, b.GetCashButton})
        EXPECT_FALSE(shown(o));
    // Without the continue step the first run could never end, and the showroom never take its controls.
    EXPECT_TRUE(shown(b.continueButton));
    EXPECT_TRUE(shown(b.EightText));
    EXPECT_EQ(coins(), 10000) << "nothing is paid a second time";
    press("ContinueButton");
    EXPECT_EQ(profile->getInt("conti"), 1);
    EXPECT_FALSE(shown(b.CashAddedPanel));
}

TEST_F(FirstRun, AReturningPlayerGoesStraightToTheShowroom) {
    returningPlayer(3000);
    profile->setString("playerName", "Asha");
    open(SceneId::Garage);
    EXPECT_FALSE(shown(bonus().CashAddedPanel));
    // The third entry is buy, the only control hidden here.
    EXPECT_EQ(showroomControls(), (std::vector<bool>{true, true, false, true, true}))
        << "the showroom's own rule hides buy on car 0, which is owned";
    EXPECT_TRUE(shown("changeScene"));
    EXPECT_EQ(coins(), 3000);
}

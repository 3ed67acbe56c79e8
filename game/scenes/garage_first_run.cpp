// The first run's card: three steps of texts over the same places, each step with its button.
#include "game/scenes/garage_first_run.hpp"

#include "engine/ui/ui_builders.hpp"
#include "game/garage/getBonus.hpp"
#include "game/scenes/menu_screen.hpp"
#include "game/shell/PlayerNameField.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

// The step's heading and three lines, over the same places in every step.
engine::Object* heading(engine::Object& card, const char* text, const char* name) {
    return &menu::heading(card, text, {0, -36}, 36, menu::gold, name).object();
}

engine::Object* line(engine::Object& card, int row, const char* text, const char* name) {
    engine::Text& t =
        menu::line(card, text, {0, 96.0f - 44.0f * static_cast<float>(row)}, {520, 40}, 24, name);
    t.color = menu::white;
    return &t.object();
}

// The step buttons all take this one place at the bottom of the card, so only one may be active at
// a time.
engine::Object* stepButton(engine::Object& card, const char* label, const char* operation,
                           std::function<void()> onClick) {
    return &menu::button(card, AnchorPreset::Bottom, {0, 30}, {320, 72}, label, operation, std::move(onClick))
                .object();
}

} // namespace

// Builds the parts of all three steps at once, stacked on each other, and leaves only the name
// step showing. getBonus sits on the card itself and gets each part in a field; the buttons call
// its methods to move on. The returned reference is good for as long as the card exists.
getBonus& addFirstRunCard(engine::Object& canvas) {
    engine::Panel& panel = engine::makePanel(canvas, rectAt(AnchorPreset::Center, {0, 40}, {580, 400}),
                                             menu::card, "CashAddedPanel");
    panel.cornerRadius = 18.0f;
    engine::Object& card = panel.object();
    getBonus& bonus = card.addComponent<getBonus>();
    // The button callbacks outlive this function, so they copy a pointer to the component.
    getBonus* b = &bonus;

    bonus.FirstText = heading(card, "WELCOME TO KESTRUNE", "FirstText");
    bonus.SecondText = line(card, 0, "Every driver in the race carries a name.", "SecondText");
    bonus.ThirdText = line(card, 1, "Type yours, then press next.", "ThirdText");
    // The field covers -72 to -8 from the middle. A third line, centred at 8, would reach down to
    // -12 and touch it, so this step has room for rows 0 and 1 only.
    engine::Object& entry =
        engine::makeGroup(card, rectAt(AnchorPreset::Center, {0, -40}, {360, 64}), "EnterNameField").object();
    engine::InputField& field =
        engine::makeInputField(entry, engine::stretch(), "your name", 28, "playerName");
    field.object().addComponent<PlayerNameField>().blankWhenUnnamed = true;
    bonus.EnterNameField = &entry;
    bonus.playerName = &field;
    bonus.NextButton = stepButton(card, "NEXT", "NextButtonfn", [b] { b->NextButtonfn(); });
    // The first step opens without its button, although its texts are showing; getBonus holds the
    // pointer it needs to bring the button up.
    bonus.NextButton->setActive(false);

    bonus.FourthText = heading(card, "YOUR STARTING COINS", "FourthText");
    bonus.FifthText = line(card, 0, "Two cars wait in your garage already.", "FifthText");
    bonus.SixthText = line(card, 1, "Take 10000 coins towards a third.", "SixthText");
    bonus.SevenText = line(card, 2, "Faster cars cost more: win races to afford them.", "SevenText");
    // The figure here and in the texts around it is only wording. The coins are paid by addcash,
    // so a change of amount has to be made in both places.
    bonus.GetCashButton = stepButton(card, "GET 10000 COINS", "addcash", [b] { b->addcash(); });

    bonus.EightText = heading(card, "10000 COINS ADDED", "EightText");
    bonus.NineText = line(card, 0, "Browse the cars with the arrows, or Left and Right.", "NineText");
    bonus.tenthText = line(card, 1, "Buy one, select it and get ready to race.", "tenthText");
    bonus.continueButton = stepButton(card, "CONTINUE", "ContinueButton", [b] { b->ContinueButton(); });

    // The name step shows first; the other steps wait for their buttons.
    for (engine::Object* o :
         {bonus.FourthText, bonus.FifthText, bonus.SixthText, bonus.SevenText, bonus.GetCashButton,
          bonus.EightText, bonus.NineText, bonus.tenthText, bonus.continueButton})
        o->setActive(false);
    // Must be set before returning: buildGarage reads this field to know which panel keeps the way
    // home hidden.
    bonus.CashAddedPanel = &card;
    return bonus;
}

} // namespace game

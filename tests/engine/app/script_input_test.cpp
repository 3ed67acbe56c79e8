// Player scripts' hands: press, focus, type and key reach the game through the input and the UI, as a
// player's mouse and keyboard do, and say what is on screen when they cannot.
#include "script_fixture.hpp"

#include "engine/ui/input_field.hpp"

using namespace scripttest;

namespace {

// Scripts act as the player here: press, focus, type and key lines become SDL events that the
// runner passes to Input::handleEvent, and the UI and the components react to them in the frame
// that follows. KeyWatch sits in the scene and counts what the input service reports for Space,
// while nameField() finds the text field for the typing test. Failures are checked by their full
// message, which lists the buttons or fields that could have been meant. The last tests cover how
// a script ends when its own click makes the game quit.
class KeyWatch : public Component {
public:
    int heldFrames = 0;
    int presses = 0;
    // The counts grow by at most one per frame: heldFrames for as long as the key is down, presses
    // only in the frame where it goes down.
    void update() override {
        Input* in = runtime().service<Input>();
        if (in->key(Key::Space)) ++heldFrames;
        if (in->keyDown(Key::Space)) ++presses;
    }
};

// The lookup is repeated on each call and goes to the scene active at that moment. It gives null
// if the object or its component is absent, so callers check before they use it.
InputField* nameField(Runtime& rt) {
    Object* o = rt.activeScene()->find("NameField");
    return o ? o->getComponent<InputField>() : nullptr;
}

} // namespace

TEST_F(ScriptScene, PressClicksTheButtonByLabelOrObjectNameIgnoringCase) {
    // The first two match the label "Play", the third the object name "PlayButton".
    for (const char* line : {"press Play", "press PLAY", "press playbutton"}) {
        SCOPED_TRACE(line);
        // Each successful press leaves scene 1 active, where there is no Play button.
        rt.loadSceneImmediately(0);
        const int before = plays;
        Outcome o = play(std::string(line) + "\nexpect scene 1\n");
        EXPECT_EQ(o.state, ScriptRunner::State::Finished) << o.err;
        EXPECT_EQ(plays, before + 1);
        // Down in one frame, up in the next, and the scene switch at the end of that one; the script looks
        // at the new screen once it has run its first frame.
        EXPECT_EQ(o.frames, 3u);
    }
}

TEST_F(ScriptScene, PressThatFindsNoButtonListsTheButtonsOnScreen) {
    struct Case {
        const char* script;
        const char* line;
    };
    const Case cases[] = {
        {"press Settings",
         "script: line 1: no active, interactable button is named or labelled \"Settings\"; "
         "buttons on screen: \"Play\" (PlayButton), \"Quit\" (QuitApplication), "
         "\"Shop\" (Shop, not interactable)\n"},
        {"# the shop is locked\n\npress Shop\nprint scene",
         "script: line 3: no active, interactable button is named or labelled \"Shop\"; buttons on screen: "
         "\"Play\" (PlayButton), \"Quit\" (QuitApplication), \"Shop\" (Shop, not interactable)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome o = play(c.script);
        EXPECT_EQ(o.state, ScriptRunner::State::Failed);
        EXPECT_EQ(o.err, c.line);
        EXPECT_EQ(o.out, "") << "no line after the failed one runs";
    }
    EXPECT_EQ(plays, 0);
}

TEST_F(ScriptScene, PressOnACoveredButtonFailsRatherThanClickingWhatLiesOnTop) {
    Object& canvas = *rt.activeScene()->find("Canvas");
    // The panel shares Play's centre at (0, 100) and is larger, 400 by 100 against 300 by 60, so
    // it hides the whole button, including the point where press would click.
    makePanel(canvas, rectAt(AnchorPreset::Center, {0, 100}, {400, 100}), glm::vec4(0, 0, 0, 1), "Curtain");
    Outcome o = play("press Play");
    EXPECT_EQ(o.state, ScriptRunner::State::Failed);
    EXPECT_EQ(o.err, "script: line 1: the button \"Play\" is covered at its centre\n");
    EXPECT_EQ(plays, 0);
}

TEST_F(ScriptScene, FocusThenTypeFillsTheFieldThroughTheKeyboardPath) {
    // After the C++ escapes the script holds \" inside a quoted word, which stands for a plain
    // quote mark. The text is long enough to need several text events, which must arrive in order.
    Outcome o =
        play("focus namefield\ntype \"Asha \\\"the fast\\\" Rao, a name longer than one SDL text event\"\n"
             "key Backspace\nkey Return");
    EXPECT_EQ(o.state, ScriptRunner::State::Finished) << o.err;
    ASSERT_NE(nameField(rt), nullptr);
    // Backspace took the last letter, turning "event" into "even".
    EXPECT_EQ(nameField(rt)->text(), "Asha \"the fast\" Rao, a name longer than one SDL text even");
    EXPECT_FALSE(nameField(rt)->isEditing()) << "Return ends the edit";
}

TEST_F(ScriptScene, TypeWithoutAFocusedFieldAndFocusOfAMissingFieldFail) {
    Outcome typed = play("type hello");
    EXPECT_EQ(typed.err, "script: line 1: no input field has the focus (focus NAME first)\n");
    // PlayButton is on screen but is a button, so focus does not accept it and names the one input
    // field instead.
    Outcome focused = play("focus PlayButton");
    EXPECT_EQ(focused.err, "script: line 1: no active, interactable input field is named \"PlayButton\"; "
                           "fields on screen: \"\" (NameField)\n");
}

TEST_F(ScriptScene, KeyTapsForOneFrameOrHoldsForItsSeconds) {
    // The watch stays in the scene for both plays, so the second set of counts includes the first.
    // The lower-case "space" also shows that key names ignore case.
    KeyWatch& watch = rt.activeScene()->createObject("Watch").addComponent<KeyWatch>();
    Outcome tap = play("key space");
    EXPECT_EQ(tap.state, ScriptRunner::State::Finished) << tap.err;
    EXPECT_EQ(watch.presses, 1);
    EXPECT_EQ(watch.heldFrames, 1);
    Outcome hold = play("key Space 0.5");
    EXPECT_EQ(hold.state, ScriptRunner::State::Finished) << hold.err;
    EXPECT_EQ(watch.presses, 2);
    EXPECT_EQ(watch.heldFrames, 1 + 30); // half a second of 1/60 s frames
}

TEST_F(ScriptScene, KeysReachTheUiAsAKeyboardDoes) {
    // Tab focuses the first button, Return presses it.
    Outcome o = play("key Tab\nkey Return\nexpect scene 1");
    EXPECT_EQ(o.state, ScriptRunner::State::Finished) << o.err;
    EXPECT_EQ(plays, 1);
}

TEST_F(ScriptScene, TheLastLinesEventsStillGetTheirFrame) {
    // The click quits the game during the frame after the last step, so play() calls runEnded() on
    // its next round. With no line left to run, the script still counts as finished.
    Outcome o = play("press Quit");
    EXPECT_EQ(o.state, ScriptRunner::State::Finished) << o.err;
    EXPECT_TRUE(rt.quitRequested());
}

TEST_F(ScriptScene, LinesLeftWhenTheGameQuitsFailTheScript) {
    // Here a line is still waiting when the quit is noticed, so runEnded() fails the script and
    // names that line, not the press that caused the quit.
    Outcome o = play("press Quit\nprint scene");
    EXPECT_EQ(o.state, ScriptRunner::State::Failed);
    EXPECT_EQ(o.err, "script: line 2: the game quit before the script ended\n");
}

// Input fields: typing through the input, backspace and caret keys, the limit, content types, end of edit.
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// Types into one centred input field and records what its two callbacks report. SetUp attaches
// listeners that append to changes and ends, so a test can check how often each callback ran as
// well as its text. Typing has an effect only after focusByClick() or Tab has given the field the
// focus, and most edits are then checked through the field's text and caret.
struct Fields : UiFixture {
    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
    const glm::vec2 at{640, 360};
    void SetUp() override {
        field = &makeInputField(root(), rectAt(AnchorPreset::Center, {0, 0}, {400, 60}), "Enter ID");
        field->onValueChanged.addListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.addListener([this](const std::string& s) { ends.push_back(s); });
    }
    void focusByClick() { click(at); }
};

} // namespace

TEST_F(Fields, TypingGoesToTheFocusedFieldOnly) {
    type("ab");
    EXPECT_EQ(field->text(), "") << "not focused yet";
    focusByClick();
    EXPECT_TRUE(field->isEditing());
    type("ab");
    type("c");
    EXPECT_EQ(field->text(), "abc");
    // Two entries, not three: the adjacent literals join into "ab". The callback runs once for
    // each batch of typed text, not for each character.
    EXPECT_EQ(changes, (std::vector<std::string>{"a"
                                                 "b",
                                                 "abc"}));
    EXPECT_EQ(field->textComponent->text, "abc");
    EXPECT_FALSE(field->placeholder->enabled());
}

TEST_F(Fields, BackspaceDeleteAndCaretKeys) {
    focusByClick();
    type("hello");
    EXPECT_EQ(field->caretPosition(), 5u);
    tap(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(field->text(), "hell");
    tap(SDL_SCANCODE_LEFT);
    tap(SDL_SCANCODE_LEFT);
    EXPECT_EQ(field->caretPosition(), 2u);
    // The caret stands at 2, so X goes between "he" and "ll" and the caret moves to 3. Delete then
    // removes the l after it.
    type("X");
    EXPECT_EQ(field->text(), "heXll");
    tap(SDL_SCANCODE_DELETE);
    EXPECT_EQ(field->text(), "heXl");
    tap(SDL_SCANCODE_HOME);
    tap(SDL_SCANCODE_BACKSPACE); // nothing before the caret
    EXPECT_EQ(field->text(), "heXl");
    tap(SDL_SCANCODE_END);
    EXPECT_EQ(field->caretPosition(), 4u);
    // Everything gone: the placeholder shows again.
    for (int i = 0; i < 4; ++i) tap(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->placeholder->enabled());
}

TEST_F(Fields, HeldBackspaceRepeats) {
    focusByClick();
    type("abcdef");
    key(SDL_SCANCODE_BACKSPACE, true);
    // The press alone removes one character, so the other five must go by repeats; repeats on the
    // emptied field do nothing.
    for (int i = 0; i < 60; ++i) frame(); // one second held
    key(SDL_SCANCODE_BACKSPACE, false);
    frame();
    EXPECT_EQ(field->text(), "");
}

TEST_F(Fields, MultiByteCharactersEditAsOne) {
    focusByClick();
    type("n\xC3\xA9"); // "né"
    // The caret counts bytes: one for n and two for é. Backspace must remove both bytes, or half a
    // character would remain.
    EXPECT_EQ(field->caretPosition(), 3u);
    tap(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(field->text(), "n");
}

TEST_F(Fields, CharacterLimitAndContentTypes) {
    struct Case {
        ContentType type;
        int limit;
        std::vector<const char*> typed;
        std::string expected;
    };
    // A limit of 0 means no limit. With a limit of 6, "5678" is taken in part: only 5 and 6 still
    // fit after "1234". For integers a minus counts only at the start, so the second one is
    // dropped along with the letter.
    const Case cases[] = {
        {ContentType::Standard, 6, {"1234", "5678"}, "123456"},
        {ContentType::Standard,
         3,
         {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
         "\xC3\xA9\xC3\xA9\xC3\xA9"}, // characters, not bytes
        {ContentType::IntegerNumber, 0, {"-12a3", "-"}, "-123"},
        {ContentType::Alphanumeric, 0, {"ab c!9"}, "abc9"},
        {ContentType::Standard, 0, {"one\ttwo"}, "onetwo"}, // control characters never get in
    };
    focusByClick();
    for (const Case& c : cases) {
        // The field keeps its focus and text from case to case, so it is emptied before the next
        // rules apply.
        field->setText("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        for (const char* t : c.typed) type(t);
        EXPECT_EQ(field->text(), c.expected);
    }
}

TEST_F(Fields, SetTextCutsToTheLimitAndTellsOnlyChanges) {
    field->characterLimit = 6;
    field->setText("12345678");
    EXPECT_EQ(field->text(), "123456");
    // This equals the text already held after the cut, so no second change is reported.
    field->setText("123456");
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_TRUE(ends.empty());
}

TEST_F(Fields, EnterEndsTheEditAndTellsTheText) {
    focusByClick();
    type("42");
    tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(ends, (std::vector<std::string>{"42"}));
    type("7");
    EXPECT_EQ(field->text(), "42");
}

TEST_F(Fields, PressingElsewhereOrTabEndsTheEdit) {
    focusByClick();
    type("x");
    // The field spans x 440 to 840 and y 330 to 390, so this point misses it.
    click({20, 20});
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(ends.size(), 1u);

    // The field is the only thing that can take focus, so Tab returns to it.
    tap(SDL_SCANCODE_TAB);
    EXPECT_TRUE(field->isEditing());
    // Gives the next Tab somewhere else to go; alone, the field would get the focus straight back.
    Button& b = makeButton(root(), rectAt(AnchorPreset::Top, {0, -10}, {100, 40}), "B");
    (void)b;
    tap(SDL_SCANCODE_TAB);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(Fields, HiddenWhileEditingStopsWithoutCallbacks) {
    focusByClick();
    // Hiding drops the focus without reporting an end of edit, and showing the field again does
    // not restore it, so the later typing is ignored.
    field->object().setActive(false);
    EXPECT_EQ(ui.focus(), nullptr);
    EXPECT_TRUE(ends.empty());
    field->object().setActive(true);
    type("z");
    EXPECT_EQ(field->text(), "");
}

TEST_F(Fields, PasteWithoutAClipboardDoesNothing) {
    focusByClick();
    key(SDL_SCANCODE_LCTRL, true);
    tap(SDL_SCANCODE_V);
    key(SDL_SCANCODE_LCTRL, false);
    frame();
    EXPECT_EQ(field->text(), "");
}

TEST_F(Fields, CaretIsDrawnWhileEditing) {
    focusByClick();
    type("ab");
    ui.buildDrawList(); // typing restarts the blink, so the caret is on now
    const std::size_t editing = ui.drawList().quadCount();
    field->endEdit();
    ui.buildDrawList();
    // The text is unchanged, so the one missing quad is the caret.
    EXPECT_EQ(ui.drawList().quadCount(), editing - 1);
}

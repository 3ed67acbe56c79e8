// The player's name: "Player" until one is stored, and what the menu's name field may store.
#include "engine/ui/input_field.hpp"
#include "game/shared/player_name.hpp"
#include "game/shell/PlayerNameField.hpp"
#include "shell_fixture.hpp"

using namespace shelltest;

// No profile, no stored name and a name of blanks all end in the same default, so a caller can
// show the result without checking it.
TEST(PlayerName, AFreshProfileIsCalledPlayer) {
    auto profile = engine::Profile::inMemory();
    EXPECT_EQ(game::displayName(nullptr), "Player");
    EXPECT_EQ(game::displayName(profile.get()), "Player");
    profile->setString("playerName", "   ");
    EXPECT_EQ(game::displayName(profile.get()), "Player") << "a blank stored name shows no one";
    profile->setString("playerName", "Ana");
    EXPECT_EQ(game::displayName(profile.get()), "Ana");
}

TEST(PlayerName, TheFieldKeepsOneToSixteenVisibleCharacters) {
    struct Case {
        const char* typed;
        const char* stored; // null: refused, the old name stays
    };
    // Outer blanks are trimmed and inner ones kept, and control characters are dropped while the
    // printable "[31m" after one stays. The limit counts characters, not bytes: "Zoë Ørsted-Ñúñez"
    // is 16 characters but 21 bytes in UTF-8, and only the "!" after it is cut.
    const Case cases[] = {
        {"Ana", "Ana"},
        {"  Ana  Lee \t", "Ana  Lee"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
        {"Zoë Ørsted-Ñúñez!", "Zoë Ørsted-Ñúñez"},
        {"a\x1b[31mb\nc", "a[31mbc"},
        {"", nullptr},
        {"     ", nullptr},
        {"\t\n\r", nullptr},
    };
    for (const Case& c : cases) {
        auto profile = engine::Profile::inMemory();
        // A name is stored beforehand so that a refusal shows twice: storePlayerName returns
        // false, and "Old" is still there.
        profile->setString("playerName", "Old");
        EXPECT_EQ(game::storePlayerName(*profile, c.typed), c.stored != nullptr) << c.typed;
        EXPECT_EQ(profile->getString("playerName"), c.stored ? c.stored : "Old") << c.typed;
    }
}

namespace {

// The scene is loaded in the constructor, so the field already shows its name when a test begins.
struct NameField : ShellFixture {
    engine::InputField* field = nullptr;
    NameField() {
        scene(0, "Menu", [this](engine::Scene& s) {
            engine::Object& o = s.createObject("playerName");
            field = &o.addComponent<engine::InputField>();
            o.addComponent<game::PlayerNameField>();
        });
        rt.loadSceneImmediately(0);
        frame();
    }
    // This follows a player's steps in order: focus, text, end of the edit. The tests look at the
    // profile and the field after that end.
    void enter(const std::string& text) {
        ui.setFocus(field);
        field->setText(text);
        field->endEdit();
    }
};

} // namespace

TEST_F(NameField, ShowsPlayerThenStoresWhatIsTypedAndKeepsTheOldOnBlank) {
    EXPECT_EQ(field->text(), "Player");
    EXPECT_FALSE(profile->hasKey("playerName")) << "showing the default writes nothing";
    EXPECT_EQ(field->characterLimit, 16);
    enter("  Mira ");
    EXPECT_EQ(profile->getString("playerName"), "Mira");
    EXPECT_EQ(field->text(), "Mira");
    enter("   ");
    EXPECT_EQ(profile->getString("playerName"), "Mira");
    EXPECT_EQ(field->text(), "Mira") << "the field shows the name that stays";
}

// What ships: every setting present and valid in content/settings.json, and the published version label
// (version.txt) equal to this build's.
#include <fstream>
#include <iterator>

#include "engine/core/content_folder.hpp"
#include "game/shared/game_version.hpp"
#include "game/shared/setting_keys.hpp"
#include "shell_fixture.hpp"

using namespace shelltest;

TEST_F(ShellFixture, TheShippedSettingsAreCompleteAndPassTheirChecks) {
    const engine::Settings s =
        engine::loadSettings(game::settings::schema, engine::contentFile("settings.json"), "", rt.log());
    EXPECT_TRUE(logged->entries().empty()) << logged->entries().front().line;
    // No room server address: the lobby then hosts the rooms inside the game itself.
    for (const engine::SettingRule& rule : game::settings::schema)
        EXPECT_EQ(s.get(rule.key).empty(), rule.key == game::settings::roomServer) << rule.key;
    EXPECT_EQ(s.get(game::settings::versionFile).rfind("https://", 0), 0u);
}

TEST(Version, ThePublishedLabelIsThisBuildsWithOneLineEnd) {
    std::ifstream in(KESTRUNE_SOURCE_DIR "/version.txt", std::ios::binary);
    const std::string published((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(published, std::string(game::gameVersion) + "\n");
}

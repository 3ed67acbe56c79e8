// The installed game: `cmake --install` into a temporary prefix lays out a binary, content and fonts that
// run from any folder, and keep running when the whole tree is moved.
#include "cli_run.hpp"

using namespace clitest;

TEST_F(Cli, TheInstalledCopyRunsFromAnyFolder) {
    const fs::path prefix = dir / "prefix";
    Result installed =
        run("--install " KESTRUNE_BINARY_DIR " --prefix " + prefix.string(), "", KESTRUNE_CMAKE);
    ASSERT_EQ(installed.code, 0) << installed.out;
    EXPECT_TRUE(fs::exists(prefix / "bin/kestrune"));
    EXPECT_TRUE(fs::exists(prefix / "share/kestrune/content/cars.json"));
    EXPECT_TRUE(fs::exists(prefix / "share/kestrune/content/fonts/DejaVuSans.ttf"));

    // Moved after the install: the binary finds its content from where it is, not where it was built.
    const fs::path moved = dir / "elsewhere";
    fs::rename(prefix, moved);
    const std::string binary = "cd / && " + (moved / "bin/kestrune").string();
    Result game = run("--headless --verbose --scene 11 --frames 3 " + profile, "", binary);
    EXPECT_EQ(game.code, 0) << game.out;
    EXPECT_NE(game.out.find("content: " + (moved / "share/kestrune/content").string() +
                            " (in the install's share folder)"),
              std::string::npos)
        << game.out;
    EXPECT_EQ(game.out.find("cannot be read"), std::string::npos) << game.out;
    EXPECT_EQ(game.out.find(KESTRUNE_SOURCE_DIR), std::string::npos) << "the source tree is never read";

    Result sim = run("sim --cars 1", "", binary);
    EXPECT_EQ(sim.code, 0) << sim.out;

    // --content wins over both; a folder without the files says which file it missed.
    fs::create_directories(dir / "empty");
    Result empty = run("--headless --verbose --scene 11 --frames 1 --content " + (dir / "empty").string() +
                           " " + profile,
                       "", binary);
    EXPECT_NE(empty.out.find("content: " + (dir / "empty").string() + " (given by --content)"),
              std::string::npos)
        << empty.out;
    EXPECT_NE(empty.out.find((dir / "empty").string() + "/"), std::string::npos) << empty.out;
}

// The temporary-profile note: shown on every screen when the profile cannot be saved, absent otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/text.hpp"
#include "game/shell/profileNotice.hpp"

namespace {

// Two empty scenes are registered and the first is loaded before each test, so the note is added
// to a running scene and has another to be carried into. The folder carries the process id to keep
// parallel runs apart.
struct Notice : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kestrune-notice-" + std::to_string(getpid()));
    engine::Runtime rt;
    void SetUp() override {
        std::filesystem::create_directories(dir);
        rt.sceneList().add(0, "A", [](engine::Scene&) {});
        rt.sceneList().add(1, "B", [](engine::Scene&) {});
        rt.loadSceneImmediately(0);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

} // namespace

TEST_F(Notice, UnwritableFolderShowsTheNoteAcrossSceneLoads) {
    // A folder cannot be made beneath a regular file, whatever the user's rights, so this fails
    // even for root, where permission bits might not. open() still returns a usable object, which
    // says that it is not persistent.
    std::ofstream(dir / "file") << "x"; // a file where the profile's folder should be
    auto profile = engine::Profile::open((dir / "file" / "profile.db").string(), rt.log());
    ASSERT_FALSE(profile->isPersistent());
    ASSERT_NE(game::addProfileNotice(rt, *profile), nullptr);
    // The switch to scene 1 happens in the following frame. Scene B's builder creates nothing, so
    // a note found there has survived the load.
    rt.loadScene(1);
    rt.frame(0.016f);
    engine::Object* text = rt.activeScene()->find("ProfileNoticeText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getComponent<engine::Text>()->text, profile->statusMessage());
}

TEST_F(Notice, SavedProfileNeedsNoNote) {
    auto profile = engine::Profile::open((dir / "profile.db").string(), rt.log());
    ASSERT_TRUE(profile->isPersistent());
    // Null is the normal answer for a profile that can be saved, and no text object is created.
    EXPECT_EQ(game::addProfileNotice(rt, *profile), nullptr);
    EXPECT_EQ(rt.activeScene()->find("ProfileNoticeText"), nullptr);
}

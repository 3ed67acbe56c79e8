// Opening links and sharing text: headless they only log; only web pages are ever opened.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/web/browser.hpp"
#include "engine/web/share_sheet.hpp"

using namespace engine;

namespace {

// Checks opening links and sharing text in headless and desktop mode, judging the outcome by the
// return values and by the lines a memory sink collects from the log. Headless calls succeed by
// writing to the log. Desktop calls go through SDL, so they depend on whether its video part is
// running: one test starts it and stops it again, while others need it to be off.
struct LinksTest : ::testing::Test {
    Log log;
    std::shared_ptr<MemorySink> lines = std::make_shared<MemorySink>();
    // The log and the test share the sink, so the test can read what the code under test has
    // logged.
    LinksTest() { log.addSink(lines); }
};

} // namespace

TEST_F(LinksTest, HeadlessLinksAreLoggedNotOpened) {
    Browser browser(log, true);
    EXPECT_TRUE(browser.open("https://example.org/kestrune"));
    EXPECT_TRUE(lines->contains("link: https://example.org/kestrune"));
}

TEST_F(LinksTest, OnlyWebPagesAreOpened) {
    // Whatever a settings file holds, no address starts a program or opens a local file.
    for (bool headless : {true, false}) {
        Browser browser(log, headless);
        for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "steam://run/1", "--help",
                                "xdg-open https://example.org", ""}) {
            // Cleared for each address, so the count below means exactly one warning per refusal.
            lines->clear();
            EXPECT_FALSE(browser.open(url)) << url;
            ASSERT_EQ(lines->entries().size(), 1u);
            EXPECT_EQ(lines->entries()[0].level, LogLevel::Warning);
            EXPECT_NE(lines->entries()[0].line.find("only http and https"), std::string::npos);
        }
    }
}

TEST_F(LinksTest, WithoutSdlTheDesktopOpenerFailsCleanly) {
    // No SDL_Init in this process: the opener reports the failure instead of pretending.
    Browser browser(log, false);
    EXPECT_FALSE(browser.open("https://example.org/"));
    ASSERT_EQ(lines->entries().size(), 1u);
    EXPECT_EQ(lines->entries()[0].level, LogLevel::Warning);
    EXPECT_NE(lines->entries()[0].line.find("could not open https://example.org/"), std::string::npos);
}

TEST_F(LinksTest, HeadlessShareLogsTheText) {
    ShareSheet sheet(log, true);
    ShareOutcome o = sheet.share("Come let's race together. RoomId is: 123456");
    EXPECT_TRUE(o.shared);
    EXPECT_EQ(o.notice, "Written to the log");
    EXPECT_TRUE(lines->contains("share: Come let's race together. RoomId is: 123456"));
}

TEST_F(LinksTest, DesktopShareGoesToTheClipboard) {
    // The offscreen driver gives SDL a video system without a display; the 1 overrides a value
    // already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    ShareSheet sheet(log, false);
    // The trailing space, the line break and the arrows must all come back unchanged.
    const char* text = "RoomId is: 123456 \nPlayWithFriends>>Enter Room ID>>Join";
    ShareOutcome o = sheet.share(text);
    EXPECT_TRUE(o.shared);
    EXPECT_EQ(o.notice, "Copied to the clipboard");
    char* got = SDL_GetClipboardText();
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got, text);
    // SDL allocated this copy, so it has to be released with SDL_free.
    SDL_free(got);
    // Video must be off again for tests in this process that expect the desktop calls to fail
    // without it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(LinksTest, WithoutAWindowTheClipboardShareFailsCleanly) {
    ShareSheet sheet(log, false);
    ShareOutcome o = sheet.share("RoomId is: 123456");
    // The failure reaches the caller twice, as a flag and as a notice fit to show, while the log
    // line also gives the reason.
    EXPECT_FALSE(o.shared);
    EXPECT_EQ(o.notice, "Could not copy to the clipboard");
    EXPECT_TRUE(lines->contains("share: could not copy to the clipboard: no window is open"));
}

// Where a run finds its content and fonts, and the refusals of command-line numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/app/arg_checks.hpp"
#include "engine/app/content_location.hpp"
#include "engine/core/content_folder.hpp"
#include "engine/ui/font.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary install root with an empty bin folder. Tests add content
// folders beside the binary or under share as they need, so no real install affects the result.
struct Install : ::testing::Test {
    fs::path root;
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // root is taken from the string only after the call.
        std::string pattern = (fs::temp_directory_path() / "kestrune-content-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "bin");
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string bin() const { return (root / "bin").string(); }
};

// An empty result means the text was accepted; otherwise it is the message shown to the user. The
// text is taken by value because a CLI11 validator may rewrite the string it is given.
std::string check(const CLI::Validator& v, std::string text) {
    return v(text);
}

} // namespace

TEST_F(Install, ContentBesideTheBinaryComesBeforeTheShareFolder) {
    // Only the share folder exists at first. The one beside the binary is added later, so the
    // second search has both to choose from and shows the order.
    fs::create_directories(root / "share/kestrune/content");
    ContentChoice shared = findContent("", bin());
    EXPECT_EQ(shared.folder, (root / "share/kestrune/content").string());
    EXPECT_EQ(shared.source, "in the install's share folder");

    fs::create_directories(root / "bin/content");
    ContentChoice beside = findContent("", bin());
    EXPECT_EQ(beside.folder, (root / "bin/content").string());
    EXPECT_EQ(beside.source, "beside the binary");

    // The path goes through ".." on purpose: the folder comes back in its normalised form. It also
    // wins although bin/content exists by now.
    ContentChoice given = findContent((root / "share/kestrune/../kestrune/content").string(), bin());
    EXPECT_EQ(given.folder, (root / "share/kestrune/content").string());
    EXPECT_EQ(given.source, "given by --content");
}

TEST_F(Install, NoContentOrABadContentOptionSaysWhereItLooked) {
    ContentChoice none = findContent("", bin());
    EXPECT_EQ(none.folder, "");
    EXPECT_EQ(none.error, "no content folder found (looked in " + bin() + "/content and " + root.string() +
                              "/share/kestrune/content); give one with --content DIR");
    // A usable folder is now in place, so a wrong --content value that fell through to the usual
    // search would find it and fail the checks below.
    fs::create_directories(root / "bin/content");
    // The stream is a temporary and closes at the end of the statement, leaving a regular file
    // where a folder is expected.
    std::ofstream(root / "file") << "x";
    for (const std::string& bad : {(root / "missing").string(), (root / "file").string()}) {
        ContentChoice refused = findContent(bad, bin());
        EXPECT_EQ(refused.folder, "") << "--content never falls back to a folder it did not name";
        EXPECT_EQ(refused.error, "--content: " + bad + " is not a folder");
    }
}

TEST(ArgChecks, SeedsAreDecimalDigitsThatFit64Bits) {
    EXPECT_EQ(parseSeed("0"), 0u);
    // This is 2 to the 64th power minus 1, the largest value that fits. The list below holds the
    // next number up, which must be refused and not wrap to 0.
    EXPECT_EQ(parseSeed("18446744073709551615"), 18446744073709551615u);
    for (const char* bad : {"-1", "+1", "18446744073709551616", "", " 1", "1 ", "0x10", "1e3", "abc"})
        EXPECT_FALSE(parseSeed(bad)) << bad;
    EXPECT_EQ(seedError("-1"), "-1 is not a whole number from 0 to 18446744073709551615");
}

TEST(ArgChecks, RefusalsPrintTheRangeAsAPersonWritesIt) {
    // The flag true leaves the lower limit out of the range, so 0 is refused and the message says
    // "above 0". With false, as for frameDt, the limit itself is accepted and the message says
    // "from". An upper limit at the type's maximum is left out of the text.
    const CLI::Validator seconds =
        finiteNumber(0.0, std::numeric_limits<double>::max(), true, "a number of seconds");
    const CLI::Validator frameDt = finiteNumber(1e-4, 1.0, false, "a number of seconds");
    const CLI::Validator frames =
        wholeNumber(1, std::numeric_limits<long long>::max(), "a whole number of frames");
    EXPECT_EQ(check(seconds, "2.5"), "");
    EXPECT_EQ(check(seconds, "1e308"), "");
    // 1e999 is too large for a double and "2s" has trailing text, so both are refused like the
    // words. The empty string is printed as a pair of quotes so the message still names something.
    for (const char* bad : {"nan", "inf", "-inf", "0", "-1", "1e999", "", "2s"})
        EXPECT_EQ(check(seconds, bad),
                  std::string(*bad ? bad : "\"\"") + " is not a number of seconds above 0")
            << bad;
    EXPECT_EQ(check(frameDt, "0.0001"), "");
    EXPECT_EQ(check(frameDt, "nan"), "nan is not a number of seconds from 0.0001 to 1");
    // One more than a 32-bit signed integer can hold, so frame counts must be parsed in a wider
    // type.
    EXPECT_EQ(check(frames, "2147483648"), "");
    EXPECT_EQ(check(frames, "0"), "0 is not a whole number of frames from 1");
    EXPECT_EQ(check(frames, "1.5"), "1.5 is not a whole number of frames from 1");
    EXPECT_EQ(check(wholeNumber(160, 8192, "a size in pixels"), "9000"),
              "9000 is not a size in pixels from 160 to 8192");
}

TEST_F(Install, FontsInTheContentFolderComeBeforeTheSystemsOwn) {
    const fs::path system = FontLibrary::boldPath;
    if (!fs::exists(system) || !fs::exists(FontLibrary::regularPath))
        GTEST_SKIP() << "DejaVu fonts not installed";
    // A content folder whose "regular" face is really the bold one: the library must take it.
    fs::create_directories(root / "content/fonts");
    fs::copy_file(system, root / "content/fonts/DejaVuSans.ttf");
    // The content folder is process-wide state, so its old value is kept here and put back after
    // the measurement for the tests that follow.
    const std::string before = contentFolder(), beforeSource = contentFolderSource();
    setContentFolder((root / "content").string(), "a test");
    FontLibrary fonts;
    Font bold;
    ASSERT_TRUE(bold.loadFile(FontLibrary::boldPath));
    // Measured while the test folder is still set, because that setting decides which file the
    // regular face comes from.
    const float regularWidth = fonts.face(false).measureLine("Kestrune", 40.0f);
    setContentFolder(before, beforeSource);
    EXPECT_FLOAT_EQ(regularWidth, bold.measureLine("Kestrune", 40.0f));
    FontLibrary systemFonts; // the bold copy is gone from view: back to the system's regular face
    // The restored folder must give a different width. This also shows that the two faces differ
    // on this text, without which the equality above would prove nothing.
    EXPECT_NE(systemFonts.face(false).measureLine("Kestrune", 40.0f), regularWidth);
}

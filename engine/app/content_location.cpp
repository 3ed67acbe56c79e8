// Finding the content folder of a run.
#include "engine/app/content_location.hpp"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "engine/core/content_folder.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Picks the content folder for a run and hands it to the engine. chooseContentFolder asks
// binaryFolder where the program sits, passes that with the --content value to findContent, and
// installs the result through setContentFolder. A non-empty folder in ContentChoice is the sign of
// success; otherwise its error text is printed. The disk checks use error codes instead of
// exceptions, so a path that cannot be examined counts as no folder.
bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// Absolute and without "..", but links kept: the log shows the folder as it was found.
std::string fullPath(const fs::path& p) {
    std::error_code ec;
    fs::path full = fs::absolute(p, ec);
    // Normalising works on the text alone: "/opt/game/bin/../share" becomes "/opt/game/share". If
    // absolute fails, the path is used as given.
    return (ec ? p : full).lexically_normal().string();
}

} // namespace

std::string binaryFolder() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

ContentChoice findContent(const std::string& given, const std::string& binaryFolder) {
    ContentChoice choice;
    if (!given.empty()) {
        choice.triedPaths.push_back(fullPath(given));
        // A bad --content ends the search here, so a mistyped folder is never silently replaced by
        // the installed one.
        if (!isFolder(given)) {
            choice.error = "--content: " + given + " is not a folder";
            return choice;
        }
        choice.folder = fullPath(given);
        choice.source = "given by --content";
        return choice;
    }
    if (!binaryFolder.empty()) {
        const std::pair<fs::path, const char*> candidates[] = {
            {fs::path(binaryFolder) / "content", "beside the binary"},
            {fs::path(binaryFolder) / KESTRUNE_SHARE_FROM_BINARY, "in the install's share folder"},
        };
        for (const auto& [path, source] : candidates) {
            choice.triedPaths.push_back(fullPath(path));
            if (!isFolder(path)) continue;
            choice.folder = fullPath(path);
            choice.source = source;
            return choice;
        }
    }
    choice.error = "no content folder found";
    // With no binary folder nothing was tried, so the list of places is left out.
    if (!choice.triedPaths.empty()) {
        choice.error += " (looked in";
        for (std::size_t i = 0; i < choice.triedPaths.size(); ++i)
            choice.error += (i ? " and " : " ") + choice.triedPaths[i];
        choice.error += ")";
    }
    choice.error += "; give one with --content DIR";
    return choice;
}

int chooseContentFolder(const Options& options, std::ostream& err) {
    ContentChoice choice = findContent(options.contentDir, binaryFolder());
    if (choice.folder.empty()) {
        err << "kestrune: " << choice.error << "\n";
        return options.contentDir.empty() ? 1 : 2;
    }
    setContentFolder(choice.folder, choice.source);
    return 0;
}

} // namespace engine

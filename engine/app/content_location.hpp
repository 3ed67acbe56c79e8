// Where a run finds its content: --content, else beside the binary, else the install's share folder.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/app/options.hpp"

namespace engine {

struct ContentChoice {
    std::string folder; // empty when none was found
    std::string source; // "given by --content", "beside the binary", "in the install's share folder"
    std::vector<std::string> triedPaths; // in order, for the refusal
    std::string error;                   // why --content was refused, or that nothing was found
};

// `given` is --content's value (empty when not given); `binaryFolder` the folder of the running binary.
// The install's share folder is found from the binary by the relative path the build was configured with,
// so an installed tree still runs after it is moved.
ContentChoice findContent(const std::string& given, const std::string& binaryFolder);

// The folder of the running binary (from /proc/self/exe, links resolved); empty when it cannot be told.
std::string binaryFolder();

// Finds the content for these options and makes it the engine's content folder. On failure prints one
// line to `err` and returns the exit code: 2 for a --content that is not a folder, 1 when none was found.
int chooseContentFolder(const Options& options, std::ostream& err);

} // namespace engine

// The game's content folder: chosen once at start-up, and the one place every content file is found through.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Set before anything reads content (start-up, or a test's set-up); `howFound` is for the log line that
// says which folder a run used, e.g. "beside the binary".
void setContentFolder(std::string folder, std::string howFound);
// Empty until set.
const std::string& contentFolder();
const std::string& contentFolderSource();
// A file under the content folder: contentFile("tracks/race_town.json").
std::string contentFile(std::string_view relative);

} // namespace engine

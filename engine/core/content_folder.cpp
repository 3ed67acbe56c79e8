// The content folder of the process.
#include "engine/core/content_folder.hpp"

namespace engine {

namespace {

// One process runs one game from one folder; a setting read everywhere and written once at start-up.
struct ContentFolder {
    std::string folder;
    std::string source;
};

ContentFolder& chosen() {
    static ContentFolder value;
    return value;
}

} // namespace

void setContentFolder(std::string folder, std::string howFound) {
    chosen() = {std::move(folder), std::move(howFound)};
}

const std::string& contentFolder() {
    return chosen().folder;
}

const std::string& contentFolderSource() {
    return chosen().source;
}

std::string contentFile(std::string_view relative) {
    std::string path = chosen().folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += relative;
    return path;
}

} // namespace engine

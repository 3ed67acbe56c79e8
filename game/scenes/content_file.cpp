// Content files are read whole; the loaders parse and validate them.
#include "game/scenes/content_file.hpp"

#include "engine/core/content_folder.hpp"

#include <fstream>
#include <sstream>

namespace game {

std::optional<std::string> readContentFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read (missing or not a file)";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string contentPath(const std::string& relative) {
    return engine::contentFile(relative);
}

} // namespace game

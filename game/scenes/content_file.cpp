// Content files are found in the content folder the game was started with.
#include "game/scenes/content_file.hpp"

#include "engine/core/content_folder.hpp"

namespace game {

std::string contentPath(const std::string& relative) {
    return engine::contentFile(relative);
}

} // namespace game

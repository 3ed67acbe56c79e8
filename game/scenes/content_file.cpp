// The content folder is fixed when the game is built.
#include "game/scenes/content_file.hpp"

namespace game {

std::string contentPath(const std::string& relative) {
    return std::string(KESTRUNE_CONTENT_DIR) + "/" + relative;
}

} // namespace game

// Where the game's content files are: the content folder of this build.
#pragma once

#include <string>

namespace game {

// A file under the game's content folder, e.g. contentPath("cars.json").
std::string contentPath(const std::string& relative);

} // namespace game

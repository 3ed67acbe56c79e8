// Where the game's content files are: under the content folder this run uses.
#pragma once

#include <string>

namespace game {

// A file under the game's content folder, e.g. contentPath("cars.json").
std::string contentPath(const std::string& relative);

} // namespace game

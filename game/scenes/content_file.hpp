// Reads a content file whole, with the one error text every loader reports for a missing file.
#pragma once

#include <optional>
#include <string>

namespace game {

// The file's bytes, or nullopt with `error` set to "<path>: cannot be read (missing or not a file)".
std::optional<std::string> readContentFile(const std::string& path, std::string& error);

// A file under the game's content folder, e.g. contentPath("cars.json").
std::string contentPath(const std::string& relative);

} // namespace game

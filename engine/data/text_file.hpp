// Reads a data file whole, with the one error text every loader reports for a file it cannot read.
#pragma once

#include <optional>
#include <string>

namespace engine {

// The file's bytes, or nullopt with `error` set to "<path>: cannot be read (missing or not a file)".
std::optional<std::string> readTextFile(const std::string& path, std::string& error);

} // namespace engine

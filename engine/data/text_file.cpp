// Data files are read whole; the loaders parse and check them.
#include "engine/data/text_file.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> readTextFile(const std::string& path, std::string& error) {
    std::error_code ec;
    std::ifstream in;
    if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        error = path + ": cannot be read (missing or not a file)";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace engine

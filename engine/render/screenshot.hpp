// Screenshots: reading the drawn frame back from GL and writing it as a PNG.
#pragma once

#include <string>
#include <vector>

namespace engine {

// The current read framebuffer's colour as RGB rows from the top down (GL's rows run bottom-up).
bool readFramebuffer(int width, int height, std::vector<unsigned char>& rgbTopDown);

// Writes top-down RGB pixels as a PNG; false if the file cannot be written, with `error` (when given) set to
// the system's reason ("Permission denied", "No space left on device").
bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgbTopDown,
              std::string* error = nullptr);

} // namespace engine

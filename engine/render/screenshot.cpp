// Frame read-back and the PNG writer (the one place the stb_image_write implementation is compiled).
#include "engine/render/screenshot.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool readFramebuffer(int width, int height, std::vector<unsigned char>& rgb) {
    if (width <= 0 || height <= 0) return false;
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    rgb.resize(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL ES only promises RGBA reads; take RGBA and drop the alpha, so both paths are one.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        unsigned char* dst = rgb.data() + static_cast<std::size_t>(y) * row;
        for (int x = 0; x < width; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return true;
}

bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb,
              std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<std::size_t>(width) * height * 3)
        return fail("no picture to write");
    // Encoded in memory first, so that the file's own open, write and close can each say what went wrong.
    std::vector<unsigned char> png;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(context)->insert(
            static_cast<std::vector<unsigned char>*>(context)->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3) == 0)
        return fail("the PNG could not be encoded");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return fail(std::strerror(errno));
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::string why = std::strerror(written ? errno : writeErrno);
        std::remove(path.c_str()); // a cut-off picture would only mislead
        return fail(why);
    }
    return true;
}

} // namespace engine

// GlUiBackend: draws the UI's quads with one dynamic vertex buffer, a shader per quad kind and the glyph
// atlases.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/gl_program.hpp"
#include "engine/ui/ui_backend.hpp"

namespace engine {

class FontAtlas;

// Premultiplied alpha throughout (blend one, one-minus-source-alpha). Keeps to what GL ES 3.0 also has.
// Saves and restores the GL state it touches, so the 3D renderer finds its own state next frame.
class GlUiBackend : public UiBackend {
public:
    GlUiBackend() = default;
    ~GlUiBackend() override;
    GlUiBackend(const GlUiBackend&) = delete;
    GlUiBackend& operator=(const GlUiBackend&) = delete;

    void draw(const UiDrawList& list, int width, int height) override;
    bool ready() const { return programs[2].id() != 0; }

private:
    bool init();
    unsigned textureFor(const FontAtlas* atlas);
    void ensureCapacity(std::size_t quads);

    bool initTried = false;
    GlProgram programs[3]; // by UiDrawList::Mode
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    unsigned whiteTexture = 0;
    int screenLocations[3] = {-1, -1, -1};
    std::size_t quadCapacity = 0;
    std::vector<std::pair<const FontAtlas*, unsigned>> textures;
};

} // namespace engine

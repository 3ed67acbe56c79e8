// GlUiBackend: shader, buffers, atlas textures and the saved-and-restored GL state of the UI pass.
#include "engine/ui/gl_ui_backend.hpp"

#include <epoxy/gl.h>

#include <memory>

#include "engine/core/log.hpp"

#include "engine/ui/font.hpp"
#include "engine/ui/ui_draw_list.hpp"

namespace engine {

namespace {

// Draws a UI draw list with OpenGL as textured, solid or rounded quads. The first draw builds
// three programs, one per quad kind, along with the shared vertex layout and buffers. Each draw
// then uploads the vertices, walks the commands in order, binds each command's atlas and splits
// its quads into runs of one kind. Atlas textures are created when first needed and kept until the
// backend goes. A SavedState object brackets the whole pass, set-up included, so the caller's
// bindings and blend settings come back on every way out.
const char* vertexBody = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One fragment stage per quad kind: a software rasteriser runs both sides of a branch, so a shared one
// would make every panel pixel pay for the atlas lookup and every glyph pixel for the rounding.
const char* fragmentSolid = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Coverage scales all four channels, not just alpha, because the blending in draw() expects
// colours already multiplied by their alpha.
const char* fragmentGlyph = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uAtlas, vUv).r; }
)";

// Rounded boxes use a signed distance to the box, antialiased over one pixel.
const char* fragmentRounded = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
out vec4 fragColor;
void main() {
    vec2 q = abs(vUv) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    fragColor = vColor * clamp(0.5 - d, 0.0, 1.0);
}
)";

// The kind travels as a float in the last shape component, so it is compared halfway between whole
// numbers: 0 is Solid, 1 Glyph and 2 Rounded.
int modeOf(const UiVertex& v) {
    return v.shape[3] > 1.5f ? UiDrawList::Rounded : (v.shape[3] > 0.5f ? UiDrawList::Glyph : UiDrawList::Solid);
}

// Restores what the UI pass changes, whatever the 3D pass left set.
struct SavedState {
    GLint program, vao, arrayBuffer, texture, activeTexture;
    GLint blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha;
    GLint viewport[4];
    GLboolean depthTest, cull, blend, scissor, depthMask;
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // A texture binding belongs to a unit, and the pass only touches unit 0. The caller's
        // active unit must be read before this switch, and unit 0's texture after it.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        blend = glIsEnabled(GL_BLEND);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
    }
    ~SavedState() {
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_DEPTH_TEST, depthTest);
        set(GL_CULL_FACE, cull);
        set(GL_BLEND, blend);
        set(GL_SCISSOR_TEST, scissor);
        glDepthMask(depthMask);
        glBlendFuncSeparate(blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        // Goes to unit 0, which the pass leaves active; the caller's own unit is selected only
        // afterwards. Swapping the two lines would put the texture on the wrong unit.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glBindVertexArray(static_cast<GLuint>(vao));
        glUseProgram(static_cast<GLuint>(program));
    }
};

} // namespace

std::unique_ptr<UiBackend> makeGlUiBackend() {
    return std::make_unique<GlUiBackend>();
}

// Deleting GL objects needs the context they were made in to be current.
GlUiBackend::~GlUiBackend() {
    if (!ready()) return;
    for (auto& [atlas, tex] : textures) glDeleteTextures(1, &tex);
    glDeleteTextures(1, &whiteTexture);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
}

bool GlUiBackend::init() {
    // Set before anything can fail, so a broken driver is tried once and not on every frame.
    initTried = true;
    // A failing driver says why on the console, once; the UI then simply stays undrawn.
    Log log;
    log.addSink(std::make_shared<ConsoleSink>(false));
    // OpenGL ES needs its own version line, and its fragment shaders have no default float
    // precision, so the header sets one.
    const char* header =
        epoxy_is_desktop_gl() ? GlslHeaderDesktop : "#version 300 es\nprecision mediump float;\n";
    // Indexed by quad kind, like programs and screenLocations, so the three kinds must be 0, 1 and
    // 2.
    const char* fragments[3] = {};
    fragments[UiDrawList::Solid] = fragmentSolid;
    fragments[UiDrawList::Glyph] = fragmentGlyph;
    fragments[UiDrawList::Rounded] = fragmentRounded;
    for (int m = 0; m < 3; ++m) {
        if (!programs[m].build(log, "ui", vertexBody, fragments[m], header)) return false;
        screenLocations[m] = programs[m].uniform("uScreen");
    }
    programs[UiDrawList::Glyph].use();
    // glUniform1i acts on the program in use, hence the use() before it. The value stays with the
    // program, so the atlas sampler reads unit 0 from here on.
    glUniform1i(programs[UiDrawList::Glyph].uniform("uAtlas"), 0);

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The vertex array must be bound first: it records the index buffer binding and the attribute
    // pointers that follow. Each pointer also captures the array buffer bound at that moment, so
    // draw() need only bind the vertex array.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Colours are four bytes per vertex; GL_TRUE normalises them, so 255 reaches the shader as
    // 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, shape)));

    const unsigned char white = 255;
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Quad indices never change, so the index buffer only grows; vertices are streamed every frame.
void GlUiBackend::ensureCapacity(std::size_t quads) {
    if (quads <= quadCapacity) return;
    // Doubling keeps reallocations rare: a first list of 600 quads goes from 256 through 512 to
    // 1024.
    std::size_t cap = quadCapacity ? quadCapacity : 256;
    while (cap < quads) cap *= 2;
    std::vector<std::uint32_t> idx(cap * 6);
    for (std::size_t q = 0; q < cap; ++q) {
        // Each quad owns four vertices and is drawn as two triangles sharing a diagonal: quad 1
        // has b = 4 and gets 4, 5, 6 and 6, 7, 4.
        std::uint32_t b = static_cast<std::uint32_t>(q * 4);
        const std::uint32_t pattern[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
        for (int k = 0; k < 6; ++k) idx[q * 6 + k] = pattern[k];
    }
    // This binding is stored in the current vertex array, so the caller must have bound vao;
    // otherwise another vertex array would have its index buffer replaced.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap * 4 * sizeof(UiVertex)), nullptr,
                 GL_STREAM_DRAW);
    quadCapacity = cap;
}

// Textures are looked up by the atlas's address and its pixels are uploaded once, on the first
// request. Commands without an atlas get the white texel. A new texture is left bound to the
// active unit.
unsigned GlUiBackend::textureFor(const FontAtlas* atlas) {
    if (!atlas || atlas->pixels.empty()) return whiteTexture;
    for (auto& [a, tex] : textures)
        if (a == atlas) return tex;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->width, atlas->height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas->pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures.emplace_back(atlas, tex);
    return tex;
}

void GlUiBackend::draw(const UiDrawList& list, int width, int height) {
    if (list.quadCount() == 0 || width <= 0 || height <= 0) return;
    // Taken before init(), which also changes the program, buffers and texture bindings, so the
    // first frame gives back the caller's state too.
    SavedState saved;
    if (!initTried && !init()) return;
    if (!ready()) return;
    glBindVertexArray(vao);
    ensureCapacity(list.quadCount());
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCapacity * 4 * sizeof(UiVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
                    list.vertices().data());

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Blending for premultiplied colours: the source is added as it is and the background is
    // dimmed by the source's alpha. A half-covered white glyph pixel arrives as 0.5 in all
    // channels; over white it gives 0.5 + 1 * 0.5 = 1, so no dark edge appears.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (int m = 0; m < 3; ++m) {
        programs[m].use();
        // Uniforms belong to a program, so each of the three needs the screen size.
        glUniform2f(screenLocations[m], static_cast<float>(width), static_cast<float>(height));
    }
    // No kind is -1, so the first run always selects its program, whichever one the loop above
    // left in use.
    int current = -1;
    glActiveTexture(GL_TEXTURE0);
    const std::vector<UiVertex>& verts = list.vertices();
    for (const UiDrawCommand& cmd : list.commands()) {
        if (cmd.quadCount == 0) continue;
        glBindTexture(GL_TEXTURE_2D, textureFor(cmd.atlas));
        // Runs of one kind, in the list's order, so the blending comes out as drawn one by one.
        const std::size_t end = std::size_t{cmd.firstQuad} + cmd.quadCount;
        for (std::size_t first = cmd.firstQuad; first < end;) {
            // A quad's first vertex speaks for all four; quad numbers count from the start of the
            // whole list, not from the command.
            const int mode = modeOf(verts[first * 4]);
            std::size_t last = first + 1;
            while (last < end && modeOf(verts[last * 4]) == mode) ++last;
            if (mode != current) {
                programs[mode].use();
                current = mode;
            }
            // The offset is in bytes into the index buffer: a run starting at quad 3 begins at 3 *
            // 6 * 4 = 72. The indices already point at that quad's vertices, so no base vertex is
            // needed.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((last - first) * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(first * 6 * sizeof(std::uint32_t)));
            first = last;
        }
    }
}

} // namespace engine

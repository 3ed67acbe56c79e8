// Interleaved upload (position, normal, byte colour) and the lifetime of the GPU copies.
#include "engine/render/gl_mesh_cache.hpp"

#include <cstring>

#include "engine/render/mesh.hpp"

namespace engine {
namespace {

// Keeps GPU copies of meshes, keyed by mesh address. A lookup uploads when the entry is new, its
// version differs or its weak owner has expired; an upload packs the vertices into a shared
// staging vector and sends them with the indices. Entries do not keep their mesh alive, so the
// sweep must delete the GL objects of dead ones. The destructor, like the rest, needs a current GL
// context.
constexpr GLsizei Stride = 3 * 4 + 3 * 4 + 4; // position, normal, RGBA8 colour

unsigned char toByte(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // Adding 0.5 rounds to nearest because the cast truncates: 0.5 becomes 128, and 1.0 becomes
    // 255.5, cut to 255.
    return static_cast<unsigned char>(v * 255.0f + 0.5f);
}

} // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [key, gpu] : entries) release(gpu);
}

void GlMeshCache::release(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    // Zeroed names make a repeated release harmless.
    gpu = {};
}

const GpuMesh& GlMeshCache::get(const std::shared_ptr<const Mesh>& mesh) {
    // An unknown mesh gets an empty entry here, whose zero vao forces the upload. The returned
    // reference survives later insertions, but not the erasure of its entry.
    GpuMesh& gpu = entries[mesh.get()];
    // A new entry, a changed mesh, or a new mesh at the address of a freed one.
    if (gpu.vao == 0 || gpu.version != mesh->version() || gpu.owner.expired()) {
        gpu.owner = mesh;
        upload(*mesh, gpu);
    }
    return gpu;
}

void GlMeshCache::upload(const Mesh& mesh, GpuMesh& gpu) {
    ++uploadCount;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, Stride, reinterpret_cast<void*>(24));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    } else {
        glBindVertexArray(gpu.vao);
        // The array buffer binding is not VAO state, so it is bound again; the index buffer comes
        // back with the VAO.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    }
    const std::size_t n = mesh.positions.size();
    staging.resize(n * Stride);
    unsigned char* out = staging.data();
    for (std::size_t i = 0; i < n; ++i, out += Stride) {
        // Missing normals point up and missing colours are white.
        const glm::vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec4 c = i < mesh.colours.size() ? mesh.colours[i] : glm::vec4(1.0f);
        std::memcpy(out, &mesh.positions[i], 12);
        std::memcpy(out + 12, &nrm, 12);
        const unsigned char rgba[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
        std::memcpy(out + 24, rgba, 4);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging.size()), staging.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.version = mesh.version();
}

void GlMeshCache::collectGarbage() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.owner.expired()) {
            // GpuMesh has no destructor, so erasing without this would leak its GL objects.
            release(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine

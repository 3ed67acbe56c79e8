// GlMeshCache: the GPU copy of each Mesh, uploaded once and again only when the mesh changes.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

namespace engine {

class Mesh;

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    std::uint32_t version = 0;
    std::weak_ptr<const Mesh> owner; // expired: the mesh is gone and the buffers can go too
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;
    ~GlMeshCache();

    // The buffers of a mesh, uploading it if it is new or changed since.
    const GpuMesh& get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the buffers of meshes nobody holds any more.
    void collectGarbage();
    std::size_t size() const { return entries.size(); }
    int uploads() const { return uploadCount; }

private:
    void upload(const Mesh& mesh, GpuMesh& gpu);
    static void release(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> entries;
    std::vector<unsigned char> staging; // interleaved vertices, reused between uploads
    int uploadCount = 0;
};

} // namespace engine

#pragma once
// Meshes on the GPU, one vertex/index buffer pair per distinct geometry. Objects built from equal
// data (every player's capsule) share one upload, so they draw as one instanced batch. Mesh data
// is treated as fixed once drawn: give an object a new MeshData to change its shape.
#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Mesh.h"

namespace engine {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  GLenum indexType = GL_UNSIGNED_INT;
  Vec3 boundsMin{0}, boundsMax{0};
  Vec3 centre{0};
  float radius = 0;
  std::uint64_t hash = 0;
  int users = 0;
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The uploaded mesh, uploading it on first sight. Null for empty data.
  GpuMesh* Get(const std::shared_ptr<const MeshData>& mesh);
  // Frees meshes no object holds any more.
  void Collect();
  void Clear();
  std::size_t size() const { return byHash_.size(); }

  // Where the per-instance attributes start; the renderer points them at its instance buffer.
  static constexpr GLuint kInstanceAttrib = 3;

 private:
  struct Entry {
    std::weak_ptr<const MeshData> data;
    GpuMesh* mesh;
  };
  GpuMesh* Upload(const MeshData& data, std::uint64_t hash);
  void Release(GpuMesh* m);

  std::unordered_map<const MeshData*, Entry> byData_;
  std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> byHash_;
};

}  // namespace engine

/*
 * Uploads meshes to GL buffers and shares one upload between meshes whose contents hash alike. Get
 * looks first by the address of the data, then by content hash, and uploads only when both miss.
 * byHash_ owns the GPU meshes; byData_ holds weak references, and each of its entries counts as
 * one user of an upload. Collect drops the entries of dead meshes, and an upload goes with its
 * last user. Uploading and deleting need the GL context current.
 */
#include "engine/render/internal/MeshCache.h"

#include <cstring>

namespace engine {

namespace {

// One interleaved vertex as the buffer holds it: 32 bytes, with the normal at offset 12 and the uv
// at 24.
struct Vertex {
  float pos[3];
  float normal[3];
  float uv[2];
};

// FNV-1a. Taking the running hash as h lets several arrays chain into one value.
std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t bytes) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < bytes; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

std::uint64_t Hash(const MeshData& m) {
  std::uint64_t h = 14695981039346656037ull;
  // The counts go in first, so equal bytes split differently between the arrays do not hash as the
  // same input.
  std::uint64_t counts[4] = {m.vertices.size(), m.normals.size(), m.uvs.size(), m.indices.size()};
  h = Fnv(h, counts, sizeof counts);
  h = Fnv(h, m.vertices.data(), m.vertices.size() * sizeof(Vec3));
  h = Fnv(h, m.normals.data(), m.normals.size() * sizeof(Vec3));
  h = Fnv(h, m.uvs.data(), m.uvs.size() * sizeof(Vec2));
  return Fnv(h, m.indices.data(), m.indices.size() * sizeof(std::uint32_t));
}

}  // namespace

MeshCache::~MeshCache() { Clear(); }

GpuMesh* MeshCache::Get(const std::shared_ptr<const MeshData>& mesh) {
  if (!mesh || mesh->empty()) return nullptr;
  auto it = byData_.find(mesh.get());
  if (it != byData_.end()) {
    // Same address and same owner: the data we uploaded. A new mesh at a freed address is not.
    const auto& known = it->second.data;
    // Two pointers share an owner when neither orders before the other. A hit skips hashing, so
    // mesh data must not change after its first Get.
    if (!known.owner_before(mesh) && !mesh.owner_before(known) && !known.expired()) return it->second.mesh;
    Release(it->second.mesh);
    // The stale entry has to go, since emplace below would not replace an existing key.
    byData_.erase(it);
  }
  std::uint64_t h = Hash(*mesh);
  GpuMesh* gm;
  auto found = byHash_.find(h);
  if (found != byHash_.end()) {
    gm = found->second.get();
  } else {
    gm = Upload(*mesh, h);
    if (!gm) return nullptr;
  }
  // Counted here for new and shared uploads alike, to match the byData_ entry added next.
  ++gm->users;
  byData_.emplace(mesh.get(), Entry{mesh, gm});
  return gm;
}

GpuMesh* MeshCache::Upload(const MeshData& data, std::uint64_t hash) {
  std::size_t n = data.vertices.size();
  // Normals or uvs count only when there is one per vertex; otherwise normals are computed and uvs
  // are zero.
  bool hasNormals = data.normals.size() == n, hasUvs = data.uvs.size() == n;
  std::vector<Vec3> normals;
  if (!hasNormals) {
    // Smooth normals from the triangles when the mesh brings none.
    normals.assign(n, Vec3(0));
    for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
      std::uint32_t a = data.indices[t], b = data.indices[t + 1], c = data.indices[t + 2];
      if (a >= n || b >= n || c >= n) continue;
      Vec3 nrm = glm::cross(data.vertices[b] - data.vertices[a], data.vertices[c] - data.vertices[a]);
      // The cross product is left unnormalised, so larger triangles weigh more: legs of 2 and 2
      // add a length of 4, legs of 1 and 1 add 1.
      normals[a] += nrm;
      normals[b] += nrm;
      normals[c] += nrm;
    }
    for (auto& v : normals) v = V3::Normalized(v);
  }
  std::vector<Vertex> verts(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3& p = data.vertices[i];
    const Vec3& nr = hasNormals ? data.normals[i] : normals[i];
    Vec2 uv = hasUvs ? data.uvs[i] : Vec2(0);
    verts[i] = {{p.x, p.y, p.z}, {nr.x, nr.y, nr.z}, {uv.x, uv.y}};
  }
  // Indices past the vertex list would read outside the buffer: such triangles are dropped.
  std::vector<std::uint32_t> indices;
  indices.reserve(data.indices.size());
  for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3)
    if (data.indices[t] < n && data.indices[t + 1] < n && data.indices[t + 2] < n)
      indices.insert(indices.end(), data.indices.begin() + static_cast<std::ptrdiff_t>(t),
                     data.indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
  // Leaves before any GL object exists, and Get then stores nothing for this mesh.
  if (indices.empty()) return nullptr;

  auto gm = std::make_unique<GpuMesh>();
  gm->hash = hash;
  gm->indexCount = static_cast<GLsizei>(indices.size());
  data.Bounds(gm->boundsMin, gm->boundsMax);
  gm->centre = (gm->boundsMin + gm->boundsMax) * 0.5f;
  // Half the box diagonal: a 2 x 2 x 1 box has diagonal 3 and radius 1.5.
  gm->radius = glm::length(gm->boundsMax - gm->boundsMin) * 0.5f;

  glGenVertexArrays(1, &gm->vao);
  glBindVertexArray(gm->vao);
  glGenBuffers(1, &gm->vbo);
  glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  // These six advance once per instance. Their pointers are not set here, so they need a buffer
  // before an instanced draw.
  for (GLuint a = kInstanceAttrib; a < kInstanceAttrib + 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glGenBuffers(1, &gm->ibo);
  // The vertex array records this binding, so it must be made while the array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm->ibo);
  // With at most 65535 vertices the highest index is 65534, which fits 16 bits and halves the
  // buffer.
  if (n <= 65535) {
    std::vector<std::uint16_t> small(indices.begin(), indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * 2), small.data(), GL_STATIC_DRAW);
    gm->indexType = GL_UNSIGNED_SHORT;
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    gm->indexType = GL_UNSIGNED_INT;
  }
  glBindVertexArray(0);
  GpuMesh* raw = gm.get();
  byHash_.emplace(hash, std::move(gm));
  return raw;
}

void MeshCache::Release(GpuMesh* m) {
  // Other data still uses this upload, so the buffers stay.
  if (--m->users > 0) return;
  auto it = byHash_.find(m->hash);
  if (it == byHash_.end()) return;
  glDeleteVertexArrays(1, &m->vao);
  glDeleteBuffers(1, &m->vbo);
  glDeleteBuffers(1, &m->ibo);
  // Destroys *m, so its handles are deleted first and m must not be used afterwards.
  byHash_.erase(it);
}

void MeshCache::Collect() {
  for (auto it = byData_.begin(); it != byData_.end();) {
    // Entries hold no ownership, so a mesh its users have let go shows up here as expired.
    if (it->second.data.expired()) {
      Release(it->second.mesh);
      it = byData_.erase(it);
    } else {
      ++it;
    }
  }
}

void MeshCache::Clear() {
  for (auto& [hash, m] : byHash_) {
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ibo);
  }
  byHash_.clear();
  // These entries point into the meshes just destroyed; pointers handed out by Get are dead as
  // well.
  byData_.clear();
}

}  // namespace engine

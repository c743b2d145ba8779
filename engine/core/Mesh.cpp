/*
 * Builds triangle meshes in code and merges them. Flat shapes are made of separate quads with a
 * given normal, while round ones are grids of rings whose normals are averaged from the finished
 * triangles. Positions, normals and uvs are parallel arrays addressed by the same index, so code
 * that adds a vertex must extend each array in use. Triangles are wound counter-clockwise seen
 * from outside, and the ring builders get this only if their rings run from bottom to top.
 */
#include "engine/core/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

void MeshData::Append(const MeshData& other, const Mat4& m) {
  // Taken before any vertex is added, because the other mesh's indices count from its own zero and
  // must be shifted by the old size.
  auto base = static_cast<std::uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling, where
  // the plain matrix would tilt them.
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  // Normals and uvs survive only if both meshes have a full set; otherwise they are cleared for
  // the whole result. An empty mesh passes the test as 0 == 0, so appending to it keeps what the
  // other brings.
  bool keepNormals = normals.size() == vertices.size() && other.normals.size() == other.vertices.size();
  bool keepUvs = uvs.size() == vertices.size() && other.uvs.size() == other.vertices.size();
  for (std::size_t i = 0; i < other.vertices.size(); ++i) {
    vertices.push_back(Vec3(m * Vec4(other.vertices[i], 1.0f)));
    if (keepNormals) normals.push_back(V3::Normalized(nm * other.normals[i]));
    if (keepUvs) uvs.push_back(other.uvs[i]);
  }
  if (!keepNormals) normals.clear();
  if (!keepUvs) uvs.clear();
  for (auto idx : other.indices) indices.push_back(base + idx);
}

void MeshData::Bounds(Vec3& mn, Vec3& mx) const {
  // An empty mesh reports a zero-size box at the origin.
  if (vertices.empty()) {
    mn = mx = Vec3(0);
    return;
  }
  mn = mx = vertices[0];
  for (auto& v : vertices) {
    mn = glm::min(mn, v);
    mx = glm::max(mx, v);
  }
}

namespace {
// Corners go around the face in order and are split into triangles a, b, c and a, c, d. The
// winding comes from that order alone, so n must be given to match it. Each quad owns its four
// vertices, which keeps the edges between faces hard.
void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const Vec3& v : {a, b, c, d}) {
    m.vertices.push_back(v);
    m.normals.push_back(n);
  }
  m.uvs.insert(m.uvs.end(), {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

MeshData MeshData::Box(const Vec3& size) {
  MeshData m;
  Vec3 h = size * 0.5f;
  // Each face counter-clockwise seen from outside.
  Quad(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
  Quad(m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
  Quad(m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
  Quad(m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
  Quad(m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
  Quad(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
  return m;
}

MeshData MeshData::PlaneWithOpenings(float width, float depth, const std::vector<Opening>& openings) {
  // Cut the plane along every opening edge and keep the cells outside all openings.
  std::vector<float> xs{-width / 2, width / 2}, zs{-depth / 2, depth / 2};
  for (auto& o : openings) {
    // Clamping stops an opening that hangs over the edge from widening the plane.
    xs.push_back(std::clamp(o.x - o.width / 2, -width / 2, width / 2));
    xs.push_back(std::clamp(o.x + o.width / 2, -width / 2, width / 2));
    zs.push_back(std::clamp(o.z - o.depth / 2, -depth / 2, depth / 2));
    zs.push_back(std::clamp(o.z + o.depth / 2, -depth / 2, depth / 2));
  }
  auto uniq = [](std::vector<float>& v) {
    std::sort(v.begin(), v.end());
    // Cuts closer than 1e-5 are merged, so edges that touch leave no sliver cells between them.
    v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return std::fabs(a - b) < 1e-5f; }), v.end());
  };
  uniq(xs);
  uniq(zs);
  MeshData m;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
      // Testing the centre is enough, because the cuts follow the opening edges and a cell is
      // either wholly inside or wholly outside. A 4 by 4 plane with a 1 by 1 hole in the middle
      // has cuts at -2, -0.5, 0.5 and 2 both ways, giving 9 cells, of which 8 are kept.
      float cx = (xs[i] + xs[i + 1]) / 2, cz = (zs[j] + zs[j + 1]) / 2;
      bool inside = std::any_of(openings.begin(), openings.end(), [&](const Opening& o) {
        return std::fabs(cx - o.x) < o.width / 2 && std::fabs(cz - o.z) < o.depth / 2;
      });
      if (inside) continue;
      // Counter-clockwise seen from above (+y).
      Quad(m, {xs[i], 0, zs[j + 1]}, {xs[i + 1], 0, zs[j + 1]}, {xs[i + 1], 0, zs[j]}, {xs[i], 0, zs[j]}, {0, 1, 0});
    }
  // Replaces the 0 to 1 uvs that Quad gave each cell with ones taken from position, so a texture
  // runs unbroken over the whole plane: x = -width / 2 maps to 0 and x = width / 2 to 1.
  for (std::size_t v = 0; v < m.vertices.size(); ++v)
    m.uvs[v] = Vec2(m.vertices[v].x / width + 0.5f, m.vertices[v].z / depth + 0.5f);
  return m;
}

namespace {
// Smooth normals from the triangles around each vertex.
void SmoothNormals(MeshData& m) {
  m.normals.assign(m.vertices.size(), Vec3(0));
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    // The cross product is left unnormalised, so its length grows with the triangle's area and
    // large triangles weigh more in the average.
    Vec3 n = glm::cross(m.vertices[m.indices[t + 1]] - m.vertices[m.indices[t]],
                        m.vertices[m.indices[t + 2]] - m.vertices[m.indices[t]]);
    for (int k = 0; k < 3; ++k) m.normals[m.indices[t + k]] += n;
  }
  for (auto& n : m.normals) n = V3::Normalized(n);
}

// A surface of revolution around Y: profile points (radius, y) from bottom to top.
MeshData Lathe(const std::vector<Vec2>& profile, int segments) {
  MeshData m;
  int rings = static_cast<int>(profile.size());
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 p(profile[r].x * std::cos(a), profile[r].y, profile[r].x * std::sin(a));
      m.vertices.push_back(p);
      m.uvs.push_back(Vec2(static_cast<float>(s) / segments, static_cast<float>(r) / (rings - 1)));
    }
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // Each ring holds segments + 1 vertices, so b is directly above a. With 8 segments, ring 1
      // and s = 2 give a = 11 and b = 20, and the triangles 11, 20, 12 and 12, 20, 21.
      auto a = static_cast<std::uint32_t>(r * (segments + 1) + s);
      auto b = a + static_cast<std::uint32_t>(segments + 1);
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  SmoothNormals(m);
  return m;
}
}  // namespace

MeshData MeshData::Sphere(float radius, int rings, int segments) {
  std::vector<Vec2> profile;
  for (int r = 0; r <= rings; ++r) {
    // Runs from -90 to 90 degrees, so 4 rings give latitudes -90, -45, 0, 45 and 90.
    float a = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return Lathe(profile, segments);
}

MeshData MeshData::Capsule(float radius, float height, int rings, int segments) {
  // The height includes both round ends. Radius 0.5 and height 2 give half = 0.5, with the tips at
  // -1 and 1. A height below twice the radius gives 0, and the shape becomes a sphere.
  float half = std::max(0.0f, height / 2 - radius);
  std::vector<Vec2> profile;
  for (int r = 0; r <= rings; ++r) {
    float a = -Mathf::PI / 2 + Mathf::PI / 2 * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
  }
  // The equator appears in both loops, at -half and at +half, and the strip between those two
  // rings forms the straight wall.
  for (int r = 0; r <= rings; ++r) {
    float a = Mathf::PI / 2 * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({radius * std::cos(a), half + radius * std::sin(a)});
  }
  return Lathe(profile, segments);
}

MeshData MeshData::Cylinder(float radius, float height, int segments) {
  // Starting and ending the profile at radius 0 closes both ends, so no separate caps are needed.
  return Lathe({{0, -height / 2}, {radius, -height / 2}, {radius, height / 2}, {0, height / 2}}, segments);
}

MeshData MeshData::Loft(const std::vector<LoftRing>& rings, int segments) {
  MeshData m;
  // Too few rings or segments yield an empty mesh; the check also keeps ringCount - 1 from being
  // zero in the uvs below.
  if (rings.size() < 2 || segments < 3) return m;
  const auto ringCount = static_cast<int>(rings.size());
  for (int r = 0; r < ringCount; ++r)
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      const LoftRing& ring = rings[static_cast<std::size_t>(r)];
      // Each ring is an ellipse, halfWidth along x and halfDepth along z, with its centre moved
      // along z by forward.
      m.vertices.push_back({ring.halfWidth * std::cos(a), ring.y, ring.forward + ring.halfDepth * std::sin(a)});
      m.uvs.push_back(Vec2(static_cast<float>(s) / segments, static_cast<float>(r) / (ringCount - 1)));
    }
  for (int r = 0; r + 1 < ringCount; ++r)
    for (int s = 0; s < segments; ++s) {
      auto a = static_cast<std::uint32_t>(r * (segments + 1) + s);
      auto b = a + static_cast<std::uint32_t>(segments + 1);
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  // Must run before the caps are added: it rebuilds the whole normal array and would overwrite
  // their flat normals. It also brings that array level with the vertices, so the caps can simply
  // append to both.
  SmoothNormals(m);
  // Flat caps with their own vertices, so the sides keep their smooth shading up to the rim.
  auto cap = [&m, segments](const LoftRing& ring, float v, bool top) {
    // A ring shrunk to a point has no area to close.
    if (ring.halfWidth <= 0 && ring.halfDepth <= 0) return;
    Vec3 normal(0, top ? 1.0f : -1.0f, 0);
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({0, ring.y, ring.forward});
    m.normals.push_back(normal);
    m.uvs.push_back({0.5f, v});
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      m.vertices.push_back({ring.halfWidth * std::cos(a), ring.y, ring.forward + ring.halfDepth * std::sin(a)});
      m.normals.push_back(normal);
      m.uvs.push_back({static_cast<float>(s) / segments, v});
    }
    for (int s = 0; s < segments; ++s) {
      auto here = centre + 1 + static_cast<std::uint32_t>(s);
      // The two ends face opposite ways, so the top fan takes its rim vertices in reverse.
      if (top) m.indices.insert(m.indices.end(), {centre, here + 1, here});
      else m.indices.insert(m.indices.end(), {centre, here, here + 1});
    }
  };
  cap(rings.front(), 0, false);
  cap(rings.back(), 1, true);
  return m;
}

}  // namespace engine

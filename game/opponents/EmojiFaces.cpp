#include "game/opponents/EmojiFaces.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace game {

using engine::Mat4;
using engine::MeshData;
using engine::Vec3;

namespace {
// Feature sizes and places are parts of the ball's radius, as a face is drawn on any ball.
constexpr float kEyeX = 0.33f, kEyeY = 0.22f;
constexpr float kMouthY = -0.34f;
constexpr float kBead = 0.06f;  // thickness of drawn lines (closed eyes, smiles, brows)
constexpr int kBeads = 9;       // beads along a line
constexpr int kRings = 6, kSegments = 10;

// A ball squashed to the given half-sizes, sitting on the ball's surface at (x, y) and turned
// to face out along the surface.
void Blob(MeshData& out, float r, float x, float y, Vec3 half) {
  float z = std::sqrt(std::max(0.0f, r * r - x * x - y * y));
  Vec3 at(x, y, z);
  Vec3 n = glm::normalize(at);
  Vec3 axis = glm::cross(Vec3(0, 0, 1), n);
  engine::Quat turn = glm::length(axis) < 1e-6f
                          ? engine::Quat(1, 0, 0, 0)
                          : glm::angleAxis(std::acos(std::clamp(n.z, -1.0f, 1.0f)), glm::normalize(axis));
  Mat4 m = glm::translate(Mat4(1.0f), at) * glm::mat4_cast(turn) * glm::scale(Mat4(1.0f), half);
  out.Append(MeshData::Sphere(1.0f, kRings, kSegments), m);
}

// A drawn line of beads along a parabola: centre (x, y), half-width w, `bend` up at the ends and
// `tilt` up to the right, all in parts of the radius.
void Arc(MeshData& out, float r, float x, float y, float w, float bend, float tilt = 0) {
  for (int i = 0; i < kBeads; ++i) {
    float u = -1.0f + 2.0f * static_cast<float>(i) / (kBeads - 1);
    float b = kBead * r;
    Blob(out, r, (x + u * w) * r, (y + bend * u * u + tilt * u) * r, Vec3(b, b, b * 0.6f));
  }
}

MeshData Pair(const std::function<void(MeshData&, float side)>& one) {
  MeshData m;
  one(m, -1);
  one(m, 1);
  return m;
}
}  // namespace

std::vector<EmojiFeature> EmojiFaces::Build(float r) {
  std::vector<EmojiFeature> out;
  auto add = [&out](std::string kind, MeshData m, bool tear = false) {
    out.push_back({std::move(kind), std::make_shared<const MeshData>(std::move(m)), tear});
  };
  add("eyes:open", Pair([r](MeshData& m, float s) { Blob(m, r, s * kEyeX * r, kEyeY * r, Vec3(0.11f, 0.16f, 0.05f) * r); }));
  add("eyes:wide", Pair([r](MeshData& m, float s) { Blob(m, r, s * kEyeX * r, kEyeY * r, Vec3(0.15f, 0.21f, 0.05f) * r); }));
  add("eyes:closed", Pair([r](MeshData& m, float s) { Arc(m, r, s * kEyeX, kEyeY + 0.06f, 0.14f, -0.08f); }));
  add("eyes:shades", Pair([r](MeshData& m, float s) {
        Blob(m, r, s * kEyeX * r, kEyeY * r, Vec3(0.2f, 0.13f, 0.05f) * r);
        Arc(m, r, s * 0.12f, kEyeY + 0.04f, 0.08f, 0);
      }));
  MeshData smile, grin, frown, open, flat;
  Arc(smile, r, 0, kMouthY, 0.4f, 0.16f);
  Blob(grin, r, 0, kMouthY * r, Vec3(0.38f, 0.17f, 0.05f) * r);
  Arc(frown, r, 0, kMouthY - 0.08f, 0.34f, -0.14f);
  Blob(open, r, 0, (kMouthY - 0.04f) * r, Vec3(0.15f, 0.19f, 0.05f) * r);
  Arc(flat, r, 0, kMouthY, 0.3f, 0);
  add("mouth:smile", std::move(smile));
  add("mouth:grin", std::move(grin));
  add("mouth:frown", std::move(frown));
  add("mouth:open", std::move(open));
  add("mouth:flat", std::move(flat));
  add("extra:tears", Pair([r](MeshData& m, float s) { Blob(m, r, s * 0.45f * r, -0.04f * r, Vec3(0.08f, 0.14f, 0.05f) * r); }),
      true);
  add("extra:brows", Pair([r](MeshData& m, float s) { Arc(m, r, s * 0.3f, 0.52f, 0.16f, 0, s * 0.1f); }));
  return out;
}

}  // namespace game

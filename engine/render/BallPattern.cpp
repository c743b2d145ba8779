/*
 * Works out the panel value and seam strength of a ball pattern for a direction from the ball's
 * centre, and converts a ball look to text and back. SampleBallPattern turns the direction into
 * latitude and longitude, lets the chosen panel layout produce a sample, then lays the stripes
 * over its seam value. The text writer and parser share one field order and must change together.
 */
#include "engine/render/BallPattern.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

constexpr float kSeam = 0.012f;       // seam half-width as a share of the classic cell score
constexpr float kLineAngle = 0.03f;   // seam half-width in radians for the ring and wedge patterns
constexpr float kStripeHalf = 0.07f;  // stripe half-height in radians of latitude
constexpr float kStripeGap = 0.22f;   // distance between stripe centres

struct Plane {
  Vec3 normal;
  float distance;
  bool pentagon;
};

// Icosahedron corners become the pentagons, its faces the hexagons. A ray from the centre meets
// the face plane with the largest dot(dir, normal) / distance first.
const std::vector<Plane>& ClassicPlanes() {
  // Built once, on the first call: 12 pentagon planes and 20 hexagon planes.
  static const std::vector<Plane> planes = [] {
    const float phi = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> corners;
    for (float a : {-1.0f, 1.0f})
      for (float c : {-phi, phi}) {
        corners.push_back({0, a, c});
        corners.push_back({a, c, 0});
        corners.push_back({c, 0, a});
      }
    std::vector<Plane> out;
    // With these coordinates every icosahedron edge is 2 long, so that distance identifies
    // neighbours; the tolerance absorbs float rounding.
    auto neighbours = [&](std::size_t i, std::size_t j) { return std::fabs(glm::length(corners[i] - corners[j]) - 2.0f) < 1e-3f; };
    for (std::size_t i = 0; i < corners.size(); ++i) {
      Vec3 n = glm::normalize(corners[i]);
      for (std::size_t j = 0; j < corners.size(); ++j)
        if (neighbours(i, j)) {
          // Cutting a third of the way along an edge makes the pentagon. All five edges of a
          // corner give the same plane by symmetry, so the first neighbour is enough.
          Vec3 cut = corners[i] + (corners[j] - corners[i]) / 3.0f;
          out.push_back({n, glm::dot(cut, n), true});
          break;
        }
    }
    for (std::size_t i = 0; i < corners.size(); ++i)
      for (std::size_t j = i + 1; j < corners.size(); ++j)
        for (std::size_t k = j + 1; k < corners.size(); ++k)
          if (neighbours(i, j) && neighbours(j, k) && neighbours(i, k)) {
            // The face centre is also the point of its plane nearest the origin, so its length is
            // the plane's distance.
            Vec3 c = (corners[i] + corners[j] + corners[k]) / 3.0f;
            out.push_back({glm::normalize(c), glm::length(c), false});
          }
    return out;
  }();
  return planes;
}

BallSample Classic(const Vec3& dir) {
  float best = -1e9f, second = -1e9f;
  bool pentagon = false;
  for (const Plane& p : ClassicPlanes()) {
    float s = glm::dot(dir, p.normal) / p.distance;
    if (s > best) {
      second = best;
      best = s;
      pentagon = p.pentagon;
    } else if (s > second) {
      second = s;
    }
  }
  float cover = Mathf::Clamp01(1.0f - (best - second) / best / kSeam);
  return {pentagon ? 1.0f : 0.0f, cover * cover};
}

// Coverage of a line of half-width kLineAngle at angular distance d.
float Line(float d) { return Mathf::Clamp01(1.0f - d / kLineAngle); }

// Which of n equal cells of [0, span) x falls in, and its angular distance to the nearest edge.
int Cell(float x, float span, int n, float& edge) {
  float size = span / static_cast<float>(n);
  float f = x / size;
  // Keeps x equal to span, such as the very top of the ball, in the last cell instead of one past
  // it.
  int i = std::clamp(static_cast<int>(std::floor(f)), 0, n - 1);
  float inside = f - std::floor(f);
  // For x = 2, span PI and n = 4, f is about 2.55, so the cell is 2 and the edge about 0.36 away.
  edge = std::min(inside, 1.0f - inside) * size;
  return i;
}

}  // namespace

BallSample SampleBallPattern(const BallPattern& pattern, const Vec3& d) {
  // A direction too short to normalize counts as straight up.
  Vec3 dir = glm::length(d) > 1e-6f ? glm::normalize(d) : Vec3(0, 1, 0);
  float lat = std::asin(std::clamp(dir.y, -1.0f, 1.0f)) + Mathf::PI / 2;  // 0 bottom .. PI top
  float lon = std::atan2(dir.z, dir.x);
  // atan2 returns -PI to PI, while Cell expects values from 0 up to its span.
  if (lon < 0) lon += 2 * Mathf::PI;
  // At least two cells, which also keeps Cell from dividing by zero.
  const int n = std::max(pattern.count, 2);
  BallSample s;
  switch (pattern.panels) {
    case BallPanels::Classic: s = Classic(dir); break;
    case BallPanels::Segments: {
      float edge = 0;
      int i = Cell(lon, 2 * Mathf::PI, n, edge);
      // Wedges meet at the poles; measure the seam along the surface, not in longitude.
      s = {static_cast<float>(i % 2), Line(edge * std::sin(lat))};
      break;
    }
    case BallPanels::Bands: {
      float edge = 0;
      int i = Cell(lat, Mathf::PI, n, edge);
      s = {static_cast<float>(i % 2), Line(edge)};
      break;
    }
    case BallPanels::Checker: {
      float e1 = 0, e2 = 0;
      int i = Cell(lon, 2 * Mathf::PI, n, e1);
      // Latitude spans half the angle of longitude, so half as many rows keep cells even at the
      // equator: 8 columns and 4 rows are 45 degrees each.
      int j = Cell(lat, Mathf::PI, std::max(n / 2, 2), e2);
      s = {static_cast<float>((i + j) % 2), std::max(Line(e1 * std::sin(lat)), Line(e2))};
      break;
    }
  }
  const float eq = lat - Mathf::PI / 2;
  for (int k = 0; k < pattern.stripes; ++k) {
    // Centres are spread evenly about the equator: three stripes sit at -0.22, 0 and 0.22, two at
    // -0.11 and 0.11.
    float centre = (static_cast<float>(k) - static_cast<float>(pattern.stripes - 1) * 0.5f) * kStripeGap;
    float d = std::fabs(eq - centre);
    // Stripes go into the seam value. Outside the solid part they fade over 0.015 radians, and the
    // maximum keeps a stronger panel seam visible.
    if (d < kStripeHalf) s.seam = 1.0f;
    else s.seam = std::max(s.seam, Mathf::Clamp01(1.0f - (d - kStripeHalf) / (kLineAngle * 0.5f)));
  }
  return s;
}

namespace {
// Clamped and then rounded, so 0.5 becomes 128.
int Byte(float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

// Shine is stored as a whole percent and colours as two hex digits per channel without alpha, so a
// round trip keeps only that precision.
std::string BallLookSprite(const BallLook& l) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "football:%d:%d:%d:%d:%02x%02x%02x:%02x%02x%02x:%02x%02x%02x", static_cast<int>(l.pattern.panels),
                l.pattern.count, l.pattern.stripes, static_cast<int>(std::lround(Mathf::Clamp01(l.shine) * 100)), Byte(l.panel.r), Byte(l.panel.g), Byte(l.panel.b),
                Byte(l.patch.r), Byte(l.patch.g), Byte(l.patch.b), Byte(l.seam.r), Byte(l.seam.g), Byte(l.seam.b));
  return buf;
}

// Returns false and leaves out untouched unless the whole string matches: 13 fields must be read,
// and used, which sscanf does not count, must equal the length, so trailing text fails.
bool ParseBallLookSprite(const std::string& sprite, BallLook& out) {
  int panels = 0, count = 0, stripes = 0, shine = 0;
  unsigned c[9] = {};
  int used = 0;
  if (std::sscanf(sprite.c_str(), "football:%d:%d:%d:%d:%2x%2x%2x:%2x%2x%2x:%2x%2x%2x%n", &panels, &count, &stripes, &shine, &c[0], &c[1],
                  &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &used) != 13 ||
      static_cast<std::size_t>(used) != sprite.size())
    return false;
  // Checked before the cast, so no value outside the enum's known layouts gets through.
  if (panels < 0 || panels > static_cast<int>(BallPanels::Checker)) return false;
  // Takes three channels starting at i, hence the offsets 0, 3 and 6 below; alpha is set to 1.
  auto colour = [&](int i) { return Color{c[i] / 255.0f, c[i + 1] / 255.0f, c[i + 2] / 255.0f, 1}; };
  out.pattern = {static_cast<BallPanels>(panels), count, stripes};
  out.shine = Mathf::Clamp01(shine / 100.0f);
  out.panel = colour(0);
  out.patch = colour(3);
  out.seam = colour(6);
  return true;
}

}  // namespace engine

/*
 * Builds small mask images in memory by visiting each pixel, taking a position at its centre and
 * working out a value for each channel. Pitch and Football compute in metres or sphere directions
 * and convert to bytes at the end; the other patterns work in pixel units. Inputs below a minimum
 * are raised to it, so no size argument can divide by zero. The functions share no state and hand
 * each bitmap back by value.
 */
#include "engine/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Clamping comes before the cast, so out-of-range input cannot wrap; 0.5 gives 127.5, which rounds
// to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// Coverage of a line of half width hw at distance d, smoothed over one pixel of size px.
float LineCoverage(float d, float hw, float px) { return Mathf::Clamp01((hw - d) / px + 0.5f); }

// Distance from p to the outline of an axis-aligned rectangle (centre c, half size h).
float RectOutline(Vec2 p, Vec2 c, Vec2 h) {
  // A signed distance with its sign dropped. At the centre of a rectangle with half size (2, 1), q
  // is (-2, -1), outside is 0 and inside is -1, so the outline is 1 away.
  Vec2 q = glm::abs(p - c) - h;
  float outside = glm::length(glm::max(q, Vec2(0)));
  float inside = std::min(std::max(q.x, q.y), 0.0f);
  return std::fabs(outside + inside);
}

}  // namespace

Bitmap ProceduralTexture::Stripes(int size) {
  // An odd size gives the extra row to the upper band: 5 rows split into 2 and 3.
  size = std::max(size, 2);
  Bitmap b(4, size, 2);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < 4; ++x) b.Set(x, y, y < size / 2 ? 0 : 255);
  return b;
}

Bitmap ProceduralTexture::Checker(int size) {
  size = std::max(size, 2);
  Bitmap b(size, size, 2);
  // The inequality acts as an exclusive or, so diagonally opposite squares match and the pattern
  // tiles without a break.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) b.Set(x, y, ((x < size / 2) != (y < size / 2)) ? 255 : 0);
  return b;
}

Bitmap ProceduralTexture::Pitch(float width, float length, int bands, int maxSize) {
  width = std::max(width, 1.0f);
  length = std::max(length, 1.0f);
  bands = std::max(bands, 1);
  float longer = std::max(width, length);
  // A 68 by 105 pitch at 1024 becomes 663 by 1024 pixels. The floor of 8 keeps a very narrow pitch
  // from rounding to nothing.
  int w = std::max(8, static_cast<int>(std::lround(maxSize * width / longer)));
  int h = std::max(8, static_cast<int>(std::lround(maxSize * length / longer)));
  float px = std::max(width / w, length / h);  // metres per pixel

  // Markings scale with the pitch but keep a painted width a player would recognise.
  float margin = std::min(width, length) * 0.04f;
  float hw = std::max(0.06f, std::min(width, length) * 0.005f);
  Vec2 centre(width / 2, length / 2);
  Vec2 field(width / 2 - margin, length / 2 - margin);
  float circle = std::min(width, length) * 0.15f;
  Vec2 penalty(width * 0.3f, length * 0.08f);  // half width, half depth of the box
  Vec2 goalArea(width * 0.15f, length * 0.03f);
  float spotRadius = hw * 1.1f;  // a spot the size of a real one (22 cm), not a disc
  float goalLine[2] = {margin, length - margin};
  float spotOffset = length * 0.11f;

  Bitmap b(w, h, 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Vec2 p((x + 0.5f) * width / w, (y + 0.5f) * length / h);
      // The cap keeps a position that rounds up to the far end inside the last band.
      int band = std::min(bands - 1, static_cast<int>(p.y / length * bands));
      float d = RectOutline(p, centre, field);
      // The halfway line counts only between the touchlines, or it would run on into the margin.
      if (std::fabs(p.x - centre.x) <= field.x) d = std::min(d, std::fabs(p.y - centre.y));
      d = std::min(d, std::fabs(glm::length(p - centre) - circle));
      // Adding hw cancels the hw inside LineCoverage, which puts the edge of the spot at
      // spotRadius.
      float spot = glm::length(p - centre) - spotRadius + hw;
      for (int end = 0; end < 2; ++end) {
        float dir = end == 0 ? 1.0f : -1.0f;
        Vec2 line(centre.x, goalLine[end]);
        // Shifting the centre by the half depth lays one side of the box on the goal line; dir
        // points into the field from either end.
        d = std::min(d, RectOutline(p, line + Vec2(0, dir * penalty.y), penalty));
        d = std::min(d, RectOutline(p, line + Vec2(0, dir * goalArea.y), goalArea));
        spot = std::min(spot, glm::length(p - (line + Vec2(0, dir * spotOffset))) - spotRadius + hw);
      }
      float cover = std::max(LineCoverage(d, hw, px), LineCoverage(std::max(spot, 0.0f), hw, px));
      b.Set(x, y, band % 2 ? 255 : 0, Byte(cover));
    }
  return b;
}

Bitmap ProceduralTexture::Football(int width) { return Football(BallPattern{}, width); }

Bitmap ProceduralTexture::Football(const BallPattern& pattern, int width) {
  width = std::max(width, 8);
  int height = width / 2;
  Bitmap b(width, height, 2);
  for (int y = 0; y < height; ++y) {
    float lat = -Mathf::PI / 2 + Mathf::PI * (y + 0.5f) / height;
    for (int x = 0; x < width; ++x) {
      float lon = 2.0f * Mathf::PI * (x + 0.5f) / width;
      Vec3 dir(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
      BallSample s = SampleBallPattern(pattern, dir);
      b.Set(x, y, s.patch > 0.5f ? 255 : 0, Byte(s.seam));
    }
  }
  return b;
}

Bitmap ProceduralTexture::Net(int size) {
  size = std::max(size, 2);
  Bitmap b(size, size);
  // At size 64 this is 3.84, so four pixels along each edge are string, eight across once cells
  // tile.
  float hw = std::max(0.5f, size * 0.06f);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance to the nearest cell edge, in pixels; edges are shared with the next cell.
      float dx = std::min(x + 0.5f, size - x - 0.5f);
      float dy = std::min(y + 0.5f, size - y - 0.5f);
      bool string = std::min(dx, dy) <= hw;
      b.Set(x, y, 0, 0, 0, string ? 255 : 0);
    }
  return b;
}

Bitmap ProceduralTexture::ParticleSheet(int cell) {
  cell = std::max(cell, 4);
  Bitmap b(cell * 2, cell, 1);
  for (int y = 0; y < cell; ++y)
    for (int x = 0; x < cell; ++x) {
      float u = (x + 0.5f) / cell * 2.0f - 1.0f, v = (y + 0.5f) / cell * 2.0f - 1.0f;
      float r = std::sqrt(u * u + v * v);
      float disc = Mathf::Clamp01(1.0f - r);
      // A smoothstep of the distance to the rim: full at the centre, half at r = 0.5 and zero from
      // r = 1, with no visible edge.
      b.Set(x, y, Byte(disc * disc * (3.0f - 2.0f * disc)));
      float edge = std::max(std::fabs(u), std::fabs(v));
      b.Set(cell + x, y, Byte((1.0f - edge) * cell * 0.5f + 0.5f));
    }
  return b;
}

}  // namespace engine

/*
 * Paints UI images without textures, choosing a procedural shape from the sprite's name. Draw
 * resolves the shape and its colours, then takes one of three routes: the whole shape, the shape
 * clipped to a strip for linear fills, or a flat-coloured pie or arc for radial fills. Icons leave
 * early and go to IconPainter. Ball pictures add a cache of sampled patterns and reusable vertex
 * buffers held in static variables without a lock, so drawing must stay on one thread at a time.
 */
#include "engine/uidraw/internal/SpritePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include <map>
#include <vector>

#include <imgui_internal.h>

#include "engine/render/BallPattern.h"
#include "engine/ui/Image.h"
#include "engine/uidraw/internal/IconPainter.h"

namespace engine {

namespace {

constexpr float kPi = Mathf::PI;

ImU32 U32(Color c) {
  // NaN is turned into 0 first, since converting NaN to an integer is undefined. Adding 0.5 rounds
  // to nearest: 0.5 becomes 128.
  auto byte = [](float v) { return static_cast<ImU32>(Mathf::Clamp01(std::isnan(v) ? 0.0f : v) * 255.0f + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Moves each channel the fraction t of the way to white, so 0.2 with t = 0.45 becomes 0.56. Alpha
// is kept.
Color Lighten(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
// Ignores alpha, so a faded white image still counts as white and gets its natural colour.
bool IsWhite(Color c) { return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f; }

// What a sprite looks like when its image is left white.
Color Natural(SpritePainter::Shape s) {
  using S = SpritePainter::Shape;
  switch (s) {
    case S::Coin: return {1.0f, 0.8f, 0.18f, 1};
    case S::Hand: return {1.0f, 0.86f, 0.72f, 1};
    case S::Key: return {0.96f, 0.76f, 0.2f, 1};
    case S::Gift: return {0.86f, 0.2f, 0.28f, 1};
    default: return {1, 1, 1, 1};
  }
}

// Flag picks entries by index modulo this array's size, so reordering, adding or removing colours
// changes how existing flag numbers look.
const std::array<Color, 10> kFlagPalette{{
    {0.8f, 0.1f, 0.15f, 1}, {0.97f, 0.97f, 0.97f, 1}, {0.05f, 0.2f, 0.6f, 1}, {0.0f, 0.55f, 0.25f, 1},
    {1.0f, 0.82f, 0.0f, 1}, {0.08f, 0.08f, 0.08f, 1}, {1.0f, 0.5f, 0.05f, 1}, {0.35f, 0.65f, 0.95f, 1},
    {0.55f, 0.05f, 0.15f, 1}, {0.0f, 0.4f, 0.45f, 1},
}};

struct Box {
  ImVec2 min, max;
  float w() const { return max.x - min.x; }
  float h() const { return max.y - min.y; }
  ImVec2 c() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
  // Radius of the largest circle that fits in the box.
  float r() const { return std::min(w(), h()) * 0.5f; }
};

// The largest box of this aspect (width / height) centred in b.
Box Fit(const Box& b, float aspect) {
  float w = b.w(), h = b.h();
  // A 200 by 100 box with aspect 1.5 is too wide and becomes 150 by 100; a 90 by 100 box keeps its
  // width and becomes 90 by 60.
  if (w > h * aspect) w = h * aspect;
  else h = w / aspect;
  const ImVec2 c = b.c();
  return {{c.x - w * 0.5f, c.y - h * 0.5f}, {c.x + w * 0.5f, c.y + h * 0.5f}};
}

ImVec2 Dir(float a) { return {std::cos(a), std::sin(a)}; }
// Mostly used as centre plus direction times distance, with k as the distance.
ImVec2 Add(ImVec2 a, ImVec2 b, float k = 1) { return {a.x + b.x * k, a.y + b.y * k}; }

// A regular polygon; points go with increasing angle, clockwise on a y-down screen as ImGui's
// anti-aliased fill wants.
void Polygon(ImDrawList& dl, ImVec2 c, float radius, int n, float rotation, ImU32 col) {
  ImVec2 pts[8];
  // Matches the size of pts; larger counts are cut to eight corners.
  n = std::min(n, 8);
  for (int i = 0; i < n; ++i) pts[i] = Add(c, Dir(rotation + 2 * kPi * static_cast<float>(i) / static_cast<float>(n)), radius);
  dl.AddConvexPolyFilled(pts, n, col);
}

// Painted back to front: dark rim, face, engraved ring, then a highlight up and to the left. The
// ring never gets thinner than one pixel, so small coins keep it.
void Coin(ImDrawList& dl, const Box& b, Color body) {
  const ImVec2 c = b.c();
  const float r = b.r();
  dl.AddCircleFilled(c, r, U32(Shade(body, 0.7f)));
  dl.AddCircleFilled(c, r * 0.82f, U32(body));
  dl.AddCircle(c, r * 0.6f, U32(Shade(body, 0.8f)), 0, std::max(1.0f, r * 0.08f));
  dl.AddCircleFilled(Add(c, {-0.35f * r, -0.35f * r}), r * 0.13f, U32(Lighten(body, 0.45f)));
}

// Lying down: ring head on the left, shaft to the right, two teeth hanging from its end.
void Key(ImDrawList& dl, const Box& b, Color body) {
  const Box k = Fit(b, 2.0f);
  const ImU32 col = U32(body);
  const float kh = k.h(), cy = k.c().y;
  const float t = kh * 0.22f;
  const float head = kh * 0.4f;
  // ImGui centres a stroke on its radius, so the ring's outer edge is at head. With a height of
  // 100, t is 22 and head 40, and the ring starts 11 pixels in from the left.
  const ImVec2 hc{k.min.x + head + t * 0.5f, cy};
  dl.AddCircle(hc, head - t * 0.5f, col, 0, t);
  const float end = k.max.x - t * 0.2f;
  // Starts slightly inside the ring's outer edge so that head and shaft overlap.
  dl.AddRectFilled({hc.x + head - t * 0.3f, cy - t * 0.5f}, {end, cy + t * 0.5f}, col);
  dl.AddRectFilled({end - t, cy}, {end, cy + t * 1.6f}, col);
  dl.AddRectFilled({end - t * 2.6f, cy}, {end - t * 1.6f, cy + t * 1.2f}, col);
}

void Gift(ImDrawList& dl, const Box& b, Color body, Color tint) {
  const Box g = Fit(b, 1.0f);
  const float s = g.w(), cx = g.c().x, x0 = g.min.x, y0 = g.min.y;
  const ImU32 box = U32(body);
  // The ribbon stays gold whatever the image's colour, and only the tint affects it. body.a
  // already includes the tint's alpha, so the tint is made opaque here; otherwise a 0.5 tint would
  // fade the ribbon to 0.25.
  const ImU32 ribbon = U32(Mul(Color{1.0f, 0.82f, 0.25f, body.a}, WithAlpha(tint, 1)));
  dl.AddRectFilled({x0 + 0.1f * s, y0 + 0.45f * s}, {g.max.x - 0.1f * s, g.max.y}, box);
  dl.AddRectFilled({x0, y0 + 0.28f * s}, {g.max.x, y0 + 0.45f * s}, U32(Shade(body, 0.85f)));
  dl.AddRectFilled({cx - 0.08f * s, y0 + 0.28f * s}, {cx + 0.08f * s, g.max.y}, ribbon);
  dl.AddCircleFilled({cx - 0.13f * s, y0 + 0.18f * s}, 0.1f * s, ribbon);
  dl.AddCircleFilled({cx + 0.13f * s, y0 + 0.18f * s}, 0.1f * s, ribbon);
}

// The simple ball, used when the sprite name does not parse as a ball look. Only a centre patch
// and five outer ones are drawn, all flat.
void Football(ImDrawList& dl, const Box& b, Color body, Color tint) {
  const ImVec2 c = b.c();
  const float r = b.r();
  const ImU32 patch = U32(Mul(Color{0.1f, 0.1f, 0.12f, body.a}, WithAlpha(tint, 1)));
  dl.AddCircleFilled(c, r, U32(body));
  Polygon(dl, c, r * 0.3f, 5, -kPi / 2, patch);
  for (int k = 0; k < 5; ++k) {
    // The extra 36 degrees puts the outer patches between the corners of the centre one. They
    // reach 0.78 + 0.19 = 0.97 of the radius, so they stay inside the disc.
    const float a = -kPi / 2 + kPi / 5 + static_cast<float>(k) * 2 * kPi / 5;
    Polygon(dl, Add(c, Dir(a), r * 0.78f), r * 0.19f, 5, a, patch);
  }
  const float t = std::max(1.0f, r * 0.05f);
  dl.AddCircle(c, r - t * 0.5f - 0.5f, patch, 0, t);
}

// A football look seen from the front: the visible half of the sphere as a grid of quads whose
// corners carry the colour of the pattern the 3D ball wears (each corner the average of four
// samples round it, so thin seams stay), shaded towards the rim and blended across each quad,
// with a highlight as strong as its shine. Bigger pictures get a finer grid, so no picture shows
// steps or bands.
constexpr float kBallTilt = 0.35f;  // seen a little from above, like the ball on the pitch

// What one grid corner needs apart from colour: how much patch and seam it shows, from the
// averaged samples, and its brightness. Keeping colours out lets the tint change from frame to
// frame without sampling again.
struct BallCorner {
  float patch, seam, light;
};

// Fixed steps instead of a grid computed from the radius, so a picture that changes size reuses at
// most four cached grids per sprite.
int BallGridFor(float radius) {
  if (radius < 24) return 16;
  if (radius < 48) return 32;
  if (radius < 80) return 48;
  return 64;
}

// Samples the pattern once per sprite name and grid size. The name stands in for the look in the
// key, so one name must always mean the same pattern. The result holds (grid + 1) squared corners,
// row by row from the bottom of the ball, an order BallPicture relies on. Map nodes do not move,
// so returned references survive later insertions.
const std::vector<BallCorner>& BallCorners(const std::string& sprite, const BallLook& look, int grid) {
  static std::map<std::pair<std::string, int>, std::vector<BallCorner>> cache;
  auto key = std::make_pair(sprite, grid);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::vector<BallCorner> corners;
  corners.reserve(static_cast<std::size_t>((grid + 1) * (grid + 1)));
  const float ct = std::cos(kBallTilt), st = std::sin(kBallTilt);
  const float step = kPi / static_cast<float>(grid);
  for (int j = 0; j <= grid; ++j)
    for (int i = 0; i <= grid; ++i) {
      BallCorner corner{0, 0, 0};
      for (int s = 0; s < 4; ++s) {
        // s runs through the four sign pairs: s % 2 shifts sideways and s / 2 shifts up or down,
        // each by a quarter of a cell. The clamps below keep samples at the edge on the visible
        // half.
        float a = (static_cast<float>(i) + (s % 2 ? 0.25f : -0.25f)) * step - kPi / 2;
        float e = (static_cast<float>(j) + (s / 2 ? 0.25f : -0.25f)) * step - kPi / 2;
        a = std::clamp(a, -kPi / 2, kPi / 2);
        e = std::clamp(e, -kPi / 2, kPi / 2);
        // Unit direction in picture space: x to the right, y up, z towards the viewer, so a = e =
        // 0 gives (0, 0, 1).
        Vec3 view(std::sin(a) * std::cos(e), std::sin(e), std::cos(a) * std::cos(e));
        // Tilts about the x axis into the pattern's space. The picture's centre becomes about (0,
        // 0.34, 0.94), a point above the pattern's equator.
        Vec3 dir(view.x, view.y * ct + view.z * st, -view.y * st + view.z * ct);
        BallSample b = SampleBallPattern(look.pattern, dir);
        corner.patch += b.patch * 0.25f;
        corner.seam += b.seam * 0.25f;
        // Lit by the untilted direction, so the light stays fixed to the picture. The centre gets
        // 0.55 + 0.45 * 0.9 = 0.955, while the left and right rim fall to 0.55.
        corner.light += (0.55f + 0.45f * std::max(0.0f, 0.4f * view.y + 0.9f * view.z)) * 0.25f;
      }
      corners.push_back(corner);
    }
  return cache.emplace(key, std::move(corners)).first->second;
}

Color Blend(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}; }

// Turns the cached corners into coloured vertices, writes them as quads straight into the draw
// list, then adds the highlight and the outline.
void BallPicture(ImDrawList& dl, const Box& b, const std::string& sprite, const BallLook& look, Color tint) {
  const ImVec2 c = b.c();
  const float r = b.r();
  const int grid = BallGridFor(r);
  const std::vector<BallCorner>& corners = BallCorners(sprite, look, grid);
  const float step = kPi / static_cast<float>(grid);
  const int row = grid + 1;
  // Kept between pictures, so a drawn frame allocates nothing here.
  static std::vector<ImVec2> pos;
  static std::vector<ImU32> col;
  pos.resize(corners.size());
  col.resize(corners.size());
  for (int j = 0; j <= grid; ++j)
    for (int i = 0; i <= grid; ++i) {
      const std::size_t k = static_cast<std::size_t>(j * row + i);
      const float a = static_cast<float>(i) * step - kPi / 2, e = static_cast<float>(j) * step - kPi / 2;
      // Flat projection of the sphere. y is subtracted because it points up on the ball but down
      // on the screen.
      pos[k] = {c.x + r * std::sin(a) * std::cos(e), c.y - r * std::sin(e)};
      const BallCorner& corner = corners[k];
      // The order matters: seams go over patches, patches over panels, and light and tint apply to
      // the finished mix.
      col[k] = U32(Mul(Shade(Blend(Blend(look.panel, look.patch, corner.patch), look.seam, corner.seam), corner.light), tint));
    }
  // The quads share the font atlas texture, so they point at its white pixel to show plain vertex
  // colours.
  const ImVec2 uv = dl._Data->TexUvWhitePixel;
  for (int j = 0; j < grid; ++j) {
    // A list holds at most 65536 vertices; the picture goes row by row.
    dl.PrimReserve(grid * 6, grid * 4);
    for (int i = 0; i < grid; ++i) {
      // Neighbouring quads do not share vertices: each writes its own four, matching the
      // reservation above. A 64 grid uses 256 vertices and 384 indices per row.
      const std::size_t q[4] = {static_cast<std::size_t>(j * row + i), static_cast<std::size_t>(j * row + i + 1),
                                static_cast<std::size_t>((j + 1) * row + i + 1), static_cast<std::size_t>((j + 1) * row + i)};
      // Must be read after PrimReserve, which may restart the numbering, and before the writes
      // below, which advance it.
      const auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
      for (std::size_t v : q) dl.PrimWriteVtx(pos[v], uv, col[v]);
      for (int t : {0, 1, 2, 0, 2, 3}) dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + t));
    }
  }
  if (look.shine > 0) {
    const ImVec2 spot{c.x - r * 0.35f, c.y - r * 0.4f};
    // Three stacked discs fake a soft spot. At full shine and an opaque tint, coverage builds from
    // 0.3 at the edge through 0.51 to about 0.66 in the middle.
    for (int k = 3; k >= 1; --k)
      dl.AddCircleFilled(spot, r * 0.09f * static_cast<float>(k), U32(Color{1, 1, 1, tint.a * look.shine * 0.3f}));
  }
  // Comes last so that it covers the rim of the quads, which are written without an anti-aliased
  // fringe.
  dl.AddCircle(c, r, U32(Mul(Color{0.05f, 0.05f, 0.06f, 0.8f}, tint)), 0, std::max(1.0f, r * 0.03f));
}

// A pointing hand seen from the back: palm, a raised index finger, three folded fingers and
// the thumb, with a dark outline so it reads over the pitch.
void Hand(ImDrawList& dl, const Box& b, Color body, Color tint) {
  const Box g = Fit(b, 0.75f);
  const float w = g.w(), h = g.h(), x0 = g.min.x, y0 = g.min.y;
  const ImU32 skin = U32(body);
  const ImU32 edge = U32(Mul(Color{0.25f, 0.15f, 0.1f, body.a}, WithAlpha(tint, 1)));
  const float t = std::max(1.0f, w * 0.035f);
  // Draws the outline as a larger rectangle and the skin inset by t. Parts are painted in order,
  // each over the last, so the palm hides the lower ends of the fingers and the thumb lies on the
  // palm.
  auto part = [&](ImVec2 a, ImVec2 c, float round) {
    dl.AddRectFilled(a, c, edge, round + t);
    dl.AddRectFilled({a.x + t, a.y + t}, {c.x - t, c.y - t}, skin, round);
  };
  part({x0 + 0.30f * w, y0}, {x0 + 0.55f * w, y0 + 0.62f * h}, 0.12f * w);               // index finger
  for (int k = 0; k < 3; ++k)                                                               // folded fingers
    part({x0 + (0.52f + 0.16f * k) * w, y0 + (0.40f + 0.02f * k) * h},
         {x0 + (0.72f + 0.16f * k) * w, y0 + (0.66f + 0.02f * k) * h}, 0.08f * w);
  part({x0 + 0.28f * w, y0 + 0.50f * h}, {x0 + 0.98f * w, y0 + h}, 0.16f * w);            // palm
  part({x0, y0 + 0.55f * h}, {x0 + 0.40f * w, y0 + 0.78f * h}, 0.1f * w);                 // thumb
}

// Three stripes whose colours and direction follow from the flag's number.
void Flag(ImDrawList& dl, const Box& b, int number, Color tint) {
  const int n = std::abs(number);
  const int p = static_cast<int>(kFlagPalette.size());
  int c0 = n % p;
  int c1 = (n / p + n * 3 + 1) % p;
  // Keeps touching stripes different: number 14 gives 4 and 4, so the second becomes 5. The outer
  // two are not compared, since they never touch.
  if (c1 == c0) c1 = (c1 + 1) % p;
  int c2 = (n * 7 + 5) % p;
  if (c2 == c1) c2 = (c2 + 1) % p;
  const int stripes[3] = {c0, c1, c2};
  const bool vertical = n % 2 == 0;
  for (int i = 0; i < 3; ++i) {
    const float f0 = static_cast<float>(i) / 3, f1 = static_cast<float>(i + 1) / 3;
    ImVec2 lo = b.min, hi = b.max;
    if (vertical) {
      lo.x = b.min.x + b.w() * f0;
      hi.x = b.min.x + b.w() * f1;
    } else {
      lo.y = b.min.y + b.h() * f0;
      hi.y = b.min.y + b.h() * f1;
    }
    dl.AddRectFilled(lo, hi, U32(Mul(kFlagPalette[static_cast<std::size_t>(stripes[i])], tint)));
  }
}

// A five-pointed star, point up: a pentagon with a triangle on each side.
void Star(ImDrawList& dl, const Box& b, ImU32 col) {
  const ImVec2 c = b.c();
  // 0.382 is the ratio of a regular pentagram, which makes the edges of opposite points line up.
  const float r = b.r(), inner = r * 0.382f;
  ImVec2 outerPts[5], innerPts[5];
  for (int k = 0; k < 5; ++k) {
    outerPts[k] = Add(c, Dir(-kPi / 2 + static_cast<float>(k) * 2 * kPi / 5), r);
    innerPts[k] = Add(c, Dir(-kPi / 2 + kPi / 5 + static_cast<float>(k) * 2 * kPi / 5), inner);
  }
  dl.AddConvexPolyFilled(innerPts, 5, col);
  for (int k = 0; k < 5; ++k) dl.AddTriangleFilled(innerPts[(k + 4) % 5], outerPts[k], innerPts[k], col);
}

float Rounding(const Box& b) { return std::min(b.w(), b.h()) * 0.2f; }
// Shared by the whole ring and its radial fill, so the band keeps its width as the fill reaches
// full.
float RingThickness(float r) { return std::max(1.5f, r * 0.14f); }

// Draws the complete shape into b, also when a clip shows only part of it. body is the resolved
// colour with the tint already in it, while colour is the image's own colour untouched; ball
// pictures and flags multiply colour by tint themselves. flag matters only for flags and sprite
// only for footballs.
void DrawShape(ImDrawList& dl, SpritePainter::Shape shape, int flag, const std::string& sprite, const Box& b, Color body, Color colour,
               Color tint) {
  using S = SpritePainter::Shape;
  const ImVec2 c = b.c();
  const float r = b.r();
  switch (shape) {
    case S::Rect: dl.AddRectFilled(b.min, b.max, U32(body)); break;
    case S::RoundedRect: dl.AddRectFilled(b.min, b.max, U32(body), Rounding(b)); break;
    case S::Gradient: {
      const ImU32 top = U32(body), bottom = U32(Shade(body, 0.55f));
      // Corner colours go clockwise from the top left, so the first two are the top edge.
      dl.AddRectFilledMultiColor(b.min, b.max, top, top, bottom, bottom);
      break;
    }
    case S::Circle: dl.AddCircleFilled(c, r, U32(body)); break;
    case S::Ring: {
      const float t = RingThickness(r);
      // Pulled in by half the stroke so that the outer edge lands on r.
      dl.AddCircle(c, r - t * 0.5f, U32(body), 0, t);
      break;
    }
    case S::JoystickBase: {
      const float t = std::max(2.0f, r * 0.06f);
      dl.AddCircleFilled(c, r, U32(WithAlpha(body, body.a * 0.25f)));
      dl.AddCircle(c, r - t * 0.5f, U32(WithAlpha(body, body.a * 0.7f)), 0, t);
      break;
    }
    case S::Coin: Coin(dl, b, body); break;
    case S::Hand: Hand(dl, b, body, tint); break;
    case S::Key: Key(dl, b, body); break;
    case S::Gift: Gift(dl, b, body, tint); break;
    case S::Football: {
      BallLook look;
      if (ParseBallLookSprite(sprite, look))
        BallPicture(dl, b, sprite, look, Mul(colour, tint));
      else
        Football(dl, b, body, tint);
      break;
    }
    case S::Flag: Flag(dl, b, flag, Mul(colour, tint)); break;
    case S::Icon: break;  // drawn before any fill
    case S::Card: {
      const float round = std::min(b.w(), b.h()) * 0.05f, frame = std::max(2.0f, std::min(b.w(), b.h()) * 0.012f);
      // The shadow goes first, shifted down and slightly right, so the card covers all but its
      // edge. Next come the face, the header band over the top 11 percent and finally the border,
      // which hides their edges.
      dl.AddRectFilled({b.min.x + frame, b.min.y + frame * 2.5f}, {b.max.x + frame, b.max.y + frame * 2.5f},
                       U32({0, 0, 0, 0.35f * body.a}), round);
      dl.AddRectFilled(b.min, b.max, U32(body), round);
      dl.AddRectFilled(b.min, {b.max.x, b.min.y + b.h() * 0.11f}, U32(Lighten(body, 0.12f)), round,
                       ImDrawFlags_RoundCornersTop);
      dl.AddRect(b.min, b.max, U32(Lighten(body, 0.45f)), round, 0, frame);
      break;
    }
    case S::Star: Star(dl, b, U32(body)); break;
  }
}

// The boundary point of the box at angle a, the box taken as a square stretched to its size.
ImVec2 RectEdge(ImVec2 c, ImVec2 half, float a) {
  const ImVec2 d = Dir(a);
  // Dividing by the larger component pushes the direction out to the edge of a unit square. The
  // larger one is at least about 0.707, so this never divides by zero. At 45 degrees the result is
  // exactly the box's corner.
  const float m = std::max(std::fabs(d.x), std::fabs(d.y));
  return {c.x + d.x / m * half.x, c.y + d.y / m * half.y};
}

// A pie of the box from a0 to a1 (a0 < a1): a fan of triangles split where the boundary turns
// a corner or crosses an edge's middle, so every piece is exact. Drawn without the
// anti-aliased fringe, which would show as seams between the pieces.
void RectPie(ImDrawList& dl, const Box& b, float a0, float a1, ImU32 col) {
  const ImVec2 c = b.c(), half{b.w() * 0.5f, b.h() * 0.5f};
  const float step = kPi / 4;
  const ImDrawListFlags flags = dl.Flags;
  dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;
  ImVec2 prev = RectEdge(c, half, a0);
  for (float a = a0; a < a1;) {
    // Moves to the next multiple of 45 degrees. The small nudge matters when rounding leaves a
    // just under a multiple: without it, next could equal a and the loop would stall. The minimum
    // makes the last piece end exactly at a1.
    const float next = std::min(a1, (std::floor(a / step + 1e-3f) + 1) * step);
    const ImVec2 p = RectEdge(c, half, next);
    dl.AddTriangleFilled(c, prev, p, col);
    prev = p;
    a = next;
  }
  dl.Flags = flags;
}

// Convex pieces of at most a quarter turn, each a fan from the centre.
void CirclePie(ImDrawList& dl, ImVec2 c, float r, float a0, float a1, ImU32 col) {
  for (float a = a0; a < a1;) {
    // A wedge of more than half a turn is not convex and would fill wrongly; quarter turns stay
    // well clear. A 0.75 fill becomes three pieces.
    const float next = std::min(a1, a + kPi / 2);
    dl.PathLineTo(c);
    dl.PathArcTo(c, r, a, next);
    dl.PathFillConvex(col);
    a = next;
  }
}

}  // namespace

// Exact names and prefixes are tested in turn, and the first match wins. flagOut may be null and
// is written only for flags, so the caller must give it a starting value. Unknown names, including
// "icon_" names with no painter, become a rounded rectangle.
SpritePainter::Shape SpritePainter::ShapeOf(const std::string& sprite, int* flagOut) {
  if (sprite.empty()) return Shape::Rect;
  if (sprite == "coin") return Shape::Coin;
  if (sprite.rfind("gradient", 0) == 0) return Shape::Gradient;
  if (sprite == "key") return Shape::Key;
  if (sprite == "gift") return Shape::Gift;
  if (sprite == "hand") return Shape::Hand;
  if (sprite.rfind("football", 0) == 0) return Shape::Football;
  if (sprite.rfind("flag_", 0) == 0) {
    // Skips the five characters of the prefix. Text that is not a number gives flag 0.
    if (flagOut) *flagOut = std::atoi(sprite.c_str() + 5);
    return Shape::Flag;
  }
  if (sprite == "joystick_background") return Shape::JoystickBase;
  if (sprite == "joystick_handle" || sprite == "circle" || sprite == "zone_on") return Shape::Circle;
  if (sprite == "ring" || sprite == "zone_off") return Shape::Ring;
  if (sprite.rfind("icon_", 0) == 0 && IconPainter::Has(sprite.substr(5))) return Shape::Icon;
  if (sprite == "card") return Shape::Card;
  if (sprite == "star") return Shape::Star;
  return Shape::RoundedRect;
}

void SpritePainter::Draw(ImDrawList& dl, const Image& image, ImVec2 min, ImVec2 max, Color tint) {
  int flag = 0;
  const Shape shape = ShapeOf(image.sprite, &flag);
  const float amount = image.type == ImageType::Filled ? image.fillAmount() : 1.0f;
  // Nothing to draw at zero or below; the negated test also stops a NaN amount.
  if (!(amount > 0)) return;

  Box b{min, max};
  // Icons skip the natural colours and the partial fills: any amount above zero draws the whole
  // icon.
  if (shape == Shape::Icon) {
    const Color ink = Mul(image.color, tint);
    IconPainter::Draw(dl, image.sprite.substr(5), min, max, U32(ink));
    return;
  }
  if (shape == Shape::Flag && image.preserveAspect) b = Fit(b, 1.5f);
  const Color colour = image.color;
  // A white image takes the shape's natural colour but keeps its own alpha. A white coin at alpha
  // 0.5 under a white tint at 0.5 comes out gold at 0.25.
  const Color body = Mul(IsWhite(colour) ? WithAlpha(Natural(shape), colour.a) : colour, tint);

  // A full image looks the same whatever its fill method, so the code below only sees amounts
  // between 0 and 1.
  if (amount >= 1) {
    DrawShape(dl, shape, flag, image.sprite, b, body, colour, tint);
    return;
  }

  if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
    Box part = b;
    if (image.fillMethod == FillMethod::Horizontal) {
      // For a box from x = 100 to 300 at 0.25, this leaves the strip from 250 to 300.
      if (image.fillOrigin == 1) part.min.x = b.max.x - b.w() * amount;  // from the right
      else part.max.x = b.min.x + b.w() * amount;
    } else {
      // Origin 0 is the bottom, which is the larger y here.
      if (image.fillOrigin == 1) part.max.y = b.min.y + b.h() * amount;
      else part.min.y = b.max.y - b.h() * amount;
    }
    // A plain rectangle can just be drawn smaller. Other shapes are drawn at full size under a
    // clip, so the fill uncovers them instead of squashing them.
    if (shape == Shape::Rect) {
      dl.AddRectFilled(part.min, part.max, U32(body));
    } else {
      // The final true intersects with the clip already in force, so an enclosing clip still
      // applies.
      dl.PushClipRect(part.min, part.max, true);
      DrawShape(dl, shape, flag, image.sprite, b, body, colour, tint);
      dl.PopClipRect();
    }
    return;
  }

  // Radial360: from the origin's direction (bottom, right, top, left), clockwise unless told
  // otherwise. Angles grow clockwise on a y-down screen.
  static const float kStart[4] = {kPi / 2, 0, -kPi / 2, kPi};
  // Clamped because it indexes the table; an origin out of range uses the nearest end.
  const float start = kStart[Mathf::Clamp(image.fillOrigin, 0, 3)];
  const float sweep = amount * 2 * kPi;
  // Going anticlockwise moves the start back by the sweep, so a0 stays below a1 as both pie
  // functions need. A quarter from the top covers -90 to 0 degrees clockwise, or -180 to -90
  // anticlockwise.
  const float a0 = image.fillClockwise ? start : start - sweep;
  const float a1 = a0 + sweep;
  const ImU32 col = U32(body);
  // Radial fills use the body colour alone, so a coin's rim or a ball's patches appear only once
  // the image is full.
  switch (shape) {
    case Shape::Circle:
    case Shape::Coin:
    case Shape::Football: CirclePie(dl, b.c(), b.r(), a0, a1, col); break;
    case Shape::Ring:
    case Shape::JoystickBase: {
      const float t = RingThickness(b.r());
      dl.PathArcTo(b.c(), b.r() - t * 0.5f, a0, a1);
      dl.PathStroke(col, 0, t);
      break;
    }
    default: RectPie(dl, b, a0, a1, col); break;
  }
}

}  // namespace engine

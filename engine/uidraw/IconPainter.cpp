/*
 * Draws small one-colour icons out of ImGui draw-list primitives, with no textures involved. A
 * name is looked up in a table of painter functions, and the painter found there lays down its
 * shapes in a unit square that Pad maps to pixels. Because positions and thicknesses both go
 * through Pad, an icon keeps its proportions at any size. The table is the single source for
 * drawing, for the existence test and for the list of names, so the three cannot disagree.
 */
#include "engine/uidraw/internal/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Math.h"

namespace engine {

namespace {

constexpr float kPi = Mathf::PI;

// The icon's square, with points given in its own 0..1 units.
struct Pad {
  // Top-left corner of the square in screen pixels; s below is its side length, so P(0.5, 0.5) is
  // the centre.
  ImVec2 o;
  float s;
  ImVec2 P(float x, float y) const { return {o.x + x * s, o.y + y * s}; }
  float L(float v) const { return v * s; }
};

using Painter = std::function<void(ImDrawList&, const Pad&, ImU32)>;

// Maps unit points to pixels and fills them in one go. The points must form a convex outline
// listed clockwise on screen, because ImGui's anti-aliased fringe is built on the outer side of
// that winding. Points past the sixteenth are dropped.
void Poly(ImDrawList& dl, const Pad& p, std::initializer_list<ImVec2> unit, ImU32 c) {
  ImVec2 pts[16];
  int n = 0;
  for (ImVec2 u : unit)
    if (n < 16) pts[n++] = p.P(u.x, u.y);
  dl.AddConvexPolyFilled(pts, n, c);
}
// The thickness t is in unit lengths like the coordinates, so 0.16 on a 50 pixel icon gives an 8
// pixel stroke.
void Line(ImDrawList& dl, const Pad& p, float x0, float y0, float x1, float y1, float t, ImU32 c) {
  dl.AddLine(p.P(x0, y0), p.P(x1, y1), c, p.L(t));
}

// Eight teeth at 45 degree steps, then a ring over their roots. The ring's stroke is centred on
// 0.26 and 0.14 wide, so it covers 0.19 to 0.33 and overlaps the teeth, which start at 0.3; the
// hole in the middle stays open.
void Gear(ImDrawList& dl, const Pad& p, ImU32 c) {
  const ImVec2 m = p.P(0.5f, 0.5f);
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * kPi / 4;
    // d points outward along the tooth and n is d turned a quarter, so corners are "along d,
    // across n" and come out clockwise for each tooth.
    ImVec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
    float r0 = p.L(0.3f), r1 = p.L(0.48f), hw = p.L(0.08f);
    ImVec2 q[4] = {{m.x + d.x * r0 - n.x * hw, m.y + d.y * r0 - n.y * hw}, {m.x + d.x * r1 - n.x * hw, m.y + d.y * r1 - n.y * hw},
                   {m.x + d.x * r1 + n.x * hw, m.y + d.y * r1 + n.y * hw}, {m.x + d.x * r0 + n.x * hw, m.y + d.y * r0 + n.y * hw}};
    dl.AddConvexPolyFilled(q, 4, c);
  }
  dl.AddCircle(m, p.L(0.26f), c, 0, p.L(0.14f));
}

void Trophy(ImDrawList& dl, const Pad& p, ImU32 c) {
  // Angles grow clockwise on a y-down screen, so 0 to pi is the lower half of the circle: the
  // bowl. It ends at 0.46, just past the stem's top at 0.45, so no gap shows between them.
  dl.PathArcTo(p.P(0.5f, 0.18f), p.L(0.28f), 0, kPi);
  dl.PathFillConvex(c);
  dl.AddRectFilled(p.P(0.22f, 0.1f), p.P(0.78f, 0.2f), c);
  dl.AddCircle(p.P(0.2f, 0.28f), p.L(0.1f), c, 0, p.L(0.05f));
  dl.AddCircle(p.P(0.8f, 0.28f), p.L(0.1f), c, 0, p.L(0.05f));
  dl.AddRectFilled(p.P(0.45f, 0.45f), p.P(0.55f, 0.72f), c);
  dl.AddRectFilled(p.P(0.3f, 0.72f), p.P(0.7f, 0.82f), c, p.L(0.03f));
  dl.AddRectFilled(p.P(0.24f, 0.82f), p.P(0.76f, 0.92f), c, p.L(0.03f));
}

void Star(ImDrawList& dl, const Pad& p, ImU32 c) {
  // The centre sits a little below the middle because a star reaches further up than down: the top
  // tip lands at 0.06 and the lower tips at about 0.91.
  const ImVec2 m = p.P(0.5f, 0.53f);
  ImVec2 pts[10];
  for (int i = 0; i < 10; ++i) {
    float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    // Even points are tips and odd points are the notches between them.
    float r = p.L(i % 2 ? 0.2f : 0.47f);
    pts[i] = {m.x + std::cos(a) * r, m.y + std::sin(a) * r};
  }
  // A star is not convex: a centre pentagon and five points.
  ImVec2 inner[5];
  for (int i = 0; i < 5; ++i) inner[i] = pts[2 * i + 1];
  dl.AddConvexPolyFilled(inner, 5, c);
  // Each tip joins the notches on either side. For i = 0 that is points 9, 0 and 1; adding 9
  // modulo 10 steps back one without going negative.
  for (int i = 0; i < 5; ++i) dl.AddTriangleFilled(pts[(2 * i + 9) % 10], pts[2 * i], pts[2 * i + 1], c);
}

void Medal(ImDrawList& dl, const Pad& p, ImU32 c) {
  Poly(dl, p, {{0.28f, 0.0f}, {0.42f, 0.0f}, {0.56f, 0.4f}, {0.44f, 0.46f}}, c);
  Poly(dl, p, {{0.58f, 0.0f}, {0.72f, 0.0f}, {0.56f, 0.46f}, {0.44f, 0.4f}}, c);
  dl.AddCircle(p.P(0.5f, 0.66f), p.L(0.27f), c, 0, p.L(0.07f));
  dl.AddCircleFilled(p.P(0.5f, 0.66f), p.L(0.13f), c);
}

void Football(ImDrawList& dl, const Pad& p, ImU32 c) {
  const ImVec2 m = p.P(0.5f, 0.5f);
  dl.AddCircle(m, p.L(0.44f), c, 0, p.L(0.07f));
  ImVec2 pent[5];
  for (int i = 0; i < 5; ++i) {
    float a = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
    pent[i] = {m.x + std::cos(a) * p.L(0.17f), m.y + std::sin(a) * p.L(0.17f)};
    // The seams end at 0.42, inside the outer ring's stroke (0.405 to 0.475), so their square ends
    // are hidden.
    ImVec2 out{m.x + std::cos(a) * p.L(0.42f), m.y + std::sin(a) * p.L(0.42f)};
    dl.AddLine(pent[i], out, c, p.L(0.05f));
  }
  // Filled after the loop because the fill needs all five corners.
  dl.AddConvexPolyFilled(pent, 5, c);
}

void Flag(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.AddRectFilled(p.P(0.16f, 0.06f), p.P(0.24f, 0.96f), c);
  Poly(dl, p, {{0.24f, 0.1f}, {0.86f, 0.18f}, {0.86f, 0.56f}, {0.24f, 0.5f}}, c);
}

void Play(ImDrawList& dl, const Pad& p, ImU32 c) { Poly(dl, p, {{0.24f, 0.1f}, {0.88f, 0.5f}, {0.24f, 0.9f}}, c); }

void Close(ImDrawList& dl, const Pad& p, ImU32 c) {
  Line(dl, p, 0.16f, 0.16f, 0.84f, 0.84f, 0.16f, c);
  Line(dl, p, 0.84f, 0.16f, 0.16f, 0.84f, 0.16f, c);
}

// One open path rather than two lines, so the stroke joins properly at the bend. PathStroke also
// empties the path, leaving it ready for the next shape.
void Check(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.PathLineTo(p.P(0.12f, 0.52f));
  dl.PathLineTo(p.P(0.4f, 0.8f));
  dl.PathLineTo(p.P(0.9f, 0.22f));
  dl.PathStroke(c, 0, p.L(0.15f));
}

void Retry(ImDrawList& dl, const Pad& p, ImU32 c) {
  // Runs from -63 to 243 degrees, which leaves a 54 degree gap centred on the top. The arrowhead
  // below is placed over the right-hand end of the arc.
  dl.PathArcTo(p.P(0.5f, 0.54f), p.L(0.32f), -kPi * 0.35f, kPi * 1.35f);
  dl.PathStroke(c, 0, p.L(0.12f));
  Poly(dl, p, {{0.62f, 0.04f}, {0.92f, 0.3f}, {0.56f, 0.4f}}, c);
}

void Next(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.AddRectFilled(p.P(0.1f, 0.4f), p.P(0.6f, 0.6f), c);
  Poly(dl, p, {{0.5f, 0.16f}, {0.92f, 0.5f}, {0.5f, 0.84f}}, c);
}

void Video(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.AddRectFilled(p.P(0.06f, 0.26f), p.P(0.66f, 0.76f), c, p.L(0.08f));
  Poly(dl, p, {{0.66f, 0.46f}, {0.94f, 0.26f}, {0.94f, 0.76f}, {0.66f, 0.56f}}, c);
}

void Coin(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.AddCircle(p.P(0.5f, 0.5f), p.L(0.4f), c, 0, p.L(0.1f));
  dl.AddRectFilled(p.P(0.44f, 0.28f), p.P(0.56f, 0.72f), c, p.L(0.03f));
}

void Key(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.AddCircle(p.P(0.3f, 0.5f), p.L(0.17f), c, 0, p.L(0.1f));
  // The shaft starts at 0.45, within the ring's stroke (0.42 to 0.52 on that side), so it joins
  // the head without poking into the hole.
  dl.AddRectFilled(p.P(0.45f, 0.45f), p.P(0.92f, 0.55f), c);
  dl.AddRectFilled(p.P(0.8f, 0.55f), p.P(0.9f, 0.72f), c);
  dl.AddRectFilled(p.P(0.64f, 0.55f), p.P(0.74f, 0.68f), c);
}

void Gift(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.AddRectFilled(p.P(0.14f, 0.46f), p.P(0.86f, 0.92f), c, p.L(0.04f));
  // With a single colour, only the empty strip from 0.44 to 0.46 separates the lid from the box.
  dl.AddRectFilled(p.P(0.08f, 0.3f), p.P(0.92f, 0.44f), c, p.L(0.03f));
  dl.AddCircle(p.P(0.38f, 0.2f), p.L(0.09f), c, 0, p.L(0.06f));
  dl.AddCircle(p.P(0.62f, 0.2f), p.L(0.09f), c, 0, p.L(0.06f));
}

void Magnet(ImDrawList& dl, const Pad& p, ImU32 c) {
  // From pi to 2 pi is the upper half circle. Its stroke spans radii 0.19 to 0.37, which is where
  // the legs' x ranges 0.13 to 0.31 and 0.69 to 0.87 come from; change one and the other must
  // follow.
  dl.PathArcTo(p.P(0.5f, 0.45f), p.L(0.28f), kPi, 2 * kPi);
  dl.PathStroke(c, 0, p.L(0.18f));
  dl.AddRectFilled(p.P(0.13f, 0.45f), p.P(0.31f, 0.75f), c);
  dl.AddRectFilled(p.P(0.69f, 0.45f), p.P(0.87f, 0.75f), c);
  // The pole tips are set apart from the legs by the gap between 0.75 and 0.78.
  dl.AddRectFilled(p.P(0.13f, 0.78f), p.P(0.31f, 0.92f), c);
  dl.AddRectFilled(p.P(0.69f, 0.78f), p.P(0.87f, 0.92f), c);
}

void Bolt(ImDrawList& dl, const Pad& p, ImU32 c) {
  Poly(dl, p, {{0.58f, 0.02f}, {0.64f, 0.02f}, {0.52f, 0.44f}, {0.24f, 0.54f}}, c);
  Poly(dl, p, {{0.24f, 0.54f}, {0.52f, 0.44f}, {0.76f, 0.46f}}, c);
  Poly(dl, p, {{0.76f, 0.46f}, {0.48f, 0.56f}, {0.36f, 0.98f}, {0.3f, 0.98f}}, c);
}

void Home(ImDrawList& dl, const Pad& p, ImU32 c) {
  Poly(dl, p, {{0.5f, 0.08f}, {0.94f, 0.48f}, {0.06f, 0.48f}}, c);
  dl.AddRectFilled(p.P(0.18f, 0.48f), p.P(0.82f, 0.92f), c);
}

void Music(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.AddCircleFilled(p.P(0.28f, 0.76f), p.L(0.14f), c);
  dl.AddCircleFilled(p.P(0.74f, 0.66f), p.L(0.14f), c);
  dl.AddRectFilled(p.P(0.36f, 0.14f), p.P(0.43f, 0.76f), c);
  dl.AddRectFilled(p.P(0.82f, 0.06f), p.P(0.89f, 0.66f), c);
  Poly(dl, p, {{0.36f, 0.14f}, {0.89f, 0.04f}, {0.89f, 0.18f}, {0.36f, 0.28f}}, c);
}

void Sound(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.AddRectFilled(p.P(0.08f, 0.36f), p.P(0.3f, 0.64f), c);
  Poly(dl, p, {{0.3f, 0.36f}, {0.56f, 0.12f}, {0.56f, 0.88f}, {0.3f, 0.64f}}, c);
  // Both waves share a centre on the speaker's wide edge and open about 51 degrees above and below
  // the horizontal.
  dl.PathArcTo(p.P(0.56f, 0.5f), p.L(0.2f), -kPi / 3.5f, kPi / 3.5f);
  dl.PathStroke(c, 0, p.L(0.07f));
  dl.PathArcTo(p.P(0.56f, 0.5f), p.L(0.36f), -kPi / 3.5f, kPi / 3.5f);
  dl.PathStroke(c, 0, p.L(0.07f));
}

void Vibration(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.AddRect(p.P(0.32f, 0.1f), p.P(0.68f, 0.9f), c, p.L(0.07f), 0, p.L(0.08f));
  dl.AddRectFilled(p.P(0.44f, 0.76f), p.P(0.56f, 0.8f), c);
  // The same zigzag is mirrored by side: x starts at 0.2 or 0.8 and swings outward to 0.12 or
  // 0.88.
  for (float side : {-1.0f, 1.0f}) {
    float x = 0.5f + side * 0.3f;
    Line(dl, p, x, 0.3f, x + side * 0.08f, 0.4f, 0.06f, c);
    Line(dl, p, x + side * 0.08f, 0.4f, x, 0.5f, 0.06f, c);
    Line(dl, p, x, 0.5f, x + side * 0.08f, 0.6f, 0.06f, c);
    Line(dl, p, x + side * 0.08f, 0.6f, x, 0.7f, 0.06f, c);
  }
}

void Shop(ImDrawList& dl, const Pad& p, ImU32 c) {
  Poly(dl, p, {{0.12f, 0.34f}, {0.88f, 0.34f}, {0.8f, 0.92f}, {0.2f, 0.92f}}, c);
  dl.PathArcTo(p.P(0.5f, 0.34f), p.L(0.2f), kPi, 2 * kPi);
  dl.PathStroke(c, 0, p.L(0.07f));
}

void Lock(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.AddRectFilled(p.P(0.18f, 0.44f), p.P(0.82f, 0.92f), c, p.L(0.06f));
  dl.PathArcTo(p.P(0.5f, 0.44f), p.L(0.22f), kPi, 2 * kPi);
  dl.PathStroke(c, 0, p.L(0.1f));
}

void Wheel(ImDrawList& dl, const Pad& p, ImU32 c) {
  const ImVec2 m = p.P(0.5f, 0.5f);
  dl.AddCircle(m, p.L(0.42f), c, 0, p.L(0.08f));
  // Each line is a full diameter, so four of them at 45 degree steps make eight spokes.
  for (int i = 0; i < 4; ++i) {
    float a = static_cast<float>(i) * kPi / 4;
    ImVec2 d{std::cos(a) * p.L(0.4f), std::sin(a) * p.L(0.4f)};
    dl.AddLine({m.x - d.x, m.y - d.y}, {m.x + d.x, m.y + d.y}, c, p.L(0.05f));
  }
  dl.AddCircleFilled(m, p.L(0.1f), c);
}

void Calendar(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.AddRect(p.P(0.1f, 0.18f), p.P(0.9f, 0.92f), c, p.L(0.06f), 0, p.L(0.08f));
  dl.AddRectFilled(p.P(0.1f, 0.18f), p.P(0.9f, 0.36f), c, p.L(0.06f));
  dl.AddRectFilled(p.P(0.26f, 0.06f), p.P(0.34f, 0.26f), c);
  dl.AddRectFilled(p.P(0.66f, 0.06f), p.P(0.74f, 0.26f), c);
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 3; ++k) {
      // Columns start at 0.24, 0.44 and 0.64 and rows at 0.48 and 0.68, so the last cell ends at
      // 0.76, 0.8, inside the frame.
      float x = 0.24f + 0.2f * static_cast<float>(k), y = 0.48f + 0.2f * static_cast<float>(r);
      dl.AddRectFilled(p.P(x, y), p.P(x + 0.12f, y + 0.12f), c);
    }
}

void Chest(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.PathArcTo(p.P(0.5f, 0.44f), p.L(0.38f), kPi, 2 * kPi);
  dl.PathFillConvex(c);
  dl.AddRectFilled(p.P(0.12f, 0.48f), p.P(0.88f, 0.9f), c, p.L(0.04f));
}

void User(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.AddCircleFilled(p.P(0.5f, 0.3f), p.L(0.2f), c);
  // The shoulders are a half disc whose top is at 0.55, leaving a small gap under the head, which
  // ends at 0.5.
  dl.PathArcTo(p.P(0.5f, 0.95f), p.L(0.4f), kPi, 2 * kPi);
  dl.PathFillConvex(c);
}

void Info(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.AddCircle(p.P(0.5f, 0.5f), p.L(0.42f), c, 0, p.L(0.08f));
  dl.AddCircleFilled(p.P(0.5f, 0.3f), p.L(0.06f), c);
  dl.AddRectFilled(p.P(0.45f, 0.42f), p.P(0.55f, 0.74f), c);
}

void Pause(ImDrawList& dl, const Pad& p, ImU32 c) {
  dl.AddRectFilled(p.P(0.2f, 0.12f), p.P(0.4f, 0.88f), c, p.L(0.04f));
  dl.AddRectFilled(p.P(0.6f, 0.12f), p.P(0.8f, 0.88f), c, p.L(0.04f));
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// A new icon needs only a function and an entry here; keys must be unique, since a map keeps just
// one entry per key.
const std::map<std::string, Painter>& Painters() {
  static const std::map<std::string, Painter> painters = {
      {"settings", Gear},   {"trophy", Trophy}, {"star", Star},         {"medal", Medal},     {"football", Football},
      {"flag", Flag},       {"play", Play},     {"close", Close},       {"check", Check},     {"retry", Retry},
      {"next", Next},       {"video", Video},   {"coin", Coin},         {"key", Key},         {"gift", Gift},
      {"magnet", Magnet},   {"bolt", Bolt},     {"home", Home},         {"music", Music},     {"sound", Sound},
      {"vibration", Vibration}, {"shop", Shop}, {"lock", Lock},         {"wheel", Wheel},     {"calendar", Calendar},
      {"chest", Chest},     {"user", User},     {"info", Info},         {"pause", Pause},
  };
  return painters;
}

}  // namespace

// Copied from the table once, so the names come in the map's sorted order, from "bolt" to "wheel".
const std::vector<std::string>& IconPainter::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, painter] : Painters()) out.push_back(name);
    return out;
  }();
  return names;
}

bool IconPainter::Has(const std::string& name) { return Painters().count(name) > 0; }

// Returns false, with nothing drawn, when the name is unknown or the square is too small;
// otherwise the painter has run.
bool IconPainter::Draw(ImDrawList& dl, const std::string& name, ImVec2 min, ImVec2 max, ImU32 color) {
  auto it = Painters().find(name);
  if (it == Painters().end()) return false;
  const float s = std::min(max.x - min.x, max.y - min.y);
  // Written as a negation so that a NaN side is rejected along with sides of one pixel or less and
  // inverted boxes.
  if (!(s > 1)) return false;
  // Centres the square in the box. For (10, 20) to (110, 80) the side is 60 and the origin is (30,
  // 20), leaving 20 pixels free on the left and right.
  const Pad pad{{(min.x + max.x - s) * 0.5f, (min.y + max.y - s) * 0.5f}, s};
  it->second(dl, pad, color);
  return true;
}

}  // namespace engine

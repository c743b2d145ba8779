#include "engine/uidraw/internal/ButtonPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/uidraw/internal/IconPainter.h"

namespace engine {

namespace {
ImU32 U32(Color c) {
  auto byte = [](float v) { return static_cast<ImU32>(Mathf::Clamp01(std::isnan(v) ? 0.0f : v) * 255.0f + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Lighten(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }

// The shadow's depth below the face, as a share of the face's smaller side.
constexpr float kDepth = 0.07f;
constexpr float kRounding = 0.24f;
}  // namespace

Color ButtonPainter::InkFor(Color body) {
  float luma = 0.299f * body.r + 0.587f * body.g + 0.114f * body.b;
  return luma > 0.55f ? Color{0.1f, 0.12f, 0.18f, body.a} : Color{1, 1, 1, body.a};
}

ButtonPainter::Layout ButtonPainter::LayoutOf(ImVec2 min, ImVec2 max, bool hasIcon, bool hasLabel, bool pressed) {
  const float w = max.x - min.x, h = max.y - min.y, side = std::min(w, h);
  const float depth = std::max(2.0f, side * kDepth);
  // The face stands above its shadow and sinks onto it while pressed.
  const float lift = pressed ? 0.0f : depth;
  const ImVec2 fMin{min.x, min.y + depth - lift}, fMax{max.x, max.y - lift};
  Layout l;
  const float pad = side * 0.12f;
  l.labelMin = {fMin.x + pad, fMin.y};
  l.labelMax = {fMax.x - pad, fMax.y};
  l.iconMin = l.iconMax = fMin;
  if (!hasIcon) return l;
  const float fh = fMax.y - fMin.y;
  if (!hasLabel) {
    const float s = std::min(w, fh) * 0.62f;
    const ImVec2 c{(fMin.x + fMax.x) * 0.5f, (fMin.y + fMax.y) * 0.5f};
    l.iconMin = {c.x - s / 2, c.y - s / 2};
    l.iconMax = {c.x + s / 2, c.y + s / 2};
  } else if (w >= 1.6f * fh) {
    // Wide: the icon on the left, the word beside it.
    const float s = fh * 0.6f;
    l.iconMin = {fMin.x + fh * 0.25f, fMin.y + (fh - s) / 2};
    l.iconMax = {l.iconMin.x + s, l.iconMin.y + s};
    l.labelMin = {l.iconMax.x + fh * 0.15f, fMin.y};
  } else {
    // Square: the icon on top, a small word under it.
    const float s = std::min(w, fh) * 0.5f;
    const float cx = (fMin.x + fMax.x) * 0.5f;
    l.iconMin = {cx - s / 2, fMin.y + fh * 0.1f};
    l.iconMax = {cx + s / 2, fMin.y + fh * 0.1f + s};
    l.labelMin = {fMin.x + pad * 0.3f, l.iconMax.y};
    l.labelMax = {fMax.x - pad * 0.3f, fMax.y - fh * 0.04f};
  }
  return l;
}

void ButtonPainter::Draw(ImDrawList& dl, ImVec2 min, ImVec2 max, Color body, bool pressed, const std::string& icon,
                         bool hasLabel) {
  const float w = max.x - min.x, h = max.y - min.y, side = std::min(w, h);
  const float depth = std::max(2.0f, side * kDepth), round = side * kRounding;
  const float lift = pressed ? 0.0f : depth;
  const ImVec2 fMin{min.x, min.y + depth - lift}, fMax{max.x, max.y - lift};
  // A see-through face (a disabled button) lies flat: nothing under it shows through.
  if (body.a < 0.99f) {
    dl.AddRectFilled({min.x, min.y + depth}, max, U32(body), round);
    if (!icon.empty()) {
      Layout l = LayoutOf(min, max, true, hasLabel, true);
      IconPainter::Draw(dl, icon, l.iconMin, l.iconMax, U32(InkFor(body)));
    }
    return;
  }
  // Shadow, then the face's darker rim, the face, and the light along its top.
  dl.AddRectFilled({min.x + depth * 0.3f, min.y + depth * 1.6f}, {max.x + depth * 0.3f, max.y + depth * 0.6f},
                   U32({0, 0, 0, 0.28f * body.a}), round);
  dl.AddRectFilled({min.x, min.y + depth}, max, U32(Shade(body, 0.62f)), round);
  dl.AddRectFilled(fMin, fMax, U32(body), round);
  const float fh = fMax.y - fMin.y;
  dl.AddRectFilled({fMin.x + round * 0.35f, fMin.y + fh * 0.06f}, {fMax.x - round * 0.35f, fMin.y + fh * 0.42f},
                   U32({1, 1, 1, 0.16f * body.a}), round * 0.7f);
  dl.AddRect(fMin, fMax, U32(Lighten(Shade(body, 0.8f), 0.1f)), round, 0, std::max(1.0f, side * 0.02f));
  if (icon.empty()) return;
  Layout l = LayoutOf(min, max, true, hasLabel, pressed);
  IconPainter::Draw(dl, icon, l.iconMin, l.iconMax, U32(InkFor(body)));
}

void ButtonPainter::DrawFocus(ImDrawList& dl, ImVec2 min, ImVec2 max) {
  const float side = std::min(max.x - min.x, max.y - min.y);
  const float gap = std::max(3.0f, side * 0.06f), thick = std::max(3.0f, side * 0.05f);
  // Light ring over a dark one, so it shows on light and dark faces alike.
  const ImVec2 a{min.x - gap, min.y - gap}, b{max.x + gap, max.y + gap};
  dl.AddRect(a, b, IM_COL32(20, 20, 30, 200), (side + 2 * gap) * kRounding, 0, thick + 2);
  dl.AddRect(a, b, IM_COL32(255, 214, 26, 255), (side + 2 * gap) * kRounding, 0, thick);
}

}  // namespace engine

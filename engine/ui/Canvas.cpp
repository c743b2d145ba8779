/*
 * Works out how a canvas maps to the screen and which graphics and root canvases are drawn, in
 * what order. Screen size and reserved strip live in the current Screen, shared by every canvas,
 * so a change shows in the next size query. CanvasRect divides pixels by ScaleFactor, which hands
 * the blending to ScaleFor. The list queries clear and refill the caller's buffer; their returning
 * overloads wrap them.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/InsertionSort.h"
#include "engine/core/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Screen::Area& Layout() { return Screen::Current().canvas; }

void Collect(const GameObject& go, int& index, std::vector<Graphic*>& out, std::vector<int>* depths) {
  if (!go.activeSelf() || go.pendingDestroy()) return;
  // An active object takes an index even without a graphic, an inactive one takes none, and
  // graphics on one object share theirs.
  const int depth = index++;
  for (auto& c : go.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()))
      if (g->isActiveAndEnabled()) {
        out.push_back(g);
        if (depths) depths->push_back(depth);
      }
  for (Transform* child : go.transform().children()) Collect(child->gameObject(), index, out, depths);
}
}  // namespace

float Canvas::ScaleFactor(int screenW, int screenH) const {
  if (renderMode == RenderMode::WorldSpace) return 1.0f;
  // The strip takes at most half the height: 500 reserved of 800 pixels leaves 400. CanvasRect
  // applies the same cap, so scale and rect agree.
  if (!ignoreReservedBottom) screenH -= std::min(Layout().reservedBottom, screenH / 2);
  return ScaleFor(referenceResolution, matchWidthOrHeight, screenW, screenH);
}

float Canvas::ScaleFor(Vec2 referenceResolution, float matchWidthOrHeight, int screenW, int screenH) {
  // The negated tests also catch NaN; returning 1 keeps the logarithms finite and the scale usable
  // as a divisor.
  if (screenW <= 0 || screenH <= 0 || !(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1.0f;
  const float logW = std::log2(static_cast<float>(screenW) / referenceResolution.x);
  const float logH = std::log2(static_cast<float>(screenH) / referenceResolution.y);
  const float t = Mathf::Clamp01(std::isnan(matchWidthOrHeight) ? 0.0f : matchWidthOrHeight);
  // At twice the reference width and equal height, the logs are 1 and 0; a match of 0.5 gives
  // 2^0.5, about 1.41.
  return std::exp2(Mathf::LerpUnclamped(logW, logH, t));
}

Vec2 Canvas::CanvasSize(int screenW, int screenH) const { return CanvasRect(screenW, screenH).size(); }

Rect Canvas::CanvasRect(int screenW, int screenH) const {
  if (renderMode == RenderMode::WorldSpace) {
    // The root rect transform's own size, around its pivot.
    if (auto* rt = GetComponent<RectTransform>()) {
      // A centred pivot and size (200, 100) give a lower-left corner of (-100, -50).
      Vec2 lo = -rt->pivot * rt->sizeDelta;
      return {lo.x, lo.y, rt->sizeDelta.x, rt->sizeDelta.y};
    }
    return {};
  }
  const float s = ScaleFactor(screenW, screenH);
  const int reserved = ignoreReservedBottom ? 0 : std::min(Layout().reservedBottom, std::max(0, screenH) / 2);
  // The strip lifts the bottom edge: 100 reserved pixels at scale 0.5 put y at 200 units.
  return {0, reserved / s, std::max(0, screenW) / s, (std::max(0, screenH) - reserved) / s};
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // Keeps climbing past the first canvas found, since each higher one replaces it.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(std::vector<int>* depthOut) const {
  std::vector<Graphic*> out;
  GraphicsInDrawOrder(out, depthOut);
  return out;
}

void Canvas::GraphicsInDrawOrder(std::vector<Graphic*>& out, std::vector<int>* depthOut) const {
  out.clear();
  if (depthOut) depthOut->clear();
  int index = 0;
  // Collect checks only activeSelf on the way down, so inactive ancestors must be ruled out here.
  if (gameObject().activeInHierarchy()) Collect(gameObject(), index, out, depthOut);
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
  std::vector<Canvas*> out;
  ActiveRootCanvases(out);
  return out;
}

void Canvas::ActiveRootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  if (!Engine::HasCurrent()) return;
  Engine::Current().ForEachObjectOfType<Canvas>([&](Canvas* c) {
    if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  });
  // The walk keeps creation order; the stable sort keeps it among equal sort orders.
  InsertionSort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

Canvas* Canvas::BackRootCanvas() {
  if (!Engine::HasCurrent()) return nullptr;
  Canvas* back = nullptr;
  // Strictly lower only: among equal sort orders the earliest created stays, as the stable sort keeps it.
  Engine::Current().ForEachObjectOfType<Canvas>([&](Canvas* c) {
    if (c->isActiveAndEnabled() && c->isRootCanvas() && (!back || c->sortOrder < back->sortOrder)) back = c;
  });
  return back;
}

void Canvas::SetScreenSize(int w, int h) {
  Layout().width = w;
  Layout().height = h;
}
int Canvas::screenWidth() { return Layout().width; }
int Canvas::screenHeight() { return Layout().height; }
// An out-of-range scale resets to 1 instead of clamping: 2.5 gives 1, as does NaN.
void Canvas::SetTextScale(float scale) { Screen::Current().textScale = scale >= 0.5f && scale <= 2.0f ? scale : 1.0f; }
float Canvas::textScale() { return Screen::Current().textScale; }

void Canvas::SetReservedBottom(int pixels) { Layout().reservedBottom = std::max(0, pixels); }
int Canvas::reservedBottom() { return Layout().reservedBottom; }

}  // namespace engine

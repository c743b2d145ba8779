#include "engine/ui/RectTransform.h"

#include <array>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

// One element resolved into canvas space: the signed corner (pivot-relative rect mapped through
// the accumulated scale, so a negative scale flips it), its signed extent, its size in its own
// units, and the scale that maps its own units to canvas units.
struct RectTransform::Frame {
  Vec2 origin{0, 0};
  Vec2 extent{0, 0};
  Vec2 localSize{0, 0};
  Vec2 parentLocalSize{0, 0};
  Vec2 scale{1, 1};
  bool worldSpace = false;
  float scaleFactor = 1.0f;
};

namespace {
Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) { return a + (b - a) * t; }
}  // namespace

Vec3 RectTransform::localScale() const { return transform().localScale(); }

Canvas* RectTransform::canvas() const {
  Canvas* c = nullptr;
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* found = t->gameObject().GetComponent<Canvas>()) c = found;
  return c;
}

RectTransform* RectTransform::parentRect() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
  return nullptr;
}

RectTransform::Frame RectTransform::Resolve(int screenW, int screenH) const {
  Canvas* root = canvas();
  // Chain from this element up to (not including) the root canvas's own rect transform.
  // The canvas drives its own rect: the root's anchors, offsets and scale are not applied.
  // Held on the stack: input asks for rects every frame. Only a deeper tree takes the heap.
  constexpr std::size_t kInlineDepth = 32;
  std::array<const RectTransform*, kInlineDepth> shallow{};
  std::vector<const RectTransform*> deep;
  std::size_t depth = 0;
  for (const RectTransform* rt = this; rt; rt = rt->parentRect()) {
    if (root && &rt->gameObject() == &root->gameObject()) break;
    if (depth < kInlineDepth) {
      shallow[depth] = rt;
    } else {
      if (deep.empty()) deep.assign(shallow.begin(), shallow.end());
      deep.push_back(rt);
    }
    ++depth;
  }
  const RectTransform* const* chain = deep.empty() ? shallow.data() : deep.data();

  Frame f;
  if (root) {
    Rect base = root->CanvasRect(screenW, screenH);
    f.origin = base.min();
    f.extent = base.size();
    f.localSize = base.size();
    f.parentLocalSize = base.size();
    f.worldSpace = root->renderMode == RenderMode::WorldSpace;
    f.scaleFactor = root->ScaleFactor(screenW, screenH);
  }

  for (std::size_t i = depth; i-- > 0;) {
    const RectTransform& rt = *chain[i];
    const Vec2 span = rt.anchorMax - rt.anchorMin;
    const Vec2 size = f.localSize * span + rt.sizeDelta;
    const Vec2 anchorRef = f.origin + f.extent * Lerp2(rt.anchorMin, rt.anchorMax, rt.pivot);
    const Vec2 pivotPos = anchorRef + rt.anchoredPosition * f.scale;
    const Vec3 s3 = rt.localScale();
    const Vec2 scale = f.scale * Vec2(s3.x, s3.y);
    f.origin = pivotPos - rt.pivot * size * scale;
    f.extent = size * scale;
    f.parentLocalSize = f.localSize;
    f.localSize = size;
    f.scale = scale;
  }
  return f;
}

Rect RectTransform::rect() const { return rect(Canvas::screenWidth(), Canvas::screenHeight()); }
Rect RectTransform::rect(int screenW, int screenH) const {
  Frame f = Resolve(screenW, screenH);
  Vec2 lo = -pivot * f.localSize;
  return {lo.x, lo.y, f.localSize.x, f.localSize.y};
}

Rect RectTransform::WorldRect() const { return WorldRect(Canvas::screenWidth(), Canvas::screenHeight()); }
Rect RectTransform::WorldRect(int screenW, int screenH) const {
  Frame f = Resolve(screenW, screenH);
  return Rect::MinMax(f.origin, f.origin + f.extent);
}

Rect RectTransform::ScreenRect() const { return ScreenRect(Canvas::screenWidth(), Canvas::screenHeight()); }
Rect RectTransform::ScreenRect(int screenW, int screenH) const {
  Frame f = Resolve(screenW, screenH);
  if (f.worldSpace) return {};
  return Rect::MinMax(f.origin * f.scaleFactor, (f.origin + f.extent) * f.scaleFactor);
}

bool RectTransform::Contains(Vec2 screenPoint) const {
  return Contains(screenPoint, Canvas::screenWidth(), Canvas::screenHeight());
}
bool RectTransform::Contains(Vec2 screenPoint, int screenW, int screenH) const {
  Frame f = Resolve(screenW, screenH);
  if (f.worldSpace) return false;
  Rect r = Rect::MinMax(f.origin * f.scaleFactor, (f.origin + f.extent) * f.scaleFactor);
  return r.Contains(PointerToBottomUp(screenPoint, static_cast<float>(screenH)));
}

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
  sizeDelta = max - min;
  anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const int i = axis == RectAxis::Horizontal ? 0 : 1;
  const Frame f = Resolve(Canvas::screenWidth(), Canvas::screenHeight());
  sizeDelta[i] = size - f.parentLocalSize[i] * (anchorMax[i] - anchorMin[i]);
}

}  // namespace engine

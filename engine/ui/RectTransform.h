#pragma once
// Layout of a UI element inside its parent rect: anchors are fractions of the parent rect
// (0,0 bottom-left .. 1,1 top-right), the pivot is a fraction of this rect, anchoredPosition is
// the pivot's offset from the anchor reference point and sizeDelta is how much bigger than the
// anchor span the rect is. localScale comes from the object's Transform and scales this rect and
// everything under it about the pivot. Rotation is not applied: UI rects stay axis-aligned.
//
// The parent rect is the nearest ancestor RectTransform's rect; under the root canvas object it
// is the canvas rect. See Rect.h for the coordinate conventions.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Edges relative to the anchor corners (left/bottom, right/top), like offsets in a layout file.
  Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
  void SetOffsets(Vec2 min, Vec2 max);
  // Makes the rect this size on one axis, keeping anchors and pivot position.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  Vec3 localScale() const;

  // This element's size and pivot-relative rect in its own units (before any scale).
  Rect rect() const;
  Rect rect(int screenW, int screenH) const;
  // Canvas-space rect after the parents' layout and scale.
  Rect WorldRect() const;
  Rect WorldRect(int screenW, int screenH) const;
  // Pixels, y up from the bottom-left of the screen. Empty for a world-space canvas.
  Rect ScreenRect() const;
  Rect ScreenRect(int screenW, int screenH) const;
  // A pointer position (y down from the top-left) over this rect; never for world-space canvases.
  bool Contains(Vec2 screenPoint) const;
  bool Contains(Vec2 screenPoint, int screenW, int screenH) const;

  // The top-most canvas above (or on) this object, or null.
  Canvas* canvas() const;
  // The nearest ancestor RectTransform, or null.
  RectTransform* parentRect() const;

 private:
  struct Frame;
  Frame Resolve(int screenW, int screenH) const;
};

}  // namespace engine

#pragma once
// Root of a UI tree. A screen-space canvas covers the screen and scales its units with the screen
// size against a reference resolution; a world-space canvas is a rect of its own size placed by
// its transform (ray casts skip it until a camera can map pointers onto it).
//
// Canvas space: origin at the bottom-left of the canvas, y up, in canvas units
// (screen pixels / ScaleFactor). Canvases nested under another canvas are plain containers:
// the top-most canvas decides sorting and scaling.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
 public:
  int sortOrder = 0;  // higher draws later and receives pointers first
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Screen-space canvases lay out above the reserved bottom strip (see SetReservedBottom)
  // unless this is set, as on the canvas that draws what sits in the strip.
  bool ignoreReservedBottom = false;

  // Screen pixels per canvas unit: the width and height ratios blended in log space, so that
  // halving one side and doubling the other at 0.5 gives 1.
  float ScaleFactor(int screenW, int screenH) const;
  static float ScaleFor(Vec2 referenceResolution, float matchWidthOrHeight, int screenW, int screenH);
  // Canvas size in canvas units (screen / ScaleFactor); a world-space canvas reports its own rect.
  Vec2 CanvasSize(int screenW, int screenH) const;
  // The canvas rect in canvas space.
  Rect CanvasRect(int screenW, int screenH) const;

  // The top-most canvas above this one (this one when it is the root).
  Canvas* rootCanvas() const;
  bool isRootCanvas() const { return rootCanvas() == this; }

  // Enabled graphics of active objects in draw order (depth first, parents before children,
  // earlier siblings before later ones); depthOut, when given, gets each one's object index in
  // that walk.
  std::vector<Graphic*> GraphicsInDrawOrder(std::vector<int>* depthOut = nullptr) const;
  // The same into a kept buffer (cleared first), so a per-frame caller does not allocate.
  void GraphicsInDrawOrder(std::vector<Graphic*>& out, std::vector<int>* depthOut = nullptr) const;

  // Enabled root canvases of active objects, back to front (sort order, then creation order).
  static std::vector<Canvas*> ActiveRootCanvases();
  static void ActiveRootCanvases(std::vector<Canvas*>& out);
  // The back-most of those (the first of that list) without building the list; null if none.
  static Canvas* BackRootCanvas();

  // The screen size layout uses when none is given; the app sets it on start and resize.
  static void SetScreenSize(int w, int h);
  static int screenWidth();
  static int screenHeight();
  // Pixels along the bottom of the screen kept for a banner: screen-space canvases (but those
  // that ignore it) lay out in the screen above it. 0 by default.
  static void SetReservedBottom(int pixels);
  static int reservedBottom();
  // The player's text size, multiplying every label's font size when drawn (0.5..2; 1 by
  // default). Words on buttons still shrink to fit their face.
  static void SetTextScale(float scale);
  static float textScale();
};

}  // namespace engine

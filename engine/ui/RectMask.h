#pragma once
// Clips everything under its object to its own rect: graphics are drawn only inside it and
// pointers outside it pass through them, so a scrolling list shows (and takes presses on) only
// what lies inside its view. Masks under masks clip to the overlap of all of them.
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;

class RectMask : public Component {
 public:
  // The screen rect (UI pixels, y up) that the masks above go (and the object's own, when it
  // has one) leave visible; false when no enabled mask is on the way up.
  static bool ClipFor(const GameObject& go, int screenW, int screenH, Rect* clip);
};

}  // namespace engine

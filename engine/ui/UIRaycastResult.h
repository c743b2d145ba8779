#pragma once
// One graphic under a pointer, as found by UIRaycaster.
#include "engine/core/Ref.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct UIRaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;  // the root canvas
  int sortOrder = 0;
  int depth = 0;       // the object's index in its canvas's draw order (higher is in front)
  int layer = 0;
};

}  // namespace engine

/*
 * Clamps alpha and looks up the rect transform and, through it, the canvas; both lookups run on
 * each call and can return null.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::SetAlpha(float a) { color.a = std::isnan(a) ? 0.0f : Mathf::Clamp01(a); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
  auto* rt = rectTransform();
  return rt ? rt->canvas() : nullptr;
}

}  // namespace engine

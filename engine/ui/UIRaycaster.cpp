/*
 * Finds the graphics under a pointer and the control a press on them goes to. RaycastAll walks the
 * canvases, and the draw order within each, from back to front in reverse, so hits come out
 * front-most first. ClickTarget relies on that order: it hands only the first hit to
 * FindSelectable, which climbs from the object through its ancestors.
 */
#include "engine/ui/UIRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<UIRaycastResult> UIRaycaster::RaycastAll(Vec2 screenPoint, int screenW, int screenH) {
  std::vector<UIRaycastResult> hits;
  RaycastAll(screenPoint, screenW, screenH, hits);
  return hits;
}

void UIRaycaster::RaycastAll(Vec2 screenPoint, int screenW, int screenH, std::vector<UIRaycastResult>& hits) {
  hits.clear();
  // Kept between casts: the game casts while a finger is down, every step.
  static thread_local std::vector<Canvas*> canvases;
  static thread_local std::vector<Graphic*> graphics;
  static thread_local std::vector<int> depths;
  Canvas::ActiveRootCanvases(canvases);  // back to front
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    Canvas* canvas = *c;
    if (canvas->renderMode != RenderMode::ScreenSpaceOverlay) continue;
    // Fills depths in step with graphics, so index i below serves both.
    canvas->GraphicsInDrawOrder(graphics, &depths);
    // The unsigned index is tested before it is decremented, so the loop stops at 0 without
    // wrapping and does nothing for an empty list.
    for (std::size_t i = graphics.size(); i-- > 0;) {
      Graphic* g = graphics[i];
      if (!g->raycastTarget) continue;
      RectTransform* rt = g->rectTransform();
      if (!rt || !rt->Contains(screenPoint, screenW, screenH)) continue;
      // What a mask hides takes no presses either.
      if (Rect clip; RectMask::ClipFor(g->gameObject(), screenW, screenH, &clip) &&
                     !clip.Contains(PointerToBottomUp(screenPoint, static_cast<float>(screenH))))
        continue;
      UIRaycastResult r;
      r.gameObject = &g->gameObject();
      r.graphic = g;
      r.canvas = canvas;
      r.sortOrder = canvas->sortOrder;
      r.depth = depths[i];
      r.layer = g->gameObject().layer();
      hits.push_back(std::move(r));
    }
  }
}

Selectable* UIRaycaster::FindSelectable(const UIRaycastResult& result) {
  GameObject* go = result.gameObject.get();
  // A disabled Selectable is stepped over and the climb goes on; the first enabled one ends it,
  // whatever the answer. A null object reference gives null.
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()))
        if (s->isActiveAndEnabled()) return s->IsInteractable() ? s : nullptr;
  return nullptr;
}

Button* UIRaycaster::FindButton(const UIRaycastResult& result) {
  // The type is checked after the search, so a Toggle nearer than a Button gives null here, not
  // the Button above it.
  return dynamic_cast<Button*>(FindSelectable(result));
}

Selectable* UIRaycaster::ClickTarget(const std::vector<UIRaycastResult>& results) {
  return results.empty() ? nullptr : FindSelectable(results.front());
}

}  // namespace engine

/*
 * Builds widgets in layers: MakeObject creates the object, MakeRect adds its laid-out
 * RectTransform, and the widget makers put their components on top. Buttons and toggles start from
 * MakeImage, whose graphic becomes their targetGraphic, and hang a child under it. Canvases, rects
 * and panels come back as the object, the other widgets as their component.
 */
#include "engine/ui/UIBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {
GameObject* MakeObject(GameObject* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  go->SetLayer(kUILayer);
  return go;
}
}  // namespace

GameObject* MakeCanvas(const std::string& name, int sortOrder, Vec2 referenceResolution, float matchWidthOrHeight,
                       GameObject* parent) {
  GameObject* go = MakeObject(parent, name);
  // Left at its default layout: for a root canvas, RectTransform::Resolve stops below this rect
  // and starts from CanvasRect instead.
  go->AddComponent<RectTransform>();
  auto* c = go->AddComponent<Canvas>();
  c->sortOrder = sortOrder;
  c->referenceResolution = referenceResolution;
  c->matchWidthOrHeight = matchWidthOrHeight;
  return go;
}

GameObject* MakeRect(GameObject* parent, const std::string& name, const UILayout& layout) {
  GameObject* go = MakeObject(parent, name);
  layout.ApplyTo(*go->AddComponent<RectTransform>());
  return go;
}

GameObject* MakePanel(GameObject* parent, const std::string& name, const UILayout& layout, Color color,
                      const std::string& sprite) {
  GameObject* go = MakeRect(parent, name, layout);
  auto* p = go->AddComponent<Panel>();
  p->color = color;
  p->sprite = sprite;
  return go;
}

Image* MakeImage(GameObject* parent, const std::string& name, const UILayout& layout, const std::string& sprite,
                 Color color) {
  auto* img = MakeRect(parent, name, layout)->AddComponent<Image>();
  img->sprite = sprite;
  img->color = color;
  return img;
}

Label* MakeLabel(GameObject* parent, const std::string& name, const UILayout& layout, const std::string& text,
                 int fontSize, TextAlignment alignment, Color color) {
  auto* l = MakeRect(parent, name, layout)->AddComponent<Label>();
  l->SetText(text);
  l->fontSize = fontSize;
  l->alignment = alignment;
  l->color = color;
  return l;
}

Button* MakeButton(GameObject* parent, const std::string& name, const UILayout& layout, const std::string& text,
                   std::function<void()> onClick, Color color, const std::string& sprite) {
  Image* bg = MakeImage(parent, name, layout, sprite, color);
  auto* b = bg->gameObject().AddComponent<Button>();
  b->targetGraphic = bg;
  b->onClick.AddListener(std::move(onClick));
  // An empty text makes no child at all. A press that lands on a label still reaches the button,
  // because FindSelectable climbs from the hit object through its parents.
  if (!text.empty()) MakeLabel(&bg->gameObject(), "Label", UILayout::Fill(), text, 36, TextAlignment::MiddleCenter, {0, 0, 0, 1});
  return b;
}

Toggle* MakeToggle(GameObject* parent, const std::string& name, const UILayout& layout, bool isOn,
                   std::function<void(bool)> onValueChanged, const std::string& checkSprite) {
  Image* bg = MakeImage(parent, name, layout, {}, {1, 1, 1, 1});
  auto* t = bg->gameObject().AddComponent<Toggle>();
  t->targetGraphic = bg;
  // The inset takes 8 units off each side, so a 60 by 60 toggle gets a 44 by 44 mark.
  Image* check = MakeImage(&bg->gameObject(), "Checkmark", UILayout::Fill(8), checkSprite, {0.1f, 0.6f, 0.2f, 1});
  // The raycaster skips the mark, so presses hit the background whether the toggle is on or off.
  check->raycastTarget = false;
  t->SetCheckmark(check);
  // Sets the starting state silently and shows or hides the mark to match; building a toggle that
  // starts on calls no listener.
  t->SetIsOnWithoutNotify(isOn);
  // An empty callback, the default, is dropped by AddListener.
  t->onValueChanged.AddListener(std::move(onValueChanged));
  return t;
}

}  // namespace engine

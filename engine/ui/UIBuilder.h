#pragma once
// One call per widget for scene builders: each makes a child object on the UI layer with a
// RectTransform laid out by a UILayout and the widget's components. A null parent makes a root
// object (only useful for a canvas).
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Label.h"
#include "engine/ui/UILayout.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Panel;
class Toggle;

inline constexpr int kUILayer = 5;

GameObject* MakeCanvas(const std::string& name, int sortOrder, Vec2 referenceResolution = {1080, 1920},
                       float matchWidthOrHeight = 0.5f, GameObject* parent = nullptr);
// An empty rect, to group widgets.
GameObject* MakeRect(GameObject* parent, const std::string& name, const UILayout& layout);
GameObject* MakePanel(GameObject* parent, const std::string& name, const UILayout& layout, Color color,
                      const std::string& sprite = {});
Image* MakeImage(GameObject* parent, const std::string& name, const UILayout& layout, const std::string& sprite,
                 Color color = {1, 1, 1, 1});
Label* MakeLabel(GameObject* parent, const std::string& name, const UILayout& layout, const std::string& text,
                 int fontSize = 36, TextAlignment alignment = TextAlignment::MiddleCenter, Color color = {1, 1, 1, 1});
// A button with an Image background (its target graphic) and a "Label" child filling it.
Button* MakeButton(GameObject* parent, const std::string& name, const UILayout& layout, const std::string& text,
                   std::function<void()> onClick, Color color = {1, 1, 1, 1}, const std::string& sprite = {});
// A toggle with an Image background and a "Checkmark" image child shown while on.
Toggle* MakeToggle(GameObject* parent, const std::string& name, const UILayout& layout, bool isOn,
                   std::function<void(bool)> onValueChanged = {}, const std::string& checkSprite = {});

}  // namespace engine

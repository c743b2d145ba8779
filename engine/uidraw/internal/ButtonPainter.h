#pragma once
// A button's background drawn so it looks pressable: a rounded face over its own drop shadow,
// lit along the top, sinking onto the shadow while pressed; and where its icon and label go.
#include <string>

#include <imgui.h>

#include "engine/core/Math.h"

namespace engine {

class ButtonPainter {
 public:
  // A button's word is drawn between these shares of its label box's height, smaller only when
  // it must shrink to fit the box's width.
  static constexpr float kWordMin = 0.42f, kWordMax = 0.8f;
  struct Layout {
    ImVec2 iconMin, iconMax;    // empty when there is no icon
    ImVec2 labelMin, labelMax;  // the whole face when there is no icon
  };
  // Where icon and label go on a face (ImGui pixels, y down).
  static Layout LayoutOf(ImVec2 min, ImVec2 max, bool hasIcon, bool hasLabel, bool pressed);
  // The face in body colour (tint already multiplied in), its shadow, and the icon if it has one.
  static void Draw(ImDrawList& list, ImVec2 min, ImVec2 max, Color body, bool pressed, const std::string& icon,
                   bool hasLabel);
  // The ring round the control that keys or a gamepad would press.
  static void DrawFocus(ImDrawList& list, ImVec2 min, ImVec2 max);
  // Dark ink on a light face, white on a dark one.
  static Color InkFor(Color body);
};

}  // namespace engine

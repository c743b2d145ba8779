#pragma once
// Flat icons drawn from shapes into a draw list, by name, in one colour.
#include <string>
#include <vector>

#include <imgui.h>

namespace engine {

class IconPainter {
 public:
  // Every name Draw knows.
  static const std::vector<std::string>& Names();
  static bool Has(const std::string& name);
  // Draws the icon to fill the square centred in [min, max] (ImGui pixels, y down). False, and
  // nothing drawn, for an unknown name.
  static bool Draw(ImDrawList& list, const std::string& name, ImVec2 min, ImVec2 max, ImU32 color);
};

}  // namespace engine

#pragma once
// The faces UI text is drawn with: regular and bold DejaVu baked into one ImGui atlas at a few
// pixel sizes. Text of any size is drawn with the nearest baked size scaled, so a resize never
// rebakes the atlas.
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace engine {

class UIFonts {
 public:
  // Adds both faces to the atlas (before it is built). A file that is missing or is not a font is
  // logged and stands in by the other face, or by ImGui's built-in one.
  void Load(ImFontAtlas& atlas, const std::string& regularPath, const std::string& boldPath);
  // The face to draw text of this many pixels with; null before Load.
  ImFont* Pick(float pixelSize, bool bold) const;
  ImFont* any() const;

 private:
  std::vector<ImFont*> regular_;  // by baked size, ascending
  std::vector<ImFont*> bold_;
};

}  // namespace engine

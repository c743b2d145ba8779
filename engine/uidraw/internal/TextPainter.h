#pragma once
// Label text into a draw list: wrapped at the rect's width on spaces, each line aligned in the
// rect, lines past the rect's height dropped (the first always stays).
#include <string_view>
#include <vector>

#include <imgui.h>

#include "engine/ui/Label.h"

namespace engine {

class TextPainter {
 public:
  // min/max in ImGui pixels (y down); size is the text's pixel height.
  void Draw(ImDrawList& list, const ImFont& font, float size, ImVec2 min, ImVec2 max, TextAlignment alignment,
            ImU32 color, std::string_view text);

 private:
  struct Line {
    const char* begin;
    const char* end;
    float width;
  };
  void Break(const ImFont& font, float size, float wrapWidth, std::string_view text);
  std::vector<Line> lines_;  // kept between calls to spare the allocations
};

}  // namespace engine

#pragma once
// A line or block of text drawn in its rect (DejaVu; bold picks the bold face).
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Label : public Graphic {
 public:
  // Text does not catch pointers by default, so a caption never steals a press from what is
  // behind it; the press reaches the button under it through the ray cast.
  Label() { raycastTarget = false; }

  int fontSize = 36;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;
  // A drop shadow under the glyphs (none while its alpha is 0), so text over the 3D view reads
  // against a bright sky and a dark pitch alike.
  Color shadow{0, 0, 0, 0};
  // A heading that must stay on one line: drawn smaller when its text is wider than its rect.
  bool shrinkToFit = false;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // Bumped on every change of the text, so a renderer can keep its laid-out glyphs until then.
  unsigned revision() const { return revision_; }

 private:
  std::string text_;
  unsigned revision_ = 0;
};

}  // namespace engine

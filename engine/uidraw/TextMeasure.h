#pragma once
// How wide a text is drawn in the UI's own faces, without a window or GL: the same atlas the
// renderer bakes, built on the CPU on first use. For checks that a word fits where it goes.
#include <string_view>

namespace engine {

class TextMeasure {
 public:
  static constexpr float kLeastShare = 0.65f;
  // Pixels wide of `utf8` on one line at `pixelSize`; 0 when no face could be loaded.
  static float Width(std::string_view utf8, float pixelSize, bool bold = false);
  // True when every character of `utf8` has a glyph in the regular face.
  static bool Covers(std::string_view utf8);
  // True when a button's word fits its face (pixels) without the renderer shrinking it below
  // kLeastShare of the smallest size it draws a button's word at: a little smaller still reads,
  // much smaller does not.
  static bool ButtonWordFits(float faceWidth, float faceHeight, bool hasIcon, std::string_view word);
};

}  // namespace engine

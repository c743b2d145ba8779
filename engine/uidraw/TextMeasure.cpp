/*
 * Measures text on the CPU against one font atlas, built on the first query and shared by the
 * later ones. ButtonWordFits compares Width with the label box that ButtonPainter lays out, while
 * Covers only looks glyphs up.
 */
#include "engine/uidraw/TextMeasure.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>

#include <memory>

#include "engine/uidraw/UIRenderer.h"
#include "engine/uidraw/internal/ButtonPainter.h"
#include "engine/uidraw/internal/UIFonts.h"

namespace engine {

namespace {
struct Faces {
  ImFontAtlas atlas;
  UIFonts fonts;
  Faces() {
    UIDrawOptions o;
    fonts.Load(atlas, o.fontPath, o.boldFontPath);
    atlas.Build();
  }
};
Faces& F() {
  static Faces faces;  // main thread: tests and tools
  return faces;
}
}  // namespace

float TextMeasure::Width(std::string_view utf8, float pixelSize, bool bold) {
  const ImFont* font = F().fonts.Pick(pixelSize, bold);
  if (!font || utf8.empty()) return 0;
  return font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, utf8.data(), utf8.data() + utf8.size()).x;
}

bool TextMeasure::ButtonWordFits(float faceWidth, float faceHeight, bool hasIcon, std::string_view word) {
  // Pressing moves the label box without resizing it, so false answers for both states. A 200 by
  // 100 face without an icon leaves 176 by 93: 12 of padding on each side, 7 of depth.
  const ButtonPainter::Layout l = ButtonPainter::LayoutOf({0, 0}, {faceWidth, faceHeight}, hasIcon, true, false);
  const float boxW = l.labelMax.x - l.labelMin.x, boxH = l.labelMax.y - l.labelMin.y;
  return Width(word, boxH * ButtonPainter::kWordMin * kLeastShare) <= boxW + 0.5f;
}

bool TextMeasure::Covers(std::string_view utf8) {
  const ImFont* font = F().fonts.Pick(40, false);
  if (!font) return false;
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    unsigned int c = 0;
    int n = ImTextCharFromUtf8(&c, p, end);
    if (n <= 0) return false;
    p += n;
    // Control characters such as a newline need no glyph, and an empty text passes.
    if (c >= 0x20 && !font->FindGlyphNoFallback(static_cast<ImWchar>(c))) return false;
  }
  return true;
}

}  // namespace engine

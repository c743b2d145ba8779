#include "engine/uidraw/internal/TextPainter.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One UTF-8 character on from p.
const char* NextChar(const char* p, const char* end) {
  if (p < end) ++p;
  while (p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) ++p;
  return p;
}

}  // namespace

void TextPainter::Break(const ImFont& font, float size, float wrapWidth, std::string_view text) {
  lines_.clear();
  const float scale = size / font.FontSize;
  const char* s = text.data();
  const char* const end = s + text.size();
  for (;;) {
    const char* nl = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(end - s)));
    if (!nl) nl = end;
    const char* p = s;
    do {
      const char* brk = nl;
      if (wrapWidth > 0) {
        brk = font.CalcWordWrapPositionA(scale, p, nl, wrapWidth);
        // Not even one character fits: it goes on a line of its own.
        if (brk <= p) brk = NextChar(p, nl);
      }
      const char* e = brk;
      while (e > p && Blank(e[-1])) --e;
      lines_.push_back({p, e, font.CalcTextSizeA(size, FLT_MAX, 0.0f, p, e).x});
      p = brk;
      while (p < nl && Blank(*p)) ++p;
    } while (p < nl);
    if (nl == end) break;
    s = nl + 1;
  }
}

void TextPainter::Draw(ImDrawList& list, const ImFont& font, float size, ImVec2 min, ImVec2 max,
                       TextAlignment alignment, ImU32 color, std::string_view text) {
  if (text.empty() || !(size > 0)) return;
  const float w = max.x - min.x, h = max.y - min.y;
  // A pixel of slack, so text laid out to fit its rect exactly does not wrap on rounding.
  Break(font, size, w + 1.0f, text);

  std::size_t count = lines_.size();
  const std::size_t fit = static_cast<std::size_t>(std::floor((h + 0.5f) / size));
  if (fit < count) count = fit < 1 ? 1 : fit;

  const int a = static_cast<int>(alignment);
  const int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
  const float blockH = size * static_cast<float>(count);
  float y = row == 0 ? min.y : row == 1 ? min.y + (h - blockH) * 0.5f : max.y - blockH;
  for (std::size_t i = 0; i < count; ++i, y += size) {
    const Line& l = lines_[i];
    if (l.begin == l.end) continue;
    const float x = column == 0 ? min.x : column == 1 ? min.x + (w - l.width) * 0.5f : max.x - l.width;
    // Whole pixels keep glyphs at their baked size crisp.
    list.AddText(&font, size, ImVec2(std::floor(x + 0.5f), std::floor(y + 0.5f)), color, l.begin, l.end);
  }
}

}  // namespace engine

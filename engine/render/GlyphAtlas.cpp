/*
 * Packs glyphs of a TrueType font into a one-channel bitmap and turns UTF-8 text into quads that
 * sample it. Load fills the bitmap, the codepoint ranges and the glyph records; LayoutText then
 * decodes a codepoint, has Find map it to a record and places its quad. Positions grow upwards
 * from the first baseline, so later lines have negative y.
 */
#include "engine/render/internal/GlyphAtlas.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Decodes one UTF-8 sequence at s[i], advancing i; bad bytes read as '?'.
int NextCodepoint(std::string_view s, std::size_t& i) {
  auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // The lead byte says how many bytes follow; 0x80 to 0xBF can only continue a sequence, so on its
  // own it is bad.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return '?';
  // Drops the length bits of the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives
  // 0xE9.
  int cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call reads it as the start of a new
    // character.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

GlyphAtlas::GlyphAtlas() = default;
GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::Load(const std::string& ttfPath, float pixelHeight, int atlasSize) {
  std::ifstream in(ttfPath, std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    Log::Error("Font: cannot read " + ttfPath + "; 3D text is not drawn");
    return false;
  }
  const int firsts[] = {32, 160};
  const int counts[] = {95, 224};  // printable ASCII; Latin-1 supplement and Latin Extended-A
  // Both ranges share one array, back to back: codepoint 233 sits at 95 + (233 - 160) = 168.
  std::vector<stbtt_packedchar> chars(95 + 224);
  bitmap_ = Bitmap(atlasSize, atlasSize, 1);
  stbtt_pack_context pc;
  // Stride 0 means tightly packed rows; the 2 pixels of padding keep filtering from picking up a
  // neighbouring glyph.
  if (!stbtt_PackBegin(&pc, bitmap_.data(), atlasSize, atlasSize, 0, 2, nullptr)) {
    Log::Error("Font: cannot start the glyph atlas");
    return false;
  }
  stbtt_PackSetOversampling(&pc, 2, 2);
  stbtt_pack_range ranges[2];
  std::size_t offset = 0;
  ranges_.clear();
  for (int r = 0; r < 2; ++r) {
    ranges[r] = {};
    ranges[r].font_size = pixelHeight;
    ranges[r].first_unicode_codepoint_in_range = firsts[r];
    ranges[r].num_chars = counts[r];
    ranges[r].chardata_for_range = chars.data() + offset;
    ranges_.push_back({firsts[r], counts[r], offset});
    offset += static_cast<std::size_t>(counts[r]);
  }
  int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges, 2);
  stbtt_PackEnd(&pc);
  // Only logged: the font still loads with the glyphs that did fit.
  if (!ok) Log::Error("Font: some glyphs of " + ttfPath + " did not fit the atlas");

  float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascent_ = asc * scale;
  descent_ = desc * scale;
  // desc is negative below the baseline, so subtracting it adds its depth to the line.
  lineHeight_ = (asc - desc + gap) * scale;
  packed_.resize(chars.size() * sizeof(stbtt_packedchar));
  std::memcpy(packed_.data(), chars.data(), packed_.size());
  return true;
}

bool GlyphAtlas::Find(int codepoint, std::size_t& index) const {
  for (const Range& r : ranges_)
    if (codepoint >= r.first && codepoint < r.first + r.count) {
      index = r.offset + static_cast<std::size_t>(codepoint - r.first);
      return true;
    }
  return false;
}

GlyphAtlas::Layout GlyphAtlas::LayoutText(std::string_view utf8, bool centred) const {
  Layout out;
  if (!loaded()) return out;
  const auto* chars = reinterpret_cast<const stbtt_packedchar*>(packed_.data());
  std::size_t lineStart = 0;
  float x = 0, y = 0;
  auto endLine = [&] {
    out.width = std::max(out.width, x);
    if (centred)
      for (std::size_t q = lineStart; q < out.quads.size(); ++q) {
        out.quads[q].x0 -= x / 2;
        out.quads[q].x1 -= x / 2;
      }
    lineStart = out.quads.size();
    ++out.lines;
  };
  std::size_t i = 0;
  while (i < utf8.size()) {
    int cp = NextCodepoint(utf8, i);
    if (cp == '\n') {
      endLine();
      x = 0;
      y -= lineHeight_;
      continue;
    }
    std::size_t index;
    // A character outside the ranges is drawn as '?'.
    if (!Find(cp, index) && !Find('?', index)) continue;
    stbtt_aligned_quad q;
    float penX = x, penY = 0;
    stbtt_GetPackedQuad(chars, bitmap_.width(), bitmap_.height(), static_cast<int>(index), &penX, &penY, &q, 0);
    if (cp != ' ')
      out.quads.push_back({q.x0, y - q.y1, q.x1, y - q.y0, q.s0, q.t1, q.s1, q.t0});
    x = penX;
  }
  // The last line has no newline to close it.
  endLine();
  return out;
}

}  // namespace engine

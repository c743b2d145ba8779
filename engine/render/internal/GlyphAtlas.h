#pragma once
// Glyphs of one TrueType font baked into a single-channel atlas, and the layout of text lines
// into quads on it. CPU only; the renderer uploads the bitmap once.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

class GlyphAtlas {
 public:
  struct Quad {
    float x0, y0, x1, y1;  // pixels, y up, the first line's baseline at y = 0
    float s0, t0, s1, t1;  // atlas coordinates, t = 0 at the atlas's first row
  };
  struct Layout {
    std::vector<Quad> quads;
    float width = 0;   // of the widest line
    int lines = 0;
  };

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Latin-1 and Latin Extended-A at pixelHeight. False, with one error line, when the font cannot
  // be read.
  bool Load(const std::string& ttfPath, float pixelHeight = 48.0f, int atlasSize = 1024);
  bool loaded() const { return !packed_.empty(); }
  const Bitmap& bitmap() const { return bitmap_; }
  float lineHeight() const { return lineHeight_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline

  // UTF-8 text, '\n' starts a line; each line is centred on x = 0 when centred is set. Characters
  // the atlas lacks are drawn as '?'.
  Layout LayoutText(std::string_view utf8, bool centred = true) const;

 private:
  struct Range {
    int first, count;
    std::size_t offset;  // into packed_ (stored opaquely as bytes per glyph record)
  };
  bool Find(int codepoint, std::size_t& index) const;

  Bitmap bitmap_;
  std::vector<unsigned char> packed_;  // stbtt_packedchar records
  std::vector<Range> ranges_;
  float lineHeight_ = 0, ascent_ = 0, descent_ = 0;
};

}  // namespace engine

#include "engine/uidraw/internal/UIFonts.h"

#include <imgui.h>

#include <array>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Baked pixel heights; text between them is scaled from the next size up.
constexpr std::array<float, 3> kSizes{18.0f, 36.0f, 72.0f};

// Latin with its supplements (player and country names), typographic punctuation, the euro,
// arrows, stars and check marks.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2013, 0x2026, 0x20AC, 0x20AC,
                           0x2190, 0x2193, 0x2605, 0x2606, 0x2713, 0x2714, 0};

// ImGui stops the program on a font file it cannot read or parse, so the file is checked first:
// readable and starting like a TrueType/OpenType font or collection.
bool LooksLikeFont(const std::string& path, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be read";
    return false;
  }
  char tag[4] = {};
  if (!in.read(tag, 4)) {
    why = "is too short";
    return false;
  }
  static const char kTags[][4] = {{0, 1, 0, 0}, {'t', 'r', 'u', 'e'}, {'O', 'T', 'T', 'O'}, {'t', 't', 'c', 'f'}};
  for (const auto& t : kTags)
    if (std::memcmp(tag, t, 4) == 0) return true;
  why = "is not a TrueType font";
  return false;
}

std::vector<ImFont*> AddFace(ImFontAtlas& atlas, const std::string& path) {
  std::vector<ImFont*> out;
  std::string why;
  if (!LooksLikeFont(path, why)) {
    Log::Error("UIRenderer: font " + path + " " + why + "; using another face");
    return out;
  }
  for (float size : kSizes) {
    ImFontConfig cfg;
    // Horizontal oversampling only where glyphs are small enough to need it: it multiplies the
    // atlas area.
    cfg.OversampleH = size < 30 ? 2 : 1;
    cfg.OversampleV = 1;
    if (ImFont* f = atlas.AddFontFromFileTTF(path.c_str(), size, &cfg, kRanges)) out.push_back(f);
  }
  return out;
}

ImFont* PickFrom(const std::vector<ImFont*>& faces, float pixelSize) {
  if (faces.empty()) return nullptr;
  // Scaling a little up beats scaling a lot down; past that the next size is sharper.
  for (ImFont* f : faces)
    if (f->FontSize * 1.15f >= pixelSize) return f;
  return faces.back();
}

}  // namespace

void UIFonts::Load(ImFontAtlas& atlas, const std::string& regularPath, const std::string& boldPath) {
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  regular_ = AddFace(atlas, regularPath);
  bold_ = boldPath == regularPath ? regular_ : AddFace(atlas, boldPath);
  if (regular_.empty() && bold_.empty()) {
    ImFontConfig cfg;
    cfg.SizePixels = 13.0f;
    regular_.push_back(atlas.AddFontDefault(&cfg));
  }
  if (regular_.empty()) regular_ = bold_;
  if (bold_.empty()) bold_ = regular_;
}

ImFont* UIFonts::Pick(float pixelSize, bool bold) const { return PickFrom(bold ? bold_ : regular_, pixelSize); }

ImFont* UIFonts::any() const { return regular_.empty() ? nullptr : regular_.front(); }

}  // namespace engine

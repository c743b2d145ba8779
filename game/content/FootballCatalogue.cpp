/*
 * Loads the football list into a local vector and publishes it only if the whole file is good. The
 * position in the file becomes the index, so reordering entries changes which football an index
 * means.
 */
#include "game/content/FootballCatalogue.h"

#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"
#include "engine/json/JsonNode.h"

namespace game {

namespace {
constexpr int kMaxCount = 32;
constexpr int kMaxStripes = 5;
constexpr int kMaxPrice = 1000000;
}  // namespace

bool FootballCatalogue::Load(const std::string& path) {
  // Cleared first, so every failing return leaves the list empty, not holding an earlier load.
  footballs.clear();
  auto file = engine::ContentFile::Load(path);
  if (!file) {
    engine::Log::Error("Football catalogue missing: " + path);
    return false;
  }
  engine::JsonNode list = file->root().Array("footballs");
  std::vector<FootballRecord> out;
  for (const engine::JsonNode& f : list.Items()) {
    FootballRecord r;
    r.name = f.String("name");
    r.group = f.String("group");
    r.coinsBased = f.Bool("coinsBased");
    r.price = f.Int("price", 0, kMaxPrice);
    engine::JsonNode look = f.Object("look");
    // The cast relies on these names standing in the order of engine::BallPanels.
    r.look.pattern.panels = static_cast<engine::BallPanels>(look.OneOf("pattern", {"classic", "segments", "bands", "checker"}));
    r.look.pattern.count = look.Int("count", 2, kMaxCount);
    r.look.pattern.stripes = look.Int("stripes", 0, kMaxStripes);
    r.look.panel = look.ColorAt("panel");
    r.look.patch = look.ColorAt("patch");
    r.look.seam = look.ColorAt("seam");
    r.look.shine = look.Float("shine", 0.0f, 1.0f);
    out.push_back(std::move(r));
  }
  // With a last index of 62 the file needs 63 entries; 62 would fail. The count is checked only
  // when the fields were good, so a broken file is not blamed for its length too.
  if (file->ok() && static_cast<int>(out.size()) <= kLastTableIndex)
    list.Fail("at least " + std::to_string(kLastTableIndex + 1) + " footballs");
  if (!file->ok()) {
    engine::Log::Error("Football catalogue skipped: " + file->name());
    return false;
  }
  footballs = std::move(out);
  return true;
}

}  // namespace game

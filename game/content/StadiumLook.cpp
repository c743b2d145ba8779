/*
 * Lays an authored JSON tree over a StadiumLook, section by section, and looks up the weather of a
 * lighting preset. Each plain read passes the member's present value as the fallback, so Read
 * builds on whatever the object already holds. Colour lists are replaced whole, while weather
 * entries are added or replaced by preset name.
 */
#include "game/content/StadiumLook.h"

#include "engine/json/JsonNode.h"

namespace game {

using engine::JsonNode;

// A preset without an entry gets a default StadiumWeather: dry, lamps off, 0.85 of the seats
// taken.
StadiumWeather StadiumLook::Weather(const std::string& preset) const {
  auto it = weather.find(preset);
  return it == weather.end() ? StadiumWeather{} : it->second;
}

namespace {
// An absent key keeps the fallback without a report; a list with no items is reported and keeps it
// too, so a non-empty fallback guarantees a non-empty result.
std::vector<engine::Color> Colors(const JsonNode& node, const char* key, std::vector<engine::Color> fallback) {
  if (!node.Has(key)) return fallback;
  std::vector<engine::Color> out;
  for (const JsonNode& c : node.Array(key).Items()) out.push_back(c.AsColor());
  if (out.empty()) {
    node[key].Fail("at least one colour");
    return fallback;
  }
  return out;
}
}  // namespace

void StadiumLook::Read(const JsonNode& root) {
  JsonNode a = root["apron"];
  apronSide = a.Float("side_m", 0, 100, apronSide);
  apronBehindGoal = a.Float("behindGoal_m", 0, 100, apronBehindGoal);
  apronBehindBall = a.Float("behindBall_m", 0, 100, apronBehindBall);
  apron = a.ColorAt("color", apron);
  apronStripe = a.ColorAt("stripe", apronStripe);

  JsonNode b = root["boards"];
  boardGap = b.Float("gap_m", 0.5f, 50, boardGap);
  boardHeight = b.Float("height_m", 0.1f, 5, boardHeight);
  boardLength = b.Float("length_m", 1, 50, boardLength);
  if (b.Has("colors")) {
    // Good pairs gather here first, so a bad entry costs only itself: of three entries, one of
    // them with three items, two pairs remain. With no good pair the boards keep their present
    // colours.
    std::vector<std::pair<engine::Color, engine::Color>> pairs;
    for (const JsonNode& p : b.Array("colors").Items()) {
      if (!p.IsArray() || p.size() != 2) {
        p.Fail("a pair of colours [panel, lettering]");
        continue;
      }
      pairs.emplace_back(p[0].AsColor(), p[1].AsColor());
    }
    if (!pairs.empty()) boardColors = std::move(pairs);
  }

  JsonNode s = root["stands"];
  standGap = s.Float("gap_m", 0, 50, standGap);
  tiers = s.Int("tiers", 1, 30, tiers);
  tierDepth = s.Float("tierDepth_m", 0.4f, 5, tierDepth);
  tierRise = s.Float("tierRise_m", 0.1f, 3, tierRise);
  concrete = s.ColorAt("concrete", concrete);
  roof = s.ColorAt("roof", roof);
  seatColors = Colors(s, "seats", seatColors);

  JsonNode c = root["crowd"];
  seatSpacing = c.Float("seatSpacing_m", 0.5f, 5, seatSpacing);
  bobHeight = c.Float("bob_m", 0, 1, bobHeight);
  bobHz = c.Float("bobHz", 0, 10, bobHz);
  cheerHeight = c.Float("cheer_m", 0, 2, cheerHeight);
  cheerHz = c.Float("cheerHz", 0, 10, cheerHz);
  cheerSeconds = c.Float("cheer_s", 0, 30, cheerSeconds);
  groanSink = c.Float("groanSink_m", 0, 1, groanSink);
  groanSeconds = c.Float("groan_s", 0, 30, groanSeconds);
  shirts = Colors(c, "shirts", shirts);
  skins = Colors(c, "skins", skins);

  JsonNode f = root["floodlights"];
  towerHeight = f.Float("height_m", 5, 100, towerHeight);
  haloSize = f.Float("haloSize_m", 0, 100, haloSize);
  lampSpacing = f.Float("roofLampSpacing_m", 2, 100, lampSpacing);
  tower = f.ColorAt("tower", tower);
  lamp = f.ColorAt("lamp", lamp);
  halo = f.ColorAt("halo", halo);

  JsonNode k = root["skyline"];
  skylineRadius = k.Float("radius_m", 30, 1000, skylineRadius);
  skylineCount = k.Int("count", 0, 400, skylineCount);
  skylineMinHeight = k.Float("minHeight_m", 1, 300, skylineMinHeight);
  // The minimum just read is the lower bound here, so it must be read first. The fallback is
  // raised to match: with minHeight_m 50 and no maxHeight_m, the built-in 36 becomes 50.
  skylineMaxHeight = k.Float("maxHeight_m", skylineMinHeight, 300, std::max(skylineMaxHeight, skylineMinHeight));
  skyline = k.ColorAt("color", skyline);

  JsonNode r = root["rain"];
  rain = r.ColorAt("color", rain);
  rainSpeed = r.Float("speed_mps", 1, 100, rainSpeed);
  rainSize = r.Float("size_m", 0.005f, 1, rainSize);
  rainArea = r.Float("area_m", 2, 200, rainArea);

  JsonNode w = root["weather"];
  for (const std::string& preset : w.Keys()) {
    JsonNode z = w[preset];
    // Starts afresh for each preset, so a field left out takes its default, not the value of an
    // entry already in the map.
    StadiumWeather sw;
    sw.rainDrops = z.Int("rainDrops", 0, 5000, 0);
    sw.floodlightsOn = z.Bool("floodlightsOn", false);
    sw.pitchShine = z.Float("pitchShine", 0, 1, 0);
    sw.crowdDensity = z.Float("crowdDensity", 0, 1, sw.crowdDensity);
    sw.sceneryLight = z.Float("sceneryLight", 0, 2, sw.sceneryLight);
    weather[preset] = sw;
  }
}

}  // namespace game

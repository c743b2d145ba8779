#pragma once
// What the stadium round every pitch looks like: the apron, boards, stands, crowd, floodlights,
// skyline and each lighting preset's weather. Authored in stadium.json; every value has a
// built-in default, so a bad field is reported and the rest of the file still counts.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class JsonNode;
}

namespace game {

// The weather and lights of one lighting preset.
struct StadiumWeather {
  int rainDrops = 0;           // rain particles alive round the camera; 0 is dry
  bool floodlightsOn = false;  // lamps lit, with halos
  float pitchShine = 0;        // 0..1: the wet sheen of the grass
  float crowdDensity = 0.85f;  // share of seats taken
  float sceneryLight = 1;      // how bright the stadium's (unlit) colours are drawn in this light
};

struct StadiumLook {
  // The ground round the pitch, a little below it, and the track at its edge.
  float apronSide = 7, apronBehindGoal = 10, apronBehindBall = 5;
  engine::Color apron{0.2f, 0.42f, 0.2f, 1}, apronStripe{0.18f, 0.38f, 0.18f, 1};
  // Advertising boards along the touchlines and behind the goal.
  float boardGap = 2.5f, boardHeight = 0.9f, boardLength = 6;
  std::vector<std::pair<engine::Color, engine::Color>> boardColors{{{0.1f, 0.3f, 0.8f, 1}, {0.95f, 0.95f, 0.95f, 1}}};
  // Tiered stands behind the boards.
  float standGap = 3.5f, tierDepth = 1.0f, tierRise = 0.55f;
  int tiers = 8;
  engine::Color concrete{0.55f, 0.56f, 0.6f, 1}, roof{0.85f, 0.87f, 0.9f, 1};
  std::vector<engine::Color> seatColors{{0.75f, 0.2f, 0.17f, 1}};
  // The crowd on the tiers.
  float seatSpacing = 0.85f, bobHeight = 0.04f, bobHz = 1.2f;
  float cheerHeight = 0.35f, cheerHz = 2.6f, cheerSeconds = 4;
  float groanSink = 0.12f, groanSeconds = 3;
  std::vector<engine::Color> shirts{{0.8f, 0.15f, 0.15f, 1}, {0.95f, 0.95f, 0.95f, 1}};
  std::vector<engine::Color> skins{{0.93f, 0.76f, 0.62f, 1}};
  // Floodlight towers at the corners.
  float towerHeight = 26, haloSize = 12, lampSpacing = 12;
  engine::Color tower{0.7f, 0.72f, 0.76f, 1}, lamp{1, 0.97f, 0.85f, 1}, halo{1, 0.95f, 0.8f, 0.5f};
  // Buildings on the horizon.
  float skylineRadius = 120, skylineMinHeight = 8, skylineMaxHeight = 36;
  int skylineCount = 40;
  engine::Color skyline{0.35f, 0.4f, 0.48f, 1};
  // Rain.
  engine::Color rain{0.75f, 0.8f, 0.9f, 0.55f};
  float rainSpeed = 14, rainSize = 0.05f, rainArea = 26;
  std::map<std::string, StadiumWeather> weather;  // by lighting preset name
  StadiumWeather Weather(const std::string& preset) const;

  // Reads stadium.json's root; problems are reported on its file.
  void Read(const engine::JsonNode& root);
};

}  // namespace game

#pragma once
// The authored list of every football: name, item group, coin price and look, in index order.
#include <string>
#include <vector>

#include "engine/render/BallPattern.h"

namespace game {

struct FootballRecord {
  std::string name;
  std::string group;  // the selection item's kind: "CoinBaseItem", "LevelEndItem", "SpecialItem", "ChestBaseItem"
  bool coinsBased = false;
  int price = 0;
  engine::BallLook look;
};

struct FootballCatalogue {
  // The highest index the saved tables of footballs use; a catalogue must reach it.
  static constexpr int kLastTableIndex = 62;

  std::vector<FootballRecord> footballs;

  // Reads content/footballs.json; false (with the file and field named in the log) when it is
  // missing or wrong, leaving footballs empty.
  bool Load(const std::string& path);
};

}  // namespace game

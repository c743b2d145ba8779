#pragma once
// Texts of the tournament, tutorial and no-internet panels, the free boost offers and the idle hint's motion, as authored in
// content/smallpopups.json.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct SmallPopUpsContent {
  std::string tournamentText;
  std::vector<std::string> tutorialSentences;
  std::string noInternetText;
  // The words over the HUD's first free offers, which dim the pitch until taken.
  std::string freeStrengthText, freeMagnetText;
  engine::Vec2 handSwipe{0, 220};  // canvas units the hint's hand travels
  float handSeconds = 0.8f;        // one way

  // A missing or bad file is reported and gives empty texts and the default hand motion.
  static SmallPopUpsContent Load(const std::string& path, std::vector<std::string>* skippedFiles = nullptr);
};

}  // namespace game

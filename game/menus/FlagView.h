#pragma once
// Draws one country's flag inside its rect from the authored stripes and emblems. With
// followStoredCountry it redraws itself whenever the stored country changes, so the menu, the
// HUD and the country pop-up always show the player's flag. An index outside the list shows the
// first flag.
#include <vector>

#include "engine/core/Engine.h"
#include "game/content/MenuContent.h"

namespace game {

class FlagView : public engine::Component {
 public:
  const std::vector<CountryDetails>* countries = nullptr;  // the content's list, alive for the run
  bool followStoredCountry = false;

  void SetCountry(int index);
  int shownIndex() const { return shown_; }
  // The list index a stored country shows as.
  static int Resolve(int index, std::size_t count);

  void OnEnable() override;
  void Update() override;

 private:
  void FitRoundEmblems();
  int shown_ = -1;
};

}  // namespace game

#pragma once
// Gives the scene's buttons their authored icons and words (content/ui.json "buttons", by the
// button object's name). A button can also take an icon in code; the content wins where it names one.
#include "game/content/GameContent.h"

namespace game {

class ButtonLooks {
 public:
  // Every button of the loaded scenes, shown or not. Returns how many were changed.
  static int Apply(const UiContent& ui);
};

}  // namespace game

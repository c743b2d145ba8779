#pragma once
// The goal moment: a "GOAL" banner across the screen for a second of real time when the level
// is passed, over the level-passed effect and under the pop-ups.
#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "game/content/GameContent.h"

namespace game {

class GoalBanner : public engine::Component {
 public:
  engine::Ref<engine::GameObject> banner;  // shown while the moment lasts
  double seconds = 1.0;

  // Its own canvas with the banner hidden, laid out and coloured from the UI content.
  static GoalBanner* Build(const UiContent& ui, int sortOrder);

  void Update() override;

 private:
  engine::Coroutine ShowFor();
  bool shown_ = false;  // once a level
};

}  // namespace game

#pragma once
// Shows that the game is paused while its window is in the background: the scene dimmed under
// a pause sign and the word "Paused". The app says when; the overlay is rebuilt with every scene.
#include "engine/core/Engine.h"
#include "game/content/GameContent.h"

namespace game {

class PauseOverlay : public engine::Component {
 public:
  engine::Ref<engine::GameObject> overlay;

  static PauseOverlay* Build(const UiContent& ui, int sortOrder);
  // The window lost (true) or regained (false) the focus.
  static void SetPaused(bool paused);
  static bool paused();

  void Update() override;
};

}  // namespace game

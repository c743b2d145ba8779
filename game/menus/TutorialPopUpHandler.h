#pragma once
// The how-to-play panel: its sentences are content; it only closes.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"

namespace game {

class TutorialPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<TutorialPopUpHandler> Instance;

  engine::Ref<engine::Label> tutorialText;
  std::vector<std::string> tutorialSentences;

  void Awake() override;
  void OnClickTutorialPanelClose();
};

}  // namespace game

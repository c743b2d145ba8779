#pragma once
// Objects that show and hide with the object carrying this component, wherever they sit in the
// tree: words and a pointing hand over a dimming blocker stay undimmed when two blockers are up.
#include <vector>

#include "engine/core/Engine.h"

namespace game {

class ShownTogether : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> companions;

  void OnEnable() override { Show(true); }
  void OnDisable() override { Show(false); }

 private:
  void Show(bool on) {
    for (auto& c : companions)
      if (c) c->SetActive(on);
  }
};

}  // namespace game

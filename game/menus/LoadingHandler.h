#pragma once
// The loading curtain: a tip, a fade in, and after a while a fade out that hides it again.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"

namespace game {

class LoadingHandler : public engine::Component {
 public:
  engine::Ref<engine::Label> tipsText;
  std::vector<std::string> tipsMessages;

  void OnEnable() override;
  void OnDisable() override;
  float opacity() const { return opacity_; }

 private:
  engine::Coroutine FadeOutLater();
  void SetOpacity(float a);
  std::vector<std::pair<engine::Ref<engine::Graphic>, float>> graphics_;  // each with its own alpha
  engine::TweenHandle fade_;
  float opacity_ = 1.0f;
};

}  // namespace game

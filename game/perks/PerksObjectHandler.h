#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "game/perks/PerksAnimationManager.h"

namespace game {

// One burst of coins: scatter, fly one after another, count up, then pay.
class PerksObjectHandler : public engine::Component {
 public:
  GamePerks _perks = GamePerks::coins;
  engine::Ref<engine::GameObject> _setParentObject;
  int endAmountToShow = 0;
  engine::Ref<engine::Label> counterText;
  engine::Vec2 _targetPos{0}, _startingPos{0};  // screen pixels
  float startingPosThreshold = 60;               // pixels of the first scatter
  std::vector<engine::Vec2> initialPos;
  // Its coins were held in the store as in flight when it was started (see GenericVariables).
  bool creditHeld = false;

  void Start() override;
  void OnDestroy() override;
  bool paid() const { return paid_; }

 private:
  engine::Coroutine Burst();
  engine::Coroutine Counter();
  void Pay();
  bool paid_ = false;
  bool payable_ = false;  // it had a counter to pay into when it started
};

}  // namespace game

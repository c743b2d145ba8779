#pragma once
// Every coin reward is paid through one animation: a burst of coins springs up where it was earned,
// flies to the header's coin icon while the counter counts, and only when the flight ends are the
// coins added to the stored balance.
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Label.h"

namespace game {

enum class GamePerks { none = 0, coins = 1 };

class PerksAnimationManager : public engine::Component {
 public:
  static inline engine::Ref<PerksAnimationManager> instance;

  GamePerks _perks = GamePerks::none;
  engine::Prefab coinsParent;  // the burst: coin images under one object carrying a PerksObjectHandler
  int endAmountToShow = 0;
  engine::Ref<engine::Label> counterText;
  engine::Vec2 _targetPos{0};    // screen pixels
  engine::Vec2 _startingPos{0};  // screen pixels
  engine::Ref<engine::GameObject> _centerPos;
  engine::Ref<engine::GameObject> burstLayer;  // the UI layer bursts fly on

  void Awake() override;
  void PerksToMove(engine::GameObject* startingPos, engine::GameObject* targetPos, GamePerks selectedPerks,
                   engine::Label* _textToAnimate, int _endAmountToShow);
  engine::GameObject* CenterPos() const { return _centerPos.get(); }

  // Where an object is on screen: a UI element's centre, or a world object through the main camera.
  static engine::Vec2 ScreenPositionOf(engine::GameObject* object);

 private:
  void InstantiateSelectedPerks();
};

}  // namespace game

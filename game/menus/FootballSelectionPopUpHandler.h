#pragma once
// The football selection: every football of the catalogue in a snapping list, each item marked
// owned, locked, unlockable by video or in play. A tap on a coin football the player does not own
// buys it (too few coins opens the shortage pop-up), a tap on one offered earlier asks for the
// unlock video, a tap on an owned one puts it in play at once.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {
class ScrollSnap;
}

namespace game {

struct BallsDetails;

class FootballSelectionPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<FootballSelectionPopUpHandler> Instance;

  engine::Ref<engine::Image> UIFootball;
  engine::Ref<engine::GameObject> buyWithCoinsBtn, openWithRewardBtn;
  engine::Ref<engine::GameObject> getMoreCoinsButton;
  engine::Ref<engine::ScrollSnap> _footballScrollView;
  engine::Ref<engine::Label> footballDetailText;
  int selectedItemIndex = 0;
  int moreCoins = 500;
  float scrollDelaySeconds = 0.2f;

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

  void InitilizeEverything();
  void UpdateFootballLockedUnlocked();
  void DisableAllSelectedImage();
  void OnClickSelectfootball(int index);
  void OnClickBuyFootballWithCoins();
  void OnClickGetRewardedFootball();
  void GiveRewardedFootball(int index);
  void OnClickGetMoreCoins();
  void GiveMoreCoins();
  void OnClickClosePanel();
  void ItemUnlockDetails(engine::GameObject* scroller);

 private:
  engine::Coroutine ScrollToSelectedLater();
  void BuyWithCoins(const BallsDetails& football);
};

}  // namespace game

#pragma once
// The football selection: every football of the catalogue in a snapping list, each item marked
// owned, locked, unlockable by video or in play. The football centred in the list is the one
// looked at: it is highlighted, the preview shows it and the buy or video button under the
// preview offers it. A tap on a football beside it brings it to the centre; a tap on the centred
// one acts on it: a coin football the player does not own is bought (too few coins opens the
// shortage pop-up), one offered earlier asks for the unlock video, an owned one goes in play.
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
  int centredFootball = -1;  // the football centred in the list; -1 before the list has one
  engine::Ref<engine::Label> buyPriceText;  // on buyWithCoinsBtn: the centred football's price
  std::string buyLabel = "Buy ";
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
  // The list centred football `index`: highlight it, preview it and offer it.
  void OnCentredFootball(int index);
  // A tap on a football's item: beside the centre it scrolls there; at the centre it selects it.
  void OnTapFootball(int index);

 private:
  engine::Coroutine ScrollToSelectedLater();
  void BuyWithCoins(const BallsDetails& football);
  int ListPosition(int index) const;
  void OfferCentred();
};

}  // namespace game

/*
 * Paints the football list from the stored lock statuses and turns taps and button presses into
 * purchases, video requests or a change of the football in play. Opening the panel runs
 * InitilizeEverything, which refreshes the marks, centres the football in play and scrolls to it a
 * moment later. Afterwards selectedItemIndex carries the football that the buy and video paths act
 * on, while centredFootball decides which button is offered. Both ways of gaining a football save
 * the new status first, then choose the football, then repaint from storage, so the marks follow
 * what was saved.
 */
#include "game/menus/FootballSelectionPopUpHandler.h"

#include "engine/input/ScrollSnap.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/RewardReceivedHandler.h"
#include "game/customization/CustomizationManager.h"
#include "game/level/GameplayManager.h"
#include "game/menus/MenuActions.h"
#include "game/player/GenericVariables.h"
#include "game/player/SelectedFootball.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::Log;
using namespace menu;

namespace {
// These numbers are the statuses passed to and read from GenericVariables, so renumbering them
// would give statuses already saved another meaning.
constexpr int kLocked = 0, kByVideo = 1, kOwned = 2;
const engine::Color kFullColour{1, 1, 1, 1};
const engine::Color kBlackedOut{0, 0, 0, 1};

CustomizationManager* Catalogue() { return CustomizationManager::Instance.get(); }

// Null when there is no catalogue, no button for the index, no child named "Picture" or no image
// on that child, so callers test the result before colouring it.
engine::Image* Picture(int index) {
  CustomizationManager* c = Catalogue();
  engine::GameObject* button = c ? c->getFootballButton(index) : nullptr;
  if (!button) return nullptr;
  engine::Transform* t = button->transform().Find("Picture");
  return t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
}

void SetTappable(int index, bool on) {
  CustomizationManager* c = Catalogue();
  engine::GameObject* button = c ? c->getFootballButton(index) : nullptr;
  if (auto* b = button ? button->GetComponent<engine::Button>() : nullptr) b->SetInteractable(on);
}
}  // namespace

void FootballSelectionPopUpHandler::Awake() {
  // The first instance to wake keeps the place; a second one leaves it alone and its subscription
  // below then does nothing.
  if (!Instance) Instance = this;
  // The selection mark follows the football in play, whoever changed it.
  SelectedFootball::changed.Subscribe(this, [this](int) {
    // A hidden panel skips the repaint because OnEnable paints the marks afresh the next time it
    // is shown.
    if (Instance.get() != this || !gameObject().activeInHierarchy()) return;
    DisableAllSelectedImage();
    if (CustomizationManager* c = Catalogue()) Show(c->getFootballSelectedBase(SelectedFootball::Current()), true);
  });
}

void FootballSelectionPopUpHandler::OnDestroy() {
  // Only the registered instance clears the reference, so destroying a duplicate doesn't
  // unregister the one in use.
  if (Instance.get() == this) Instance.reset();
}

void FootballSelectionPopUpHandler::OnEnable() {
  UICheck(true);
  SettingBar(false);
  if (GameplayManager* gm = GameplayManager::Instance.get()) gm->EnableDisableGameplayCanvas(false);
  InitilizeEverything();
}

// Undoes the three switches of OnEnable one for one; a switch added there needs its opposite here,
// or it outlasts the panel.
void FootballSelectionPopUpHandler::OnDisable() {
  UICheck(false);
  SettingBar(true);
  if (GameplayManager* gm = GameplayManager::Instance.get()) gm->EnableDisableGameplayCanvas(true);
}

void FootballSelectionPopUpHandler::InitilizeEverything() {
  Show(buyWithCoinsBtn.get(), false);
  Show(openWithRewardBtn.get(), false);
  // Football 0 is saved as owned on every opening, and before the marks are painted, so it is
  // drawn and tappable as owned even on a fresh profile.
  GenericVariables::saveUnlockedFootballWithStatus(0, kOwned);
  UpdateFootballLockedUnlocked();
  selectedItemIndex = GenericVariables::getCurSelectedBall();
  if (CustomizationManager* c = Catalogue()) c->ChangeSelectedFootball(UIFootball.get(), selectedItemIndex);
  // Called directly rather than left to the scroll, so that the highlight, preview and offer are
  // right during the delay before the list moves.
  OnCentredFootball(selectedItemIndex);
  StartCoroutine(ScrollToSelectedLater());
}

engine::Coroutine FootballSelectionPopUpHandler::ScrollToSelectedLater() {
  co_await engine::WaitForSecondsRealtime(scrollDelaySeconds);
  // The football in play is read again after the wait, since it may have changed meanwhile.
  int position = ListPosition(GenericVariables::getCurSelectedBall());
  if (!_footballScrollView || position < 0) co_return;
  _footballScrollView->ScrollTo(position, /*animate=*/true);
}

// A football's place among the list's shown items; -1 when it has none.
int FootballSelectionPopUpHandler::ListPosition(int index) const {
  CustomizationManager* c = Catalogue();
  engine::GameObject* button = c ? c->getFootballButton(index) : nullptr;
  if (!_footballScrollView || !button || !_footballScrollView->content) return -1;
  int position = 0;
  for (engine::Transform* t : _footballScrollView->content->transform().children()) {
    if (t == &button->transform()) return position;
    // Hidden items don't count: with children A shown, B hidden and C shown, C is reached with
    // position 1, not 2.
    if (t->gameObject().activeSelf()) ++position;
  }
  return -1;
}

void FootballSelectionPopUpHandler::OnCentredFootball(int index) {
  CustomizationManager* c = Catalogue();
  if (!c || !c->IsFootballIndex(index)) return;
  // The old highlight is removed only when the centre really moves. The first call finds
  // centredFootball at -1, so the index check has to come before the button lookup.
  if (centredFootball != index && c->IsFootballIndex(centredFootball))
    if (engine::GameObject* b = c->getFootballButton(centredFootball))
      if (engine::Transform* t = b->transform().Find("Centred")) t->gameObject().SetActive(false);
  centredFootball = index;
  if (engine::GameObject* b = c->getFootballButton(index))
    if (engine::Transform* t = b->transform().Find("Centred")) t->gameObject().SetActive(true);
  // The buy and video buttons act on selectedItemIndex, so it has to move with the centre before
  // OfferCentred shows either of them.
  selectedItemIndex = index;
  c->ChangeSelectedFootball(UIFootball.get(), index);
  OfferCentred();
}

// The button under the preview offers the centred football the way it can be had.
void FootballSelectionPopUpHandler::OfferCentred() {
  CustomizationManager* c = Catalogue();
  if (!c || !c->IsFootballIndex(centredFootball)) return;
  const int state = GenericVariables::checkUnlockedFootballWithStatus(centredFootball);
  // At most one of the two buttons shows, since buying needs status 0 and the video needs status
  // 1. A coin football at status 1 is therefore offered by video, not for coins; an owned one at
  // status 2 gets neither.
  const bool buy = c->getFootballCoinBased(centredFootball) && state == kLocked;
  Show(buyWithCoinsBtn.get(), buy);
  Show(openWithRewardBtn.get(), state == kByVideo);
  if (buy && buyPriceText) buyPriceText->SetText(buyLabel + std::to_string(c->getFootballPrice(centredFootball)));
}

void FootballSelectionPopUpHandler::OnTapFootball(int index) {
  const int position = ListPosition(index);
  // Without a scroll view, or for a football that has no place in the list, the tap can't centre
  // anything and goes straight to the selection below.
  if (_footballScrollView && position >= 0 && index != centredFootball) {
    // A football beside the centre comes to the centre first; it is looked at, not bought.
    Play(&SoundManager::clickSound);
    _footballScrollView->ScrollTo(position, /*animate=*/true);
    return;
  }
  OnClickSelectfootball(index);
}

void FootballSelectionPopUpHandler::UpdateFootballLockedUnlocked() {
  CustomizationManager* c = Catalogue();
  if (!c) return;
  const int count = c->getBallDetailsArrayLength();
  for (int i = 0; i < count; ++i) {
    Show(c->getFootballLockedBase(i), false);
    Show(c->getFootballSelectedBase(i), false);
    Show(c->getFootballVideBase(i), false);
    // Each item starts untappable and is opened again below if it is coin based, offered by video
    // or owned. A locked football without a coin price thus stays untappable.
    SetTappable(i, false);
    if (i < static_cast<int>(GenericVariables::LevelEndRewardFootballs.size())) {
      Log::Info("Black out image : " + std::to_string(i));
      // Here i is a place in the reward list, not a football: if entry 0 holds 20, pass 0 blacks
      // out football 20. When the loop later reaches football 20 itself, status 1 or 2 gives it
      // its full colour back, while status 0 leaves it black.
      const int f = GenericVariables::LevelEndRewardFootballs[static_cast<std::size_t>(i)];
      if (f >= 18 && f <= 32)
        if (engine::Image* img = Picture(f)) img->SetColor(kBlackedOut);
    }
    if (c->getFootballCoinBased(i)) SetTappable(i, true);
    switch (GenericVariables::checkUnlockedFootballWithStatus(i)) {
      case kLocked: Show(c->getFootballLockedBase(i), true); break;
      case kByVideo:
        Show(c->getFootballVideBase(i), true);
        SetTappable(i, true);
        if (engine::Image* img = Picture(i)) img->SetColor(kFullColour);
        break;
      case kOwned:
        SetTappable(i, true);
        if (engine::Image* img = Picture(i)) img->SetColor(kFullColour);
        break;
      default: break;
    }
  }
  // Marked after the loop, because each pass clears the selection mark of its own item.
  Show(c->getFootballSelectedBase(GenericVariables::getCurSelectedBall()), true);
}

void FootballSelectionPopUpHandler::DisableAllSelectedImage() {
  CustomizationManager* c = Catalogue();
  if (!c) return;
  for (int i = 0; i < c->getBallDetailsArrayLength(); ++i) Show(c->getFootballSelectedBase(i), false);
}


// Chooses the action from the stored status. A coin football at status 0 goes to the purchase,
// status 1 asks for the video and status 2 puts the football in play; a locked one without a coin
// price is only previewed.
void FootballSelectionPopUpHandler::OnClickSelectfootball(int index) {
  CustomizationManager* c = Catalogue();
  // The preview shows the tapped football whatever becomes of the tap.
  const BallsDetails* football = c ? c->ShowFootballOn(UIFootball.get(), index) : nullptr;
  if (!football) {
    Log::Error("No football " + std::to_string(index) + " in the catalogue; the tap is ignored");
    return;
  }
  Play(&SoundManager::clickSound);
  // Must be set before the branches below, because both BuyWithCoins and
  // OnClickGetRewardedFootball take the football from selectedItemIndex.
  selectedItemIndex = index;
  // Both buttons go first and come back only through OfferCentred at the end, so neither stays up
  // for a football that isn't the centred one.
  Show(buyWithCoinsBtn.get(), false);
  Show(openWithRewardBtn.get(), false);
  const int state = GenericVariables::checkUnlockedFootballWithStatus(index);
  if (football->_isCoinsBased && state == kLocked)
    BuyWithCoins(*football);
  else if (state == kByVideo)
    OnClickGetRewardedFootball();
  else if (state == kOwned)
    SelectedFootball::Choose(index);
  // Done after the action, since a purchase or a choice may just have changed the football in
  // play.
  DisableAllSelectedImage();
  Show(c->getFootballSelectedBase(SelectedFootball::Current()), true);
  // The centred football stays on offer (a purchase refused for too few coins can be tried again).
  if (index == centredFootball) OfferCentred();
}

void FootballSelectionPopUpHandler::OnClickBuyFootballWithCoins() {
  CustomizationManager* c = Catalogue();
  const BallsDetails* football = c ? c->Details(selectedItemIndex) : nullptr;
  if (!football) {
    Play(&SoundManager::clickSound);
    return;
  }
  BuyWithCoins(*football);
}

// The details must be those of selectedItemIndex: the price comes from the argument, but the
// status, the analytics and the choice use the index. Both callers keep the two in step.
void FootballSelectionPopUpHandler::BuyWithCoins(const BallsDetails& football) {
  Play(&SoundManager::clickSound);
  // Payment decides everything: when removeCoins returns false, no status is saved and the
  // football in play stays, and the shortage pop-up opens instead.
  if (GenericVariables::removeCoins(football._priceValue)) {
    AnalyticsManagerTormaly::Instance()->Customization_Analytics(AnalyticsManagerTormaly::Customization_Type::football,
                                                                 selectedItemIndex, AnalyticsManagerTormaly::Unlock_Type::By_Coins);
    Log::Info("Football Purcahsed");
    GenericVariables::saveUnlockedFootballWithStatus(selectedItemIndex, kOwned);
    SelectedFootball::Choose(selectedItemIndex);
    // Has to follow the save, as it reads the statuses back from storage; run earlier it would
    // still draw the football as locked.
    UpdateFootballLockedUnlocked();
    Show(buyWithCoinsBtn.get(), false);
    Show(openWithRewardBtn.get(), false);
    OfferCentred();
    return;
  }
  Report(Trigger::Not_Enough_Coins);
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->NotEnoughCoinsPopUpEnableDisable(true);
  Log::Info("Not Enouh Coins-------------");
}

void FootballSelectionPopUpHandler::OnClickGetRewardedFootball() {
  Play(&SoundManager::clickSound);
  AnalyticsManagerTormaly::Instance()->Customization_Analytics(AnalyticsManagerTormaly::Customization_Type::football,
                                                               selectedItemIndex, AnalyticsManagerTormaly::Unlock_Type::By_Ads);
  // The football asked for is the one unlocked, whatever is tapped while the video plays.
  const int asked = selectedItemIndex;
  // The reward arrives after this method has returned, so the callback tests the reference in case
  // the panel is gone by then.
  engine::Ref<FootballSelectionPopUpHandler> self(this);
  if (RewardReceivedHandler* r = RewardReceivedHandler::Instance.get()) r->ShowRewardAd([self, asked] {
      if (self) self->GiveRewardedFootball(asked);
    });
}

// Runs as the video's reward with the index captured when it was asked for. It doesn't read
// selectedItemIndex, which may have moved on since, and an index outside the catalogue gives
// nothing.
void FootballSelectionPopUpHandler::GiveRewardedFootball(int index) {
  CustomizationManager* c = Catalogue();
  if (!c || !c->IsFootballIndex(index)) return;
  Play(&SoundManager::footballUnlockSound);
  GenericVariables::saveUnlockedFootballWithStatus(index, kOwned);
  SelectedFootball::Choose(index);
  UpdateFootballLockedUnlocked();
  Show(buyWithCoinsBtn.get(), false);
  Show(openWithRewardBtn.get(), false);
  OfferCentred();
}

void FootballSelectionPopUpHandler::OnClickGetMoreCoins() {
  Play(&SoundManager::clickSound);
  Report(Trigger::Get_More_Coins_Cutomization);
  engine::Ref<FootballSelectionPopUpHandler> self(this);
  if (RewardReceivedHandler* r = RewardReceivedHandler::Instance.get()) r->ShowRewardAd([self] {
      if (self) self->GiveMoreCoins();
    });
}

void FootballSelectionPopUpHandler::GiveMoreCoins() { FlyCoins(getMoreCoinsButton.get(), moreCoins); }

void FootballSelectionPopUpHandler::OnClickClosePanel() {
  Play(&SoundManager::clickSound);
  // The ball took the football in play when it was chosen.
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->FootballSelectionPopUpEnableDisable(false);
}

// Picks the hint from the tag of the object passed in. Any other tag leaves the previous text
// standing, as does a missing object or label.
void FootballSelectionPopUpHandler::ItemUnlockDetails(engine::GameObject* scroller) {
  if (!scroller || !footballDetailText) return;
  const std::string& tag = scroller->tag();
  if (tag == "CoinBaseItem") footballDetailText->SetText("UNLOCK WITH COINS");
  else if (tag == "GiftBaseItem") footballDetailText->SetText("UNLOCK WITH GIFT");
  else if (tag == "ChestBaseItem") footballDetailText->SetText("GET KEYS TO UNLOCK");
  else if (tag == "SpecialItem") footballDetailText->SetText("SPECIAL ITEMS");
}

}  // namespace game

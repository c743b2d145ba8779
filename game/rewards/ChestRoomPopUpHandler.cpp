/*
 * Runs one visit to the chest room: OnEnable resets the chests, key icons and buttons and picks
 * the prize on offer, then each chest click asks ChestKeys::Open what the key wins and pays it
 * out. PressedBoxNumber carries the clicked chest to the helpers that open and fill it, while
 * keysCollected and Key3XButtonPressed carry the series from click to click. A rewarded video can
 * start one more series. The continue click latches leaving_, which shuts out further clicks until
 * closeMenu loads the next level.
 */
#include "game/rewards/ChestRoomPopUpHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/ads/AdController.h"
#include "game/ads/RewardReceivedHandler.h"
#include "game/ads/ThreeTierManager.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/customization/CustomizationManager.h"
#include "game/level/GameplayManager.h"
#include "game/perks/CoinPayout.h"
#include "game/player/GenericVariables.h"
#include "game/player/SelectedFootball.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
constexpr double kCloseSeconds = 1.0;
// Status stored for a won football; being non-zero, it keeps FetchFootballReward from offering the
// same one again.
constexpr int kOwned = 2;
constexpr const char* kIdleState = "ChestBoxAnim2";
constexpr const char* kPulseState = "ChestBoxAnim3";
using ChestState = AnalyticsManagerTormaly::ChestBoxState;

// Takes a member pointer, so the clip is read only once a SoundManager is known to exist; without
// one the call is silent.
void Play(engine::AudioClip SoundManager::*clip) {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->*clip);
}
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

void ChestRoomPopUpHandler::Awake() {
  if (!Instance) Instance = this;
}

void ChestRoomPopUpHandler::OnEnable() {
  AnalyticsManagerTormaly::Instance()->ChestBoxReward(ChestState::Shown);
  // The same object serves every visit, so the latch set by the last continue click has to be
  // released here.
  leaving_ = false;
  // The key icons cover one series; keys beyond it stay in the purse for the next room.
  keysCollected = std::min(GenericVariables::getKeys(), keysPerRoom);
  EnableDisableContinueButton(false);
  EnableDisbaleKeys3xButton(false);
  // Reads keysCollected, so it has to follow the clamp above.
  UpdateCollectedKeys();
  Key3XButtonPressed = false;
  // Closes the chests opened on an earlier visit; this must come before the ClosedChests() test at
  // the end, which would otherwise miss them.
  EnableAllChestBoxes();
  if (FetchFootballReward()) {
    engine::Log::Info("Football will be shown in best reward");
    SpecialRewardAvailable = true;
    // White shows the football in its own colours, replacing a coin tint left by an earlier visit.
    if (BestRewardImage) BestRewardImage->SetColor({1, 1, 1, 1});
  } else {
    engine::Log::Info("Coins will be shown in best reward");
    SpecialRewardAvailable = false;
    if (BestRewardImage) {
      BestRewardImage->sprite = CoinSprite;
      BestRewardImage->SetColor(CoinTint);
    }
  }
  if (ThreeTierManager* native = ThreeTierManager::Instance.get()) native->HideBannerAd(BannerAdTypes::NATIVE);
  // Nothing to open (no keys, no chests): the way on is there from the start.
  if (keysCollected < 1 || ClosedChests() == 0) EnableDisableContinueButton(true);
}

void ChestRoomPopUpHandler::OnDisable() {
  // The room leaves for the next level: a native banner brought back now would sit over the
  // pitch, where the player must press. The ordinary bottom banner comes back instead.
  if (ThreeTierManager* native = ThreeTierManager::Instance.get()) native->HideBannerAd(BannerAdTypes::NATIVE);
  AdController::ShowBannerAd(BannerAdTypes::BANNER);
}

// Uses each chest's own active flag, so the count does not depend on whether the room around it is
// visible.
int ChestRoomPopUpHandler::ClosedChests() const {
  int n = 0;
  for (const ChestBoxDetails& c : _chestBoxDetails) n += c.chestBox && c.chestBox->activeSelf();
  return n;
}

void ChestRoomPopUpHandler::OnClickChestBox(int boxNumber) {
  if (leaving_ || boxNumber < 0 || boxNumber >= static_cast<int>(_chestBoxDetails.size())) return;
  const ChestBoxDetails& chest = _chestBoxDetails[static_cast<std::size_t>(boxNumber)];
  if (!chest.chestBox || !chest.chestBox->activeSelf()) return;  // already open
  Play(&SoundManager::clickSound);
  // Set only after the range check, because the opening and reward helpers index _chestBoxDetails
  // with it unchecked.
  PressedBoxNumber = boxNumber;
  const int k = keysCollected;
  // With no key left the click still sounds, but the chest stays closed.
  if (k < 1) return;
  // The chest is opened before the ClosedChests() tests below, so they no longer count it.
  DisableSpecificChestBox();
  const ChestOpening opening = ShowUnlockedRewardAfterChestPress(k);
  keysCollected = opening.after.keys;
  // Needs the new key count from the line above, since that count is also the index of the icon to
  // hide.
  disableKeys();
  if (opening.seriesOver) {
    BoxIdleAnimationPlay();
    EnableDisableContinueButton(true);
    if (opening.offerMoreKeys && ClosedChests() > 0) EnableDisbaleKeys3xButton(true);
  } else if (ClosedChests() == 0) {
    // Keys left but no chest to spend them on: let the player go on.
    EnableDisableContinueButton(true);
  }
}

void ChestRoomPopUpHandler::DisableSpecificChestBox() {
  ChestBoxDetails& chest = _chestBoxDetails[static_cast<std::size_t>(PressedBoxNumber)];
  Show(chest.chestBox, false);
  Show(chest.RewardBase, true);
}

// Icons go out from the right: when the count has just dropped from 3 to 2, the icon at index 2 is
// hidden and 0 and 1 stay lit. A count without an icon hides nothing, but the purse is still
// charged.
void ChestRoomPopUpHandler::disableKeys() {
  if (keysCollected >= 0 && keysCollected < static_cast<int>(KeysArray.size()))
    Show(KeysArray[static_cast<std::size_t>(keysCollected)], false);
  GenericVariables::removeKeys(1);
}

// k is the key count before this opening. The rules in ChestKeys decide the prize and the next
// state; this method stores the series flags and pays, while the caller takes over the key count
// from the returned result.
ChestOpening ChestRoomPopUpHandler::ShowUnlockedRewardAfterChestPress(int k) {
  const bool firstVisit = GenericVariables::GetIsFirstChestRoomVisit() == "Yes";
  const ChestOpening o = ChestKeys::Open({k, Key3XButtonPressed, firstVisit}, SpecialRewardAvailable);
  // Written only when the opening ends the first-visit state, so the stored flag survives the
  // earlier chests of that series.
  if (firstVisit && !o.after.firstVisit) GenericVariables::SetIsFirstChestRoomVisit("No");
  Key3XButtonPressed = o.after.bestSeries;
  if (o.prize == ChestPrize::Football) {
    engine::Log::Info("Football given in RewardBallImages");
    GiveFootballReward();
  } else if (o.prize == ChestPrize::Coins) {
    // The last chest of an ordinary series pays its coins without a word.
    if (k > 1 || o.after.bestSeries) engine::Log::Info("Coins given in RewardBallImages");
    GiveCoinReward();
  }
  return o;
}

void ChestRoomPopUpHandler::GenerateRandomCoins() {
  // An empty list pays 0, as there is no entry to draw.
  if (coinSteps.empty()) {
    CoinsAmountReward = 0;
    return;
  }
  CoinsAmountReward = coinSteps[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(coinSteps.size())))];
}

void ChestRoomPopUpHandler::GiveCoinReward() {
  GenerateRandomCoins();
  ChestBoxDetails& chest = _chestBoxDetails[static_cast<std::size_t>(PressedBoxNumber)];
  if (chest.rewardImage) {
    chest.rewardImage->sprite = CoinSprite;
    chest.rewardImage->SetColor(CoinTint);
  }
  if (chest.textToShow) chest.textToShow->SetText(std::to_string(CoinsAmountReward));
  // The amount paid is the one just written on the chest. Without a reward image the payout is
  // still requested, with null as its starting object.
  FlyCoinsToHeader(chest.rewardImage ? &chest.rewardImage->gameObject() : nullptr, CoinsAmountReward);
}

void ChestRoomPopUpHandler::GiveFootballReward() {
  ChestBoxDetails& chest = _chestBoxDetails[static_cast<std::size_t>(PressedBoxNumber)];
  // Copies the picture already on display as the best reward, so the chest reveals the very
  // football that was promised.
  if (chest.rewardImage && BestRewardImage) {
    chest.rewardImage->sprite = BestRewardImage->sprite;
    chest.rewardImage->SetColor(BestRewardImage->color);
  }
  if (chest.textToShow) chest.textToShow->SetText(bestRewardLabel);
  GenericVariables::saveUnlockedFootballWithStatus(RewardFootballImageNumber, kOwned);
  GenericVariables::setSelectedFootball(RewardFootballImageNumber);
  // Makes the ball current and notifies listeners, but leaves the previous football alone, unlike
  // Choose.
  SelectedFootball::PutInPlay(RewardFootballImageNumber);
  Play(&SoundManager::footballUnlockSound);
}

// Stops at the first football with status 0 and paints it into the best-reward picture.
// RewardFootballImageNumber is overwritten on every step, so it names a prize only when this
// returns true; otherwise it holds the last football tried.
bool ChestRoomPopUpHandler::FetchFootballReward() {
  for (int f : GenericVariables::ChestBoxFootballs) {
    RewardFootballImageNumber = f;
    if (GenericVariables::checkUnlockedFootballWithStatus(f) == 0) {
      if (BestRewardImage)
        if (CustomizationManager* c = CustomizationManager::Instance.get()) c->ChangeSelectedFootball(BestRewardImage.get(), f);
      return true;
    }
  }
  return false;
}

void ChestRoomPopUpHandler::EnableAllChestBoxes() {
  for (ChestBoxDetails& c : _chestBoxDetails) {
    Show(c.chestBox, true);
    Show(c.RewardBase, false);
    if (c.chestAnimator) c.chestAnimator->Play(kPulseState);
  }
}

void ChestRoomPopUpHandler::UpdateCollectedKeys() {
  for (std::size_t i = 0; i < KeysArray.size(); ++i) Show(KeysArray[i], static_cast<int>(i) < keysCollected);
}

// Opened chests are skipped, as their closed-chest object is inactive.
void ChestRoomPopUpHandler::PlayOnClosedChests(const char* state) {
  for (ChestBoxDetails& c : _chestBoxDetails)
    if (c.chestBox && c.chestBox->activeSelf() && c.chestAnimator) c.chestAnimator->Play(state);
}

void ChestRoomPopUpHandler::BoxIdleAnimationPlay() { PlayOnClosedChests(kIdleState); }
void ChestRoomPopUpHandler::BoxScaleUpDownAnimationPlay() { PlayOnClosedChests(kPulseState); }

void ChestRoomPopUpHandler::EnableDisbaleKeys3xButton(bool active) { Show(Keys3xButton, active); }

// Showing is delayed and hiding is immediate. Hiding does not cancel a wait already running, so
// ShowContinueLater checks the state again when its wait ends.
void ChestRoomPopUpHandler::EnableDisableContinueButton(bool Value) {
  if (Value)
    StartCoroutine(ShowContinueLater());
  else
    Show(ContinueButton, false);
}

engine::Coroutine ChestRoomPopUpHandler::ShowContinueLater() {
  co_await engine::WaitForSeconds(continueDelay);
  // A video bought more keys meanwhile: the series goes on first.
  if (!leaving_ && keysCollected < 1) Show(ContinueButton, true);
  else if (!leaving_ && ClosedChests() == 0) Show(ContinueButton, true);
}

void ChestRoomPopUpHandler::OnClickGet3xKeysBtn() {
  if (leaving_) return;
  AnalyticsManagerTormaly::Instance()->ChestBoxReward(ChestState::Reward_Clicked);
  Play(&SoundManager::clickSound);
  // The ad's callback runs later, when the room may be gone or hidden, so it holds a Ref to test
  // instead of a bare this.
  engine::Ref<ChestRoomPopUpHandler> self(this);
  if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get())
    gateway->ShowRewardAd([self] {
      if (self && self->gameObject().activeInHierarchy()) self->give3xKeysReward();
    });
}

void ChestRoomPopUpHandler::give3xKeysReward() {
  if (leaving_ || Key3XButtonPressed) return;  // one extra series per visit
  AnalyticsManagerTormaly::Instance()->ChestBoxReward(ChestState::Reward_Complete);
  Play(&SoundManager::normalRewardSound);
  EnableDisbaleKeys3xButton(false);
  EnableDisableContinueButton(false);
  BoxScaleUpDownAnimationPlay();
  // The next chest click passes this flag to ChestKeys::Open as the best-series state.
  Key3XButtonPressed = true;
  // These keys live in the room only; never more than there are chests to open.
  keysCollected = std::min(keysPerRoom, ClosedChests());
  UpdateCollectedKeys();
  // With every chest open the minimum above is 0, so no click could bring continue back; it is
  // requested here.
  if (keysCollected < 1) EnableDisableContinueButton(true);
}

void ChestRoomPopUpHandler::OnClickContinueButton() {
  if (leaving_) return;
  // Latched before anything else, so a second click cannot load two levels, and a late video
  // reward or pending continue wait changes nothing.
  leaving_ = true;
  AnalyticsManagerTormaly::Instance()->ChestBoxReward(ChestState::No_Thanks);
  Play(&SoundManager::clickSound);
  Show(ContinueButton, false);
  Show(Keys3xButton, false);
  StartCoroutine(closeMenu());
}

// Waits in real time, independent of the game's time scale. The room is switched off last, after
// the next level has been requested.
engine::Coroutine ChestRoomPopUpHandler::closeMenu() {
  co_await engine::WaitForSecondsRealtime(kCloseSeconds);
  if (GameplayManager* gm = GameplayManager::Instance.get()) gm->LoadNextLevel();
  gameObject().SetActive(false);
}

}  // namespace game

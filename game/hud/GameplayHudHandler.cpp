/*
 * Runs the buttons and boost offers shown during play and the coin flight at a level's end. Start
 * picks the offers and buttons from the level number; PlayEvents then drive the rest, hiding the
 * reward boosts when the level ends, sliding buttons away on a press of the play area and showing
 * the final score. A boost reaches GameplayManager at once from a free button, or later from the
 * callback of a rewarded ad. Whether a free boost was already used is remembered in
 * GenericVariables.
 */
#include "game/hud/GameplayHudHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "game/ads/RewardReceivedHandler.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/hud/HeaderBarHandler.h"
#include "game/level/GameplayManager.h"
#include "game/level/PlayEvents.h"
#include "game/perks/PerksAnimationManager.h"
#include "game/player/GenericVariables.h"
#include "game/sound/SoundManager.h"
#include "game/ui/AnimatedElement.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::Log;
using Trigger = AnalyticsManagerTormaly::Event_triggers;
using State = AnalyticsManagerTormaly::Event_State;

namespace {
// Coins granted when the level ends with a score of zero or less.
constexpr int kCoinsForACleanLevel = 20;
// Seconds of real time between showing the won score and its coins taking off.
constexpr double kFlyDelay = 0.5;
// Each button draws its own delay from this range, in seconds, so they don't all appear together.
constexpr float kSlideMinDelay = 0.5f, kSlideMaxDelay = 1.5f;

void Report(Trigger t, State s) { AnalyticsManagerTormaly::Instance()->Event_Transitions(t, s); }
// Takes a pointer to a SoundManager member, not a clip, so the clip is read only once the manager
// is known to exist; without one the call is silent.
void Play(engine::AudioClip SoundManager::*clip) {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->*clip);
}
// An unassigned reference is skipped, so a scene may leave out any button or block passed here.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
void UICheck(bool on) {
  GenericVariables::SetUICheck(on);
}
void HandTutorial(bool on) {
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->HandTutorialPopUpEnableDisable(on);
}
}  // namespace

void GameplayHudHandler::Awake() {
  if (!Instance) Instance = this;
  // The HUD follows the level's outcome and the ball's score; only the live HUD answers.
  auto live = [this] { return Instance.get() == this; };
  // The check is made when the event fires, not when subscribing, so a HUD that isn't Instance at
  // that moment stays quiet.
  PlayEvents::levelPassed.Subscribe(this, [this, live] { if (live()) DisablePowerUpsButton(); });
  PlayEvents::levelFailed.Subscribe(this, [this, live] { if (live()) DisablePowerUpsButton(); });
  PlayEvents::finalScoreShown.Subscribe(this, [this, live] { if (live()) ShowFinalScoreEarned(); });
  PlayEvents::playAreaPressed.Subscribe(this, [this, live] { if (live()) DisableOnScreenButtons(); });
  PlayEvents::scoreChanged.Subscribe(this, [this, live](int score) { if (live()) UpdateScore(score); });
}

void GameplayHudHandler::Start() {
  // Switched on before the offers are set up, because a free offer below switches it off again
  // until it is taken.
  HandTutorial(true);
  GameplayManager* gm = GameplayManager::Instance.get();
  int level = GenericVariables::getLevelNumber();
  // Level numbers count from 0. The first level hides the gameplay canvas and gets no offers,
  // on-screen buttons or label; ShowFinalScoreEarned can bring the canvas back.
  if (level == 0) {
    if (gm) gm->GamePlayUICanvasEnableDisable(false);
    return;
  }
  // Both blocks are cleared before the two Enable calls, which raise them again for a free offer;
  // the other order would drop the block of a fresh offer.
  Show(magnetClickBlock, false);
  Show(strengthClickBlock, false);
  EnableMagnetButton();
  if (level > 1) EnableStrenghtButton();
  EnableOnScreenButtons();
  SetProfileFlagAndPlayerName();
  // The stored number is zero-based, so level 4 reads as 5 after the label.
  if (levelNumberText) levelNumberText->SetText(levelLabel + std::to_string(level + 1));
  if (HeaderBarHandler* header = HeaderBarHandler::Instance.get()) header->EnableDisableSettingBar(true);
}

void GameplayHudHandler::EnableMagnetButton() {
  GameplayManager* gm = GameplayManager::Instance.get();
  if (!gm || !gm->isZoneLevel()) return;
  Log::Info("Its a Zone Level");
  // Only a stored "NO" leads to the free offer. While it is up, the click block, the UI check and
  // the hidden tutorial hold until OnClickFreeMagnetButton undoes all three.
  if (GenericVariables::GetFreeMagnet() == "NO") {
    Log::Info("Give Free Magnet For the First Time");
    GenericVariables::SetFreeMagnet("YES");  // the free magnet is spent by being offered
    Show(magnetClickBlock, true);
    Show(freeMagnetBtn, true);
    UICheck(true);
    HandTutorial(false);
    return;
  }
  Log::Info("This is a zone level");
  // The ad-paid magnet is offered only on a bonus level and only while no magnet is active yet.
  if (gm->coinMagnetCheck)
    Show(rewardMagnetBtn, false);
  else
    Show(rewardMagnetBtn, gm->isBonusLevel());
}

// Both buttons are hidden first, so whichever of them was left active in the scene can't stay up
// beside the one chosen here.
void GameplayHudHandler::EnableStrenghtButton() {
  Show(rewardStrengthBtn, false);
  Show(freestrengthBtn, false);
  // Unlike the magnet, being offered doesn't spend this one: the "YES" is written in
  // OnClickGetFreeStrength, so an offer left untaken comes back the next time this runs.
  if (GenericVariables::GetFreeStrength() != "YES") {
    Show(freestrengthBtn, true);
    Show(strengthClickBlock, true);
    UICheck(true);
    HandTutorial(false);
    return;
  }
  GameplayManager* gm = GameplayManager::Instance.get();
  // The paid boost needs a level with enemies and no strength boost already marked on the manager.
  if (gm && !gm->invertStrengthCheck && gm->isEnemyLevel()) Show(rewardStrengthBtn, true);
}

// --- boosts -------------------------------------------------------------------------------------

void GameplayHudHandler::OnClickFreeMagnetButton() {
  Report(Trigger::Magnet_Free_Clicked, State::Gameplay_Events);
  // Undoes what the free offer in EnableMagnetButton set up, then switches the magnet on.
  Show(magnetClickBlock, false);
  Log::Info("Magnet reward completed and given");
  Play(&SoundManager::clickSound);
  Show(freeMagnetBtn, false);
  UICheck(false);
  HandTutorial(true);
  if (GameplayManager* gm = GameplayManager::Instance.get()) {
    // The flag also keeps EnableMagnetButton from offering the paid magnet while it is set.
    gm->coinMagnetCheck = true;
    gm->PlayParticle(ParticleType::magnet);
  }
}

void GameplayHudHandler::OnClickMagentRewardButton() {
  Report(Trigger::Magnet_Reward_Clicked, State::Gameplay_Events);
  Log::Info("Magnet Reward Button Clicked");
  Play(&SoundManager::clickSound);
  // The ad ends later, when this HUD may be gone, so the callback holds a Ref and tests it before
  // use. A plain this would dangle.
  engine::Ref<GameplayHudHandler> self(this);
  // Without a gateway no ad is shown and no boost is given; the button stays for another try.
  if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get())
    gateway->ShowRewardAd([self] {
      if (self) self->GiveMagnetReward();
    });
}

// Runs from the ad's callback, not from the click. The button is hidden only here, so an ad that
// never reports its reward leaves the offer standing.
void GameplayHudHandler::GiveMagnetReward() {
  Report(Trigger::Magnet_Reward_Complete, State::Gameplay_Events);
  Log::Info("Magnet reward completed and given");
  Play(&SoundManager::normalRewardSound);
  Show(rewardMagnetBtn, false);
  if (GameplayManager* gm = GameplayManager::Instance.get()) {
    gm->coinMagnetCheck = true;
    gm->PlayParticle(ParticleType::magnet);
  }
}

void GameplayHudHandler::OnClickGetFreeStrength() {
  Report(Trigger::Free_Strength_Reward_Complete, State::Gameplay_Events);
  // Spends the free boost for good; from now on EnableStrenghtButton considers only the paid one.
  GenericVariables::SetFreeStrength("YES");
  Log::Info("Free Strength given");
  Play(&SoundManager::strengthSound);
  Show(strengthClickBlock, false);
  Show(freestrengthBtn, false);
  UICheck(false);
  HandTutorial(true);
  if (GameplayManager* gm = GameplayManager::Instance.get()) {
    gm->BallStrength();
    gm->PlayParticle(ParticleType::fireball);
  }
}

void GameplayHudHandler::OnClickStrengthRewardButton() {
  Report(Trigger::Strength_Reward_Clicked, State::Gameplay_Events);
  Log::Info("Strength Reward Button Clicked");
  Play(&SoundManager::clickSound);
  // Guarded like the magnet's ad: the reward is dropped if the HUD is gone when the callback
  // comes.
  engine::Ref<GameplayHudHandler> self(this);
  if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get())
    gateway->ShowRewardAd([self] {
      if (self) self->GiveStrengthReward();
    });
}

void GameplayHudHandler::GiveStrengthReward() {
  Report(Trigger::Strength_Reward_Complete, State::Gameplay_Events);
  Log::Info("Strength reward completed and given");
  Play(&SoundManager::strengthSound);
  Show(rewardStrengthBtn, false);
  if (GameplayManager* gm = GameplayManager::Instance.get()) {
    gm->BallStrength();
    gm->PlayParticle(ParticleType::fireball);
  }
}

// Touches only the paid offers; the free buttons have their own click handlers to hide them.
// Calling it twice does no harm, as happens when a passed level goes on to show its score.
void GameplayHudHandler::DisablePowerUpsButton() {
  Show(rewardMagnetBtn, false);
  Show(rewardStrengthBtn, false);
}

// --- on-screen buttons ----------------------------------------------------------------------------

void GameplayHudHandler::Slide(const engine::Ref<engine::GameObject>& button, bool show, const char* logLine, const char* exitState) {
  Log::Info(logLine, show ? "True" : "False");
  // The coroutines belong to the HUD, so nothing is started while its object is inactive; the
  // request is then dropped, not queued.
  if (!button || !gameObject().activeInHierarchy()) return;
  // The button is copied into the coroutine, which outlives this call and its reference. exitState
  // is kept as a bare pointer, so pass a string literal or something that lives as long.
  StartCoroutine(show ? SlideIn(button) : SlideOut(button, exitState));
}

engine::Coroutine GameplayHudHandler::SlideIn(engine::Ref<engine::GameObject> button) {
  co_await engine::WaitForSeconds(engine::Random::Range(kSlideMinDelay, kSlideMaxDelay));
  // The button may have been destroyed during the wait, so it is tested again before use.
  if (!button) co_return;
  button->SetActive(true);
}

engine::Coroutine GameplayHudHandler::SlideOut(engine::Ref<engine::GameObject> button, const char* exitState) {
  co_await engine::WaitForNextFrame();
  // A frame has passed, so the button may be gone or already hidden; there is then nothing to
  // animate.
  if (!button || !button->activeInHierarchy()) co_return;
  // The exit state slides the button away and hides it at its end (an animation event).
  AnimatedElement* element = button->GetComponent<AnimatedElement>();
  // A button with no AnimatedElement, or whose element refuses the state, would never reach the
  // event that hides it, so it is switched off directly.
  if (!element || !element->Play(exitState)) {
    Log::Error(std::string("HUD button '") + button->name() + "' has no exit animation '" + exitState + "'; hidden at once");
    button->SetActive(false);
  }
}

void GameplayHudHandler::EnableDisableCountryButton(bool check) {
  // The last argument is the animation state's name and is passed on as spelled. If a state is
  // renamed, change it here too, or the button vanishes without its slide.
  Slide(countryBtn, check, "Country Button On screen enable : ", "ContryButtonExit");
}
void GameplayHudHandler::EnableDisableTrophyButton(bool check) {
  Slide(trophyBtn, check, "Trophy Button On screen enable : ", "TrophyButtonExit");
}
void GameplayHudHandler::EnableDisableAchivementButton(bool check) {
  Slide(achivementBtn, check, "Achivement Button On screen enable : ", "AchivementButtonExit");
}
void GameplayHudHandler::EnableDisableFootballButton(bool check) {
  Slide(footballBtn, check, "Football Button On screen enable : ", "footballButtonExit");
}
void GameplayHudHandler::EnableDisablePlayerProfile(bool check) {
  Slide(flagProfileObject, check, "Player Profile Button On screen enable : ", "PlayerProfileButtonExit");
}

// Buttons arrive level by level. At level 3 the country, profile, trophy and achievement buttons
// slide in, but the football button waits for level 4, shown to the player as 5.
void GameplayHudHandler::EnableOnScreenButtons() {
  int level = GenericVariables::getLevelNumber();
  if (level > 0) {
    EnableDisableCountryButton(true);
    EnableDisablePlayerProfile(true);
  }
  if (level > 1) EnableDisableTrophyButton(true);
  if (level > 2) EnableDisableAchivementButton(true);
  if (level > 3) EnableDisableFootballButton(true);
}

void GameplayHudHandler::DisableOnScreenButtons() {
  auto visible = [](const engine::Ref<engine::GameObject>& b) { return b && b->activeInHierarchy(); };
  // Hidden buttons are passed over, so repeated presses of the play area don't log and start a
  // coroutine for buttons already gone.
  if (visible(countryBtn)) EnableDisableCountryButton(false);
  if (visible(trophyBtn)) EnableDisableTrophyButton(false);
  if (visible(achivementBtn)) EnableDisableAchivementButton(false);
  if (visible(footballBtn)) EnableDisableFootballButton(false);
  if (visible(flagProfileObject)) EnableDisablePlayerProfile(false);
}

void GameplayHudHandler::SetProfileFlagAndPlayerName() {
  int flag = GenericVariables::getSelectedCountryFlag();
  // A flag number outside the sprite list, negative ones included, leaves the image as it was.
  if (flagImage && flag >= 0 && static_cast<std::size_t>(flag) < countrySprites.size())
    flagImage->sprite = countrySprites[static_cast<std::size_t>(flag)];
  if (playerNameText) playerNameText->SetText(GenericVariables::getPlayerName());
}

// --- panel buttons ------------------------------------------------------------------------------

void GameplayHudHandler::OnClickConutryButton() {
  Report(Trigger::Profile_Clicked, State::Menu_Events);
  Play(&SoundManager::clickSound);
  Log::Info("Enable Country Panel");
  // With no PopUpsHandler the click is still reported and heard, but no panel opens; the other
  // panel buttons work the same way.
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->CountrySelectionPopUpEnableDisable(true);
}
void GameplayHudHandler::OnClickTrophyButton() {
  Report(Trigger::Trophy_Clicked, State::Menu_Events);
  Play(&SoundManager::clickSound);
  Log::Info("Enable Trophy Panel");
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->TrophyPopUpEnableDisable(true);
}
void GameplayHudHandler::OnClickAchivementButton() {
  Report(Trigger::Achivements_Panel_Clicked, State::Menu_Events);
  Play(&SoundManager::clickSound);
  Log::Info("Achivement Panel Open ");
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->AchivementsPopUpEnableDisable(true);
}
void GameplayHudHandler::OnClickFootballButton() {
  Report(Trigger::Football_Panel_Clicked, State::Menu_Events);
  Play(&SoundManager::clickSound);
  Log::Info("Enable Football Selection Panel");
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->FootballSelectionPopUpEnableDisable(true);
}

// --- the final score ------------------------------------------------------------------------------

void GameplayHudHandler::ShowFinalScoreEarned() {
  HeaderBarHandler* header = HeaderBarHandler::Instance.get();
  PerksAnimationManager* perks = PerksAnimationManager::instance.get();
  // Without points the player gets a flat 20 coins, flown at once from the centre, with no text
  // and no delay.
  if (scorePoints <= 0) {
    GenericVariables::CoinsEarned = kCoinsForACleanLevel;
    if (perks && header)
      perks->PerksToMove(perks->CenterPos(), &header->coinImage->gameObject(), GamePerks::coins, header->CoinText(),
                         kCoinsForACleanLevel);
    return;
  }
  DisablePowerUpsButton();
  // The canvas has to be shown before the text, since the first level's Start hid it.
  if (GameplayManager* gm = GameplayManager::Instance.get()) gm->GamePlayUICanvasEnableDisable(true);
  // Set before the coroutine starts, because FlyCoinsLater reads the amount from here after its
  // wait. A score of 35 shows "WON 35" and sends 35 coins.
  GenericVariables::CoinsEarned = scorePoints;
  if (finalScoreText) {
    finalScoreText->SetText("WON " + std::to_string(scorePoints));
    finalScoreText->gameObject().SetActive(true);
  }
  StartCoroutine(FlyCoinsLater());
}

engine::Coroutine GameplayHudHandler::FlyCoinsLater() {
  // Waits in real time, so a slowed or paused game clock doesn't hold the coins back.
  co_await engine::WaitForSecondsRealtime(kFlyDelay);
  // Looked up after the wait, not before, as either object could have gone in the meantime.
  HeaderBarHandler* header = HeaderBarHandler::Instance.get();
  PerksAnimationManager* perks = PerksAnimationManager::instance.get();
  if (!perks || !header || !header->coinImage) co_return;
  // The coins start at the score text's first child if it has one, otherwise at the centre
  // position.
  engine::GameObject* from = finalScoreText && finalScoreText->transform().childCount() > 0
                                 ? &finalScoreText->transform().GetChild(0)->gameObject()
                                 : perks->CenterPos();
  perks->PerksToMove(from, &header->coinImage->gameObject(), GamePerks::coins, header->CoinText(),
                     GenericVariables::CoinsEarned);
}

}  // namespace game

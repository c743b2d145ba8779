/*
 * Drives the main menu: each time it is shown it starts the music, fills in the profile and, after
 * a short delay, decides from the player's progress which buttons appear. Panel buttons report,
 * click and ask the pop-up registry to open their panel. Reward buttons go through Rewarded, and
 * the matching Give method runs only from its callback. The magnet buttons share coinMagnetCheck
 * on the GameplayManager, which records that the magnet is already on.
 */
#include "game/menus/MainMenuHandler.h"

#include "engine/core/Log.h"
#include "game/ads/RewardReceivedHandler.h"
#include "game/level/GameplayManager.h"
#include "game/menus/FlagView.h"
#include "game/menus/MenuActions.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::Log;
using namespace menu;

namespace {
// With no reward handler the callback is dropped, so the button click grants nothing.
void Rewarded(std::function<void()> onSuccess) {
  if (RewardReceivedHandler* r = RewardReceivedHandler::Instance.get()) r->ShowRewardAd(std::move(onSuccess));
}
PopUpsHandler* Registry() { return PopUpsHandler::Instance.get(); }
}  // namespace

void MainMenuHandler::Awake() {
  // The first instance stays registered, and OnDestroy clears the reference only for that one.
  if (!Instance) Instance = this;
}

void MainMenuHandler::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

// Runs on every showing, not just the first, so the music, profile and buttons are brought up to
// date whenever the menu returns.
void MainMenuHandler::OnEnable() {
  // The menu takes the place of the tap-to-continue prompt, which would cover it.
  if (PopUpsHandler* p = Registry()) p->TapToContinuePopUpEnableDisable(false);
  StartCoroutine(StartMenuMusic());
  SetProfileFlagAndPlayerName();
  StartCoroutine(CheckMenuButtonToEnable());
}

engine::Coroutine MainMenuHandler::StartMenuMusic() {
  // The first menu of a run is shown while the scene is still being built, before the sound
  // component of the run has woken: it starts the tune on the next frame then.
  if (!SoundManager::Instance) co_await engine::WaitForNextFrame();
  // Tested again after the wait of a single frame; if the sound component is still absent, this
  // showing of the menu stays without its tune.
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayMenuMusic();
}

void MainMenuHandler::SetProfileFlagAndPlayerName() {
  if (flagImage) flagImage->SetCountry(GenericVariables::getSelectedCountryFlag());
  if (playerNameText) playerNameText->SetText(GenericVariables::getPlayerName());
}

engine::Coroutine MainMenuHandler::CheckMenuButtonToEnable() {
  // Waits in real time, so a stopped game clock can't hold the buttons back. Until it ends they
  // keep the state they had before.
  co_await engine::WaitForSecondsRealtime(visibilityDelaySeconds);
  ApplyVisibility();
}

void MainMenuHandler::ApplyVisibility() {
  // All seven are hidden first, so the rules below only need to show buttons and nothing lingers
  // from an earlier showing.
  for (auto* b : {&meganetBtn, &strengthBtn, &footballCustomizationButton, &trophyButton, &achivementButton, &flyingRewardButton,
                  &countrySelectionButton})
    Show(b->get(), false);
  const int level = GenericVariables::getLevelNumber();
  // Progress opens the buttons in steps: level 0 shows none of these, level 1 the football and
  // country buttons, and level 2 adds the achievements. The trophy depends on the zone instead of
  // the level.
  if (level > 0) {
    Show(footballCustomizationButton.get(), true);
    Show(countrySelectionButton.get(), true);
  }
  if (level > 1) Show(achivementButton.get(), true);
  if (GenericVariables::getLevelZone() > 0) Show(trophyButton.get(), true);
  EnableMagnetButton();
}

// Relies on ApplyVisibility having hidden the magnet button, since outside a zone level it returns
// without touching it.
void MainMenuHandler::EnableMagnetButton() {
  GameplayManager* gm = GameplayManager::Instance.get();
  if (!gm || !gm->isZoneLevel()) return;
  Log::Info("Its a Zone Level");
  if (GenericVariables::GetFreeMagnet() == "NO") {
    Log::Info("Give Free Magnet For the First Time");
    // Stored when the free magnet is offered, not when it is taken, so the offer is made once even
    // if the player never taps it.
    GenericVariables::SetFreeMagnet("YES");
    // The free magnet takes the place of the play button; OnClickFreeMagnetButton brings play
    // back.
    Show(playButton.get(), false);
    Show(freeMeganetBtn.get(), true);
    return;
  }
  Log::Info("This is a zone level");
  Show(playButton.get(), true);
  // A magnet already switched on needs no offer; otherwise the video magnet shows only if this
  // zone level is also a bonus level.
  if (gm->coinMagnetCheck)
    Show(meganetBtn.get(), false);
  else
    Show(meganetBtn.get(), gm->isBonusLevel());
}

// Closes through the registry that other panels use too, rather than switching off its own object.
void MainMenuHandler::HideMenu() {
  if (PopUpsHandler* p = Registry()) p->MainMenuPopUpEnableDisable(false);
}

void MainMenuHandler::OnClickPlayClassicButton() {
  Report(Trigger::Play_Classic_Clicked);
  Play(&SoundManager::clickSound);
  Log::Info("Play Classic Levels");
  // The menu is an overlay: play goes on over the level it was shown on.
  HideMenu();
  if (MenuManager* m = MenuManager::Instance.get()) m->OnClickPlayBall();
}

void MainMenuHandler::OnClickPlayTournamnetButton() {
  Report(Trigger::Play_Tournament_Clicked);
  Play(&SoundManager::clickSound);
  Log::Info("Play Tournament Level");
}

void MainMenuHandler::OnClickTrophyPanelButton() {
  Report(Trigger::Trophy_Clicked);
  Play(&SoundManager::clickSound);
  Log::Info("Enable Trophy Panel");
  if (PopUpsHandler* p = Registry()) p->TrophyPopUpEnableDisable(true);
}

void MainMenuHandler::OnClickCountryPanelButton() {
  Report(Trigger::Profile_Clicked);
  Play(&SoundManager::clickSound);
  Log::Info("Enable Country Panel");
  if (PopUpsHandler* p = Registry()) p->CountrySelectionPopUpEnableDisable(true);
}

void MainMenuHandler::OnClickFootballSelectionPanelButton() {
  Report(Trigger::Football_Panel_Clicked);
  Play(&SoundManager::clickSound);
  Log::Info("Enable Football Selection Panel");
  if (PopUpsHandler* p = Registry()) p->FootballSelectionPopUpEnableDisable(true);
}

void MainMenuHandler::OnClickAchivementPanelButton() {
  Report(Trigger::Achivements_Panel_Clicked);
  Play(&SoundManager::clickSound);
  Log::Info("Achivement Panel Open ");
  if (PopUpsHandler* p = Registry()) p->AchivementsPopUpEnableDisable(true);
}

void MainMenuHandler::OnClickPlayerSelectionPanelButton() {
  Play(&SoundManager::clickSound);
  Log::Info("Player Panel Open ");
}

void MainMenuHandler::OnClickShopPanelButton() {
  Play(&SoundManager::clickSound);
  Log::Info("Enable Shop Panel");
  if (PopUpsHandler* p = Registry()) p->ShopPopUpEnableDisable(true);
}

void MainMenuHandler::OnClickFortuneWheelButton() {
  Play(&SoundManager::clickSound);
  Log::Info("Enable Fortune Wheel");
  if (PopUpsHandler* p = Registry()) p->FortuneWheelPopUpEnableDisable(true);
}

void MainMenuHandler::OnClickMagentRewardButton() {
  Report(Trigger::Magnet_Reward_Clicked);
  Play(&SoundManager::clickSound);
  Log::Info("Magnet Reward Button Clicked");
  // The callback holds a reference it can test instead of a bare this, because the menu may be
  // gone when the video ends. The strength and coin rewards do the same.
  engine::Ref<MainMenuHandler> self(this);
  Rewarded([self] {
    if (self) self->GiveMagnetReward();
  });
}

void MainMenuHandler::OnClickStrengthRewardButton() {
  Report(Trigger::Strength_Reward_Clicked);
  Play(&SoundManager::clickSound);
  Log::Info("Strength Reward Button Clicked");
  engine::Ref<MainMenuHandler> self(this);
  Rewarded([self] {
    if (self) self->GiveStrengthReward();
  });
}

void MainMenuHandler::OnClickGetCoinsRewardButton() {
  Report(Trigger::Flying_Reward_Clicked);
  Play(&SoundManager::clickSound);
  Log::Info("Flying Button Reward Button Clicked");
  engine::Ref<MainMenuHandler> self(this);
  Rewarded([self] {
    if (self) self->GiveCoinsReward();
  });
}

// Gives the magnet at once, without a video, and restores the play button that EnableMagnetButton
// hid; without that the player couldn't start the level from here.
void MainMenuHandler::OnClickFreeMagnetButton() {
  Report(Trigger::Magnet_Free_Clicked);
  Play(&SoundManager::clickSound);
  Show(freeMeganetBtn.get(), false);
  Show(playButton.get(), true);
  if (GameplayManager* gm = GameplayManager::Instance.get()) {
    gm->coinMagnetCheck = true;
    gm->PlayParticle(ParticleType::magnet);
  }
  Log::Info("Magnet reward completed and given");
}

void MainMenuHandler::GiveMagnetReward() {
  Report(Trigger::Magnet_Reward_Complete);
  Log::Info("Magnet reward completed and given");
  Play(&SoundManager::normalRewardSound);
  Show(meganetBtn.get(), false);
  if (GameplayManager* gm = GameplayManager::Instance.get()) {
    // Besides switching the magnet on, this keeps EnableMagnetButton from offering it again while
    // the flag stays set.
    gm->coinMagnetCheck = true;
    gm->PlayParticle(ParticleType::magnet);
  }
}

void MainMenuHandler::GiveStrengthReward() {
  Report(Trigger::Strength_Reward_Complete);
  Log::Info("Strength reward completed and given");
  Play(&SoundManager::strengthSound);
  Show(strengthBtn.get(), false);
  if (GameplayManager* gm = GameplayManager::Instance.get()) {
    gm->BallStrength();
    gm->PlayParticle(ParticleType::fireball);
  }
}

void MainMenuHandler::GiveCoinsReward() {
  Report(Trigger::Flying_Reward_Complete);
  Play(&SoundManager::normalRewardSound);
  // The button is handed over as the coins' source while it is still shown, and hidden only
  // afterwards.
  FlyCoins(flyingRewardButton.get(), flyingRewardCoins);
  Show(flyingRewardButton.get(), false);
}

}  // namespace game

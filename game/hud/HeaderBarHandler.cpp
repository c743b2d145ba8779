/*
 * Keeps the top strip in step with the stored player state. Wallet and pitch events only say that
 * something changed, and the setters then read the values afresh from GenericVariables, so they
 * can be called at any moment. The zone bar has a cycle: UpdateZoneHeader fills it on the first
 * touch of an ordinary level and ResetZoneBar empties it when the level is passed or failed. The
 * settings bar is a toggle whose closed state is settingCheck.
 */
#include "game/hud/HeaderBarHandler.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/player/PanelSwitch.h"
#include "game/level/GameplayManager.h"
#include "game/level/PlayEvents.h"
#include "game/player/Wallet.h"
#include "game/player/GenericVariables.h"
#include "game/sound/SoundManager.h"

namespace game {

void HeaderBarHandler::Awake() {
  // Set only while empty, so the first header keeps the role. A later one still subscribes below,
  // but live() is evaluated at each event and makes its handlers do nothing.
  if (!Instance) Instance = this;
  if (Instance.get() == this) CoinCounter::installed.Install(this, this);
  // The header listens to the wallet and to the pitch; only the live header bar answers.
  auto live = [this] { return Instance.get() == this; };
  Wallet::coinsChanged.Subscribe(this, [this, live] { if (live()) SetUpperBarCoins(); });
  Wallet::keysChanged.Subscribe(this, [this, live] { if (live()) SetUpperBarKeys(); });
  PlayEvents::levelPassed.Subscribe(this, [this, live] { if (live()) ResetZoneBar(); });
  PlayEvents::levelFailed.Subscribe(this, [this, live] { if (live()) ResetZoneBar(); });
  PlayEvents::playAreaPressed.Subscribe(this, [this, live] { if (live()) DisableSettingButton(); });
  PlayEvents::firstTouch.Subscribe(this, [this, live](bool bonusLevel) {
    if (!live()) return;
    if (bonusLevel)
      EnableDisbleBonusText(true);
    else
      UpdateZoneHeader();
  });
}

// The wallet events report changes only, so a bar that has just been enabled reads both counts
// once itself.
void HeaderBarHandler::OnEnable() {
  SetUpperBarCoins();
  SetUpperBarKeys();
}

void HeaderBarHandler::SetUpperBarCoins() {
  if (coinsText) coinsText->SetText(std::to_string(GenericVariables::getCoins()));
  engine::Log::Info("Upper Bar coins Set");
}

void HeaderBarHandler::SetUpperBarKeys() {
  int k = GenericVariables::getKeys();
  // One to three keys light that many icons; any other count shows none.
  int shown = (k >= 1 && k <= 3) ? k : 0;
  // With k = 2 the first two icons light and the third goes dark; with k = 4 shown is 0 and all
  // three go dark.
  for (int i = 0; i < 3; ++i)
    if (keys[i]) keys[i]->SetActive(i < shown);
  engine::Log::Info("Upper Bar Keys Set");
}

void HeaderBarHandler::EnableDisableHeaderPanel(bool check) {
  if (headerMainPanel) headerMainPanel->SetActive(check);
}

// UpdateZoneHeader appends to the marker list and then reads it by index, so this has to run
// between two calls of it. The ball marker is not listed: it hangs under one of the zone markers.
void HeaderBarHandler::ResetZoneBar() {
  for (auto& marker : subLevelIndicationList)
    if (marker) engine::GameObject::Destroy(marker.get());
  subLevelIndicationList.clear();
  if (zoneHeaderBar) zoneHeaderBar->SetActive(false);
  if (bonusText) bonusText->SetActive(false);
}

void HeaderBarHandler::EnableDisbleZoneHeaderBar(bool active) {
  if (zoneHeaderBar) zoneHeaderBar->SetActive(active);
}

void HeaderBarHandler::EnableDisbleBonusText(bool active) {
  if (bonusText) bonusText->SetActive(active);
}

void HeaderBarHandler::EnableDisableSettingBar(bool check) {
  if (settingBar) settingBar->SetActive(check);
}

void HeaderBarHandler::SetSettingEnable(bool open) {
  SettingEnable = open;
  // The bar's animation: the switches come out when it opens and fold away when it closes.
  if (settingSwitches) settingSwitches->SetActive(open);
  // Closing leaves the bar itself active so that the folding can be seen. DisableSettingButton
  // hides the bar half a second later; OnClickSettingButton does not.
  if (open && settingBar) settingBar->SetActive(true);
}

void HeaderBarHandler::DisableSettingButton() {
  // Marks the bar as closed even when it is not on screen, so the next click on the settings
  // button opens it.
  if (!settingCheck) settingCheck = true;
  if (settingBar && settingBar->activeInHierarchy()) {
    SetSettingEnable(false);
    StartCoroutine(HideSettingBarLater());
  }
}

void HeaderBarHandler::OnClickSettingButton() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  // settingCheck is true while closed, so it doubles as the wanted state: the first click passes
  // true and opens, then stores false, and the second click passes false and folds the bar away.
  SetSettingEnable(settingCheck);
  settingCheck = !settingCheck;
}

void HeaderBarHandler::DrawSwitch(const engine::Ref<engine::Image>& icon, bool on) {
  if (icon) icon->SetColor(on ? kSwitchOn : kSwitchOff);
}

void HeaderBarHandler::OnClickMusicButton() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  // Only a stored 0 turns the music on; any other value counts as on and becomes 0. The sound and
  // vibration buttons follow the same rule.
  bool on = GenericVariables::getMusicStatus() == 0;
  GenericVariables::setMusicStatus(on ? 1 : 0);
  DrawSwitch(musicImage, on);
  engine::Log::Info(on ? "Music On" : "Music Off");
  // Called after the new status is stored, because the call itself carries no value.
  if (SoundManager* s = SoundManager::Instance.get()) s->CheckIfMusicEnableDisable();
}

void HeaderBarHandler::OnClickSoundButton() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  bool on = GenericVariables::getSoundStatus() == 0;
  GenericVariables::setSoundStatus(on ? 1 : 0);
  DrawSwitch(soundImage, on);
  engine::Log::Info(on ? "Sound On" : "Sound Off");
  if (SoundManager* s = SoundManager::Instance.get()) s->CheckIfSoundEnableDisable();
}

void HeaderBarHandler::OnClickVibrationButton() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  bool on = GenericVariables::getVibrationStatus() == 0;
  GenericVariables::setVibrationStatus(on ? 1 : 0);
  DrawSwitch(vibrationImage, on);
  engine::Log::Info(on ? "Vibration On" : "Vibration Off");
}

void HeaderBarHandler::OnClickMoreSettingsButton() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  DisableSettingButton();
  PanelSwitch::Show("_settingsPopUp", true);
}

void HeaderBarHandler::ResetSettingBar() {
  // Here only 1 draws as on, which matches the 1 and 0 that the click handlers store.
  DrawSwitch(musicImage, GenericVariables::getMusicStatus() == 1);
  DrawSwitch(soundImage, GenericVariables::getSoundStatus() == 1);
  bool vibration = GenericVariables::getVibrationStatus() == 1;
  DrawSwitch(vibrationImage, vibration);
  engine::Log::Info(vibration ? "Vibration On" : "Vibration Off");
}

engine::Coroutine HeaderBarHandler::HideSettingBarLater() {
  // Real time, so the bar still goes away while game time is stopped.
  co_await engine::WaitForSecondsRealtime(0.5);
  if (settingBar) settingBar->SetActive(false);
}

void HeaderBarHandler::UpdateZoneHeader() {
  EnableDisbleZoneHeaderBar(true);
  int zone = GenericVariables::getLevelZone();
  int sub = GenericVariables::getSubLevelZone();
  engine::Log::Info("GenericVariables.getLevelZone()------- :" + std::to_string(zone));
  engine::Log::Info("GenericVariables.getSubLevelZone()------- :" + std::to_string(sub));
  int counter = GenericVariables::getLevelZoneCounter();
  // The counter starts at 0: a counter of 0 shows 1 as the current zone and 2 as the next.
  if (currentZoneText) currentZoneText->SetText(std::to_string(counter + 1));
  if (nextZoneText) nextZoneText->SetText(std::to_string(counter + 2));
  GameplayManager* gm = GameplayManager::Instance.get();
  int n = gm ? gm->getLevelsZone() : 0;
  if (!zoneInnerPanel || !zoneMarkerTemplate) return;
  // With n = 4 the markers sit at 0.125, 0.375, 0.625 and 0.875 of the width. With sub = 2 the
  // first two are on and the ball goes onto the third. n is 0 without a manager or a level count
  // for the zone, and then no marker is made.
  for (int i = 0; i < n; ++i) {
    engine::GameObject* marker = engine::Instantiate(zoneMarkerTemplate, &zoneInnerPanel->transform());
    // Side by side, each in the middle of its share of the bar.
    if (auto* rt = marker->GetComponent<engine::RectTransform>())
      engine::UILayout::At({(static_cast<float>(i) + 0.5f) / static_cast<float>(n), 0.5f}, {0, 0}, zoneMarkerSize,
                           {0.5f, 0.5f})
          .ApplyTo(*rt);
    if (auto* img = marker->GetComponent<engine::Image>()) img->sprite = i < sub ? zoneOnSprite : zoneOffSprite;
    subLevelIndicationList.push_back(marker);
  }
  // The range test guards the index into the list below. A sub-level outside the zone leaves the
  // bar without a ball.
  if (sub >= 0 && sub < n && footballMarkerTemplate) {
    engine::GameObject* ballMarker =
        engine::Instantiate(footballMarkerTemplate, &subLevelIndicationList[static_cast<std::size_t>(sub)]->transform());
    ballMarker->transform().SetLocalPosition(engine::Vec3(0));
    if (auto* rt = ballMarker->GetComponent<engine::RectTransform>()) engine::UILayout::Fill().ApplyTo(*rt);
  }
  // Done after the markers are made, since a marker added later to the same parent would land
  // behind the indication that was sent last.
  if (currentZoneindication) currentZoneindication->transform().SetSiblingIndex(0);
  if (NextZoneindication) NextZoneindication->transform().SetAsLastSibling();
}

}  // namespace game

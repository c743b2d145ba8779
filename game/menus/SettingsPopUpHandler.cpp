/*
 * Runs the settings panel on values held in GenericVariables, keeping none of them in the panel
 * itself. A click changes the stored value, applies it where needed and then calls Refresh, which
 * redraws the controls from the store. The switches go through HeaderBarHandler, while volume and
 * text size are applied from here. A language change or a confirmed reset loads the gameplay scene
 * again instead of redrawing.
 */
#include "game/menus/SettingsPopUpHandler.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/content/Strings.h"
#include "game/hud/HeaderBarHandler.h"
#include "game/level/SceneNames.h"
#include "game/menus/MainMenuHandler.h"
#include "game/menus/MenuActions.h"
#include "game/player/GenericVariables.h"

namespace game {

namespace {
// Indexed by the stored text size, so the order must match the scales in textScales.
const char* const kTextSizeKeys[] = {"settings.textSmall", "settings.textNormal", "settings.textLarge"};

// Rounds to the nearest whole percent: 0.456 gives "46%", where a plain cast would cut it to 45.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }

void DrawSwitch(engine::Image* img, bool on) {
  if (img) img->SetColor(on ? HeaderBarHandler::kSwitchOn : HeaderBarHandler::kSwitchOff);
}
}  // namespace

void SettingsPopUpHandler::Awake() {
  if (!Instance) Instance = this;
}

void SettingsPopUpHandler::OnEnable() {
  // A confirmation left open at the last close is put away, so each opening begins with the plain
  // reset button.
  menu::Show(resetConfirm.get(), false);
  menu::Show(resetButton.get(), true);
  Refresh();
}

void SettingsPopUpHandler::Refresh() {
  DrawSwitch(musicSwitch.get(), GenericVariables::getMusicStatus() == 1);
  DrawSwitch(soundSwitch.get(), GenericVariables::getSoundStatus() == 1);
  DrawSwitch(vibrationSwitch.get(), GenericVariables::getVibrationStatus() == 1);
  if (musicBar) musicBar->SetFillAmount(GenericVariables::getMusicVolume());
  if (soundBar) soundBar->SetFillAmount(GenericVariables::getSoundVolume());
  if (musicValue) musicValue->SetText(Percent(GenericVariables::getMusicVolume()));
  if (soundValue) soundValue->SetText(Percent(GenericVariables::getSoundVolume()));
  if (textSizeValue) textSizeValue->SetText(Tr(kTextSizeKeys[GenericVariables::getTextSize()]));
  if (languageValue) {
    std::string shown = Strings::language();
    // A language missing from the list leaves the label's text as it was.
    for (const Choice& c : languages)
      if (c.code == shown) languageValue->SetText(c.name);
  }
}

// The header's switches do the switching, so both places draw and apply one stored value.
void SettingsPopUpHandler::OnClickMusicSwitch() {
  // Without a header nothing is switched, and Refresh simply draws the unchanged value.
  if (HeaderBarHandler* h = HeaderBarHandler::Instance.get()) h->OnClickMusicButton();
  Refresh();
}
void SettingsPopUpHandler::OnClickSoundSwitch() {
  if (HeaderBarHandler* h = HeaderBarHandler::Instance.get()) h->OnClickSoundButton();
  Refresh();
}
void SettingsPopUpHandler::OnClickVibrationSwitch() {
  if (HeaderBarHandler* h = HeaderBarHandler::Instance.get()) h->OnClickVibrationButton();
  Refresh();
}

// Moves one volume by one step. With a step of 0.1, a stored 0.74 counts as 7 steps, so down gives
// 6 steps, or 0.6. volumeStep is the divisor and must stay above zero.
void SettingsPopUpHandler::StepVolume(bool music, int direction) {
  menu::Play(&SoundManager::clickSound);
  float v = music ? GenericVariables::getMusicVolume() : GenericVariables::getSoundVolume();
  // Whole steps, so ten presses down from full reach silence exactly.
  float steps = std::round(v / volumeStep) + static_cast<float>(direction);
  // Up from full makes 11 steps, or 1.1, which is held at 1; down from silence is held at 0.
  float next = std::clamp(steps * volumeStep, 0.0f, 1.0f);
  if (music) {
    GenericVariables::setMusicVolume(next);
    // The value is stored first, then the sound manager is told to check again.
    if (SoundManager* s = SoundManager::Instance.get()) s->CheckIfMusicEnableDisable();
  } else {
    GenericVariables::setSoundVolume(next);
    if (SoundManager* s = SoundManager::Instance.get()) s->CheckIfSoundEnableDisable();
  }
  engine::Log::Info(std::string(music ? "Music volume " : "Sound volume ") + Percent(next));
  Refresh();
}

void SettingsPopUpHandler::ApplyTextSize(const float (&scales)[3]) {
  // Static, so the stored size can be applied without a panel; the stored value must be 0, 1 or 2
  // to stay inside the array.
  engine::Canvas::SetTextScale(scales[GenericVariables::getTextSize()]);
}

void SettingsPopUpHandler::OnClickTextSize() {
  menu::Play(&SoundManager::clickSound);
  // Cycles through the three sizes: 0, 1, 2, then 0 again.
  GenericVariables::setTextSize((GenericVariables::getTextSize() + 1) % 3);
  ApplyTextSize(textScales);
  engine::Log::Info(std::string("Text size ") + kTextSizeKeys[GenericVariables::getTextSize()]);
  Refresh();
}

void SettingsPopUpHandler::OnClickLanguage() {
  menu::Play(&SoundManager::clickSound);
  // Also keeps the index below valid, since next starts at 0.
  if (languages.empty()) return;
  std::size_t next = 0;
  // The last entry wraps to the first: with three languages, index 2 gives (2 + 1) % 3 = 0. A
  // current language that isn't listed also leads to the first.
  for (std::size_t i = 0; i < languages.size(); ++i)
    if (languages[i].code == Strings::language()) next = (i + 1) % languages.size();
  GenericVariables::setLanguage(languages[next].code);
  engine::Log::Info("Language " + languages[next].code);
  // Every text is built with its scene: the level starts again in the new language.
  reopenAfterLoad = true;
  engine::SceneManager::LoadScene(kGameplaySceneName);
}

void SettingsPopUpHandler::OnClickResetProgress() {
  menu::Play(&SoundManager::clickSound);
  // The first click erases nothing; it only swaps the button for the confirmation.
  menu::Show(resetButton.get(), false);
  menu::Show(resetConfirm.get(), true);
}

void SettingsPopUpHandler::OnClickCancelReset() {
  menu::Play(&SoundManager::clickSound);
  menu::Show(resetConfirm.get(), false);
  menu::Show(resetButton.get(), true);
}

void SettingsPopUpHandler::OnClickConfirmReset() {
  menu::Play(&SoundManager::clickSound);
  GenericVariables::ResetProgress();
  // The panel is closed before the reload, and reopenAfterLoad is not set here, unlike on a
  // language change.
  gameObject().SetActive(false);
  // A fresh start: the first level again, under the main menu.
  MainMenuHandler::showAtRunStart = true;
  engine::SceneManager::LoadScene(kGameplaySceneName);
}

void SettingsPopUpHandler::OnClickClosePanel() {
  menu::Play(&SoundManager::clickSound);
  gameObject().SetActive(false);
}

}  // namespace game

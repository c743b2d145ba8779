// The settings panel on the running game: volumes step and reach the channels under the
// switches, the text size reaches every label, and a progress reset asks first, then forgets
// the progress and keeps the settings.
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/menus/PauseMenuPopUpHandler.h"
#include "game/menus/SettingsPopUpHandler.h"
#include "game/player/GenericVariables.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using game::GenericVariables;
using game::PopUpsHandler;
using game::SettingsPopUpHandler;

namespace {

class Settings : public flow::Flow {
 protected:
  void SetUp() override {
    Start();
    ASSERT_TRUE(UntilGameplay());
    StepSeconds(0.7);
    Reg()->SettingsPopUpEnableDisable(true);
    Step();
    ASSERT_NE(Panel(), nullptr);
  }
  PopUpsHandler* Reg() { return PopUpsHandler::Instance.get(); }
  SettingsPopUpHandler* Panel() { return SettingsPopUpHandler::Instance.get(); }
  game::SoundManager* Sound() { return game::SoundManager::Instance.get(); }
  bool Shown(engine::Ref<engine::GameObject> PopUpsHandler::*field) { return (Reg()->*field) && (Reg()->*field)->activeInHierarchy(); }
};

TEST_F(Settings, VolumesStepInTenthsAndReachTheirChannelsUnderTheSwitches) {
  for (int i = 0; i < 3; ++i) Panel()->OnClickMusicDown();
  EXPECT_FLOAT_EQ(GenericVariables::getMusicVolume(), 0.7f);
  EXPECT_FLOAT_EQ(Sound()->_musicSource->volume, 0.7f);
  EXPECT_FLOAT_EQ(Sound()->_effectSource->volume, 1.0f);  // the effects keep theirs
  EXPECT_EQ(Panel()->musicValue->text(), "70%");
  EXPECT_FLOAT_EQ(Panel()->musicBar->fillAmount(), 0.7f);
  // The switch off silences whatever the volume; on again brings the volume back.
  Panel()->OnClickMusicSwitch();
  EXPECT_EQ(GenericVariables::getMusicStatus(), 0);
  EXPECT_FLOAT_EQ(Sound()->_musicSource->volume, 0.0f);
  Panel()->OnClickMusicSwitch();
  EXPECT_FLOAT_EQ(Sound()->_musicSource->volume, 0.7f);
  // Ten steps down from full reach silence exactly and stop there; up stops at full.
  for (int i = 0; i < 12; ++i) Panel()->OnClickSoundDown();
  EXPECT_EQ(GenericVariables::getSoundVolume(), 0.0f);
  EXPECT_EQ(Sound()->_effectSource->volume, 0.0f);
  EXPECT_EQ(Sound()->_loopSource->volume, 0.0f);  // the ambience goes with the effects
  EXPECT_EQ(GenericVariables::getSoundStatus(), 1);  // the switch is left as it was
  for (int i = 0; i < 12; ++i) Panel()->OnClickSoundUp();
  EXPECT_EQ(GenericVariables::getSoundVolume(), 1.0f);
}

TEST_F(Settings, AStoredVolumeOutOfRangeReadsClamped) {
  H().store().SetFloat("_musicVolume", 7.5f);
  EXPECT_EQ(GenericVariables::getMusicVolume(), 1.0f);
  H().store().SetFloat("_musicVolume", -1.0f);
  EXPECT_EQ(GenericVariables::getMusicVolume(), 0.0f);
  H().store().SetString("_musicVolume", "loud");
  EXPECT_EQ(GenericVariables::getMusicVolume(), 1.0f);  // the wrong type reads as the default
}

TEST_F(Settings, TextSizeCyclesAndReachesTheLabels) {
  EXPECT_EQ(Panel()->textSizeValue->text(), "Normal");
  EXPECT_FLOAT_EQ(engine::Canvas::textScale(), 1.0f);
  const char* names[] = {"Large", "Small", "Normal"};
  const float scales[] = {1.2f, 0.85f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    Panel()->OnClickTextSize();
    EXPECT_EQ(Panel()->textSizeValue->text(), names[i]);
    EXPECT_FLOAT_EQ(engine::Canvas::textScale(), scales[i]);
  }
  // A stored size is applied when the scene is built.
  Panel()->OnClickTextSize();
  engine::SceneManager::LoadScene("Gameplay");
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(engine::Canvas::textScale(), 1.2f);
}

TEST_F(Settings, ResetProgressAsksFirstThenForgetsProgressAndKeepsSettings) {
  GenericVariables::addCoins(500);
  GenericVariables::setLevelNumber(4);
  GenericVariables::setMusicStatus(0);
  GenericVariables::setSoundVolume(0.3f);
  GenericVariables::setTextSize(2);
  Panel()->OnClickResetProgress();
  EXPECT_TRUE(Panel()->resetConfirm->activeSelf());
  EXPECT_FALSE(Panel()->resetButton->activeSelf());
  Panel()->OnClickCancelReset();
  EXPECT_EQ(GenericVariables::getCoins(), 500);
  EXPECT_FALSE(Panel()->resetConfirm->activeSelf());
  Panel()->OnClickResetProgress();
  Panel()->OnClickConfirmReset();
  StepSeconds(1);
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.5);
  EXPECT_EQ(GenericVariables::getCoins(), 0);
  EXPECT_EQ(GenericVariables::getLevelNumber(), 0);
  EXPECT_FALSE(H().store().HasKey("_coins"));
  EXPECT_EQ(GenericVariables::getMusicStatus(), 0);
  EXPECT_FLOAT_EQ(GenericVariables::getSoundVolume(), 0.3f);
  EXPECT_EQ(GenericVariables::getTextSize(), 2);
  EXPECT_TRUE(Shown(&PopUpsHandler::_mainMenuPopUp));  // a fresh start, at the menu
}

TEST_F(Settings, FromThePauseMenuTheyOpenOverItAndGoBackToIt) {
  Reg()->SettingsPopUpEnableDisable(false);
  Reg()->PauseMenuPopUpEnableDisable(true);
  Step();
  game::PauseMenuPopUpHandler::Instance->OnClickSettings();
  Step();
  EXPECT_TRUE(Shown(&PopUpsHandler::_settingsPopUp));
  EXPECT_TRUE(Shown(&PopUpsHandler::_pauseMenuPopUp));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_GT(Reg()->_settingsPopUp->transform().GetSiblingIndex(), Reg()->_pauseMenuPopUp->transform().GetSiblingIndex());
  Panel()->OnClickClosePanel();
  Step();
  EXPECT_FALSE(Shown(&PopUpsHandler::_settingsPopUp));
  EXPECT_TRUE(Shown(&PopUpsHandler::_pauseMenuPopUp));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

}  // namespace

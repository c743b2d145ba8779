#include <string>

#include "engine/audio/AudioDevice.h"
#include "game/menus/MenuManager.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"
#include "game/sound/SoundManager.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;

namespace {
using State = engine::SoundBank::ClipState;
}  // namespace

// The level's bed of sound is made while the level is set up, through the real app's sound
// device, and is the only bed kept; it is heard from the frame the player starts.
TEST_F(Flow, TheLevelsAmbienceIsMadeAheadAndHeardFromTheFirstFrameOfPlay) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  Step();
  engine::AudioDevice* audio = H().app().audio();
  ASSERT_NE(audio, nullptr);
  engine::SoundBank& bank = audio->bank();
  const std::string ambience = GM()->geAudioClip();
  ASSERT_FALSE(ambience.empty());
  EXPECT_NE(bank.StateOf(ambience), State::NotKept) << ambience << " was not asked for while the level was set up";
  bank.Get(ambience);  // the menu's time before play passes
  for (const char* bed : {"crowd", "park", "wind", "rain", "night", "stadium"}) {
    if (bed != ambience) {
      EXPECT_EQ(bank.StateOf(bed), State::NotKept) << bed;
    }
  }

  ASSERT_TRUE(game::MenuManager::Instance);
  game::MenuManager::Instance->OnClickPlayBall();
  Step();
  game::SoundManager* sounds = game::SoundManager::Instance.get();
  ASSERT_TRUE(sounds && sounds->_loopSource);
  EXPECT_EQ(sounds->_loopSource->clip.name, ambience);
  EXPECT_TRUE(audio->mixer().Publishes(sounds->_loopSource->audioId()));
}

// The menus are not silent: the menu tune is heard under the first main menu of a run, on the
// first launch and on later ones, from soon after the menu shows until play starts.
TEST_F(Flow, TheMenuTunePlaysUnderTheFirstMainMenu) {
  for (int launch = 1; launch <= 2; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    testing_support::HarnessOptions o;
    o.mainMenu = true;
    o.start = false;
    Start(o);
    if (launch > 1) game::GenericVariables::setCharacterReturn(1);
    H().app().Start();
    ASSERT_TRUE(UntilGameplay());
    engine::AudioDevice* audio = H().app().audio();
    ASSERT_NE(audio, nullptr);
    game::SoundManager* sounds = game::SoundManager::Instance.get();
    ASSERT_TRUE(sounds && sounds->_musicSource);
    audio->bank().Get(sounds->menuBG.name);  // made on the sound worker at start, in real time
    int heard = 0, frames = 0;
    for (int i = 0; i < 20 * 60; ++i) {
      Step();
      if (i < 2) continue;
      ++frames;
      heard += sounds->_musicSource->clip.name == sounds->menuBG.name && audio->mixer().Publishes(sounds->_musicSource->audioId());
    }
    EXPECT_TRUE(game::PopUpsHandler::Instance->_mainMenuPopUp->activeInHierarchy());
    EXPECT_EQ(heard, frames);
    h.reset();
  }
}

#include <string>

#include "engine/audio/AudioDevice.h"
#include "game/menus/MenuManager.h"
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

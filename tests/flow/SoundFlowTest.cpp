#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/render/Camera.h"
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

// The crowd answers the level's outcome on its own channel, so the effect playing is not cut.
TEST_F(Flow, TheCrowdCheersAGoalAndGroansAFailureOverTheEffects) {
  struct Case {
    bool goal;
    const char* clip;
  };
  for (const Case& c : {Case{true, "crowd_cheer"}, Case{false, "crowd_groan"}}) {
    SCOPED_TRACE(c.clip);
    h.reset();
    testing_support::HarnessOptions o;
    o.autoplay = c.goal;  // the bot scores; a failure is the level controller's own
    Start(o);
    ASSERT_TRUE(UntilGameplay());
    StepSeconds(0.5);
    game::SoundManager* sounds = game::SoundManager::Instance.get();
    ASSERT_TRUE(sounds && sounds->_crowdSource && sounds->_effectSource);
    if (!c.goal) GM()->LevelFailed();
    for (int i = 0; i < 20 * 60 && !(GM()->_levelPassedCheck || GM()->_levelFailCheck); ++i) Step();
    Step();
    EXPECT_EQ(sounds->_crowdSource->clip.name, c.clip);
    EXPECT_TRUE(sounds->_crowdSource->isPlaying());
    // Heard once the start-up worker has made it (it is made with the other effects, in real time).
    engine::Mixer& mixer = H().app().audio()->mixer();
    for (int i = 0; i < 500 && !mixer.Publishes(sounds->_crowdSource->audioId()); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      H().StepFrames(1);
    }
    EXPECT_TRUE(mixer.Publishes(sounds->_crowdSource->audioId()));
  }
}

// A kick sounds where the ball is and as hard as it was struck; a panel's click stays centred.
TEST_F(Flow, AKickIsPannedToTheBallAndAsLoudAsItIsStrong) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.5);
  game::SoundManager* sounds = game::SoundManager::Instance.get();
  engine::Camera* cam = engine::Camera::main();
  ASSERT_TRUE(sounds && cam);
  const engine::Vec3 ahead = cam->transform().position() + cam->transform().forward() * 10.0f;
  const engine::Vec3 right = cam->transform().right() * 8.0f;
  struct Case {
    engine::Vec3 at;
    float gain;
    float panAtLeast, panAtMost;
  };
  for (const Case& c : {Case{ahead, 1.0f, -0.05f, 0.05f}, Case{ahead + right, 0.5f, 0.5f, 0.8f},
                        Case{ahead - right, 0.2f, -0.8f, -0.5f}, Case{ahead + right * 100.0f, 2.0f, 0.8f, 0.8f}}) {
    sounds->PlayEffectAt(sounds->shootSound, c.at, c.gain);
    EXPECT_GE(sounds->_effectSource->pan, c.panAtLeast);
    EXPECT_LE(sounds->_effectSource->pan, c.panAtMost);
    EXPECT_FLOAT_EQ(sounds->_effectSource->gain, std::min(c.gain, 1.0f));
  }
  sounds->PlayEffect(sounds->clickSound);
  EXPECT_EQ(sounds->_effectSource->pan, 0.0f);
  EXPECT_EQ(sounds->_effectSource->gain, 1.0f);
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

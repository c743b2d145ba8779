/*
 * Drives a SoundManager with three real audio channels and reads back their clips, volumes and
 * playing state. Effects, looping ambience and menu music each have their own channel. The saved
 * sound and music switches have to be set before the manager is built, because they are turned
 * into channel volumes when it wakes. Vibration has no channel and is checked through the device's
 * call counter.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "game/player/GenericVariables.h"
#include "game/sound/SoundManager.h"
#include "tests/support/StoreFixture.h"

using game::GenericVariables;
using game::SoundManager;

namespace {
class Sound : public testing_support::StoreFixture {
 protected:
  // Returns a manager that is already awake. The number beside each clip name is its length in
  // seconds, which decides how long a test must step before a channel is free.
  SoundManager* Build() {
    engine::GameObject* root = engine::GameObject::Create("SoundManager");
    root->SetActive(false);  // wire the channels before it wakes, as the scene builder does
    auto channel = [&](bool loop) {
      auto* s = engine::GameObject::Create("c", &root->transform())->AddComponent<engine::AudioSource>();
      s->loop = loop;
      return s;
    };
    auto* sm = root->AddComponent<SoundManager>();
    sm->_effectSource = channel(false);
    sm->_loopSource = channel(true);
    sm->_musicSource = channel(true);
    sm->clickSound = {"click", 0.08f};
    sm->shootSound = {"kick", 0.25f};
    sm->menuBG = {"menu_music", 16};
    root->SetActive(true);
    return sm;
  }
};
}  // namespace

// There is a single effect channel, so the second call replaces the clip while the first is still
// playing.
TEST_F(Sound, TheLaterOfTwoEffectsIsTheOneHeard) {
  SoundManager* sm = Build();
  sm->PlayEffect(sm->clickSound);
  sm->PlayEffect(sm->shootSound);
  EXPECT_EQ(sm->_effectSource->clip.name, "kick");
  EXPECT_TRUE(sm->_effectSource->isPlaying());
}

// Unlike PlayEffect, this leaves a busy channel alone. The step of 0.2 s outlasts the 0.08 s
// click, and the repeated call then finds the channel free.
TEST_F(Sound, PlayEffectCompleteWaitsForTheChannel) {
  SoundManager* sm = Build();
  sm->PlayEffect(sm->clickSound);
  sm->PlayEffectComplete(sm->shootSound);
  EXPECT_EQ(sm->_effectSource->clip.name, "click");
  engine.StepSeconds(0.2, 0.02);  // the click is over
  sm->PlayEffectComplete(sm->shootSound);
  EXPECT_EQ(sm->_effectSource->clip.name, "kick");
}

// The sound switch governs both the effect and the loop volume, the music switch only the music
// volume.
struct SwitchCase {
  const char* name;
  int sound, music;
  float effectVolume, loopVolume, musicVolume;
};

class Switches : public Sound, public ::testing::WithParamInterface<SwitchCase> {};

// Only 0 and 1 are acted on. Values such as 2 or 7 leave the channels at the volume they already
// had.
TEST_P(Switches, AreChannelVolumesAtStart) {
  const SwitchCase& c = GetParam();
  GenericVariables::setSoundStatus(c.sound);
  GenericVariables::setMusicStatus(c.music);
  SoundManager* sm = Build();
  EXPECT_FLOAT_EQ(sm->_effectSource->volume, c.effectVolume);
  EXPECT_FLOAT_EQ(sm->_loopSource->volume, c.loopVolume);
  EXPECT_FLOAT_EQ(sm->_musicSource->volume, c.musicVolume);
}

INSTANTIATE_TEST_SUITE_P(Sound, Switches,
                         ::testing::Values(SwitchCase{"all_on", 1, 1, 1, 1, 1}, SwitchCase{"sound_off", 0, 1, 0, 0, 1},
                                           SwitchCase{"music_off", 1, 0, 1, 1, 0},
                                           SwitchCase{"unknown_values_leave_volumes", 2, 7, 1, 1, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

// Starting the menu music silences the loop channel. After StopMenuMusic the test starts the
// ambience again itself.
TEST_F(Sound, MenuMusicStopsTheAmbienceAndBack) {
  SoundManager* sm = Build();
  sm->PlayEffectLoop({"crowd", 12});
  sm->PlayMenuMusic();
  EXPECT_FALSE(sm->_loopSource->isPlaying());
  EXPECT_TRUE(sm->_musicSource->isPlaying());
  sm->StopMenuMusic();
  sm->PlayEffectLoop({"crowd", 12});
  EXPECT_FALSE(sm->_musicSource->isPlaying());
  EXPECT_TRUE(sm->_loopSource->isPlaying());
}

// The counter is static and may already hold calls from other tests, so the difference is
// compared. Of the four values only 1 adds to it.
TEST_F(Sound, VibratesOnlyWhenTheSwitchIsExactlyOn) {
  const int before = engine::Device::VibrateCount();
  for (int v : {1, 0, 2, -1}) {
    GenericVariables::setVibrationStatus(v);
    SoundManager::Vibrate();
  }
  EXPECT_EQ(engine::Device::VibrateCount(), before + 1);
}

// The copy is held in a Ref because it is destroyed during the test: the Ref then reads as false,
// where a plain pointer would dangle.
TEST_F(Sound, ASecondSoundManagerRemovesItself) {
  SoundManager* first = Build();
  engine::Ref<engine::GameObject> second(engine::GameObject::Create("copy"));
  second->AddComponent<SoundManager>();
  // The removal is complete only after a frame has run.
  engine.Step(0.02);
  EXPECT_FALSE(second);
  EXPECT_EQ(SoundManager::Instance.get(), first);
}

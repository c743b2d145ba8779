#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class DriverEnv {
 public:
  explicit DriverEnv(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~DriverEnv() {
    if (old_) setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> old_;
};

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  static SoundBank Bank() {
    SoundBank bank;
    bank.Generate({{"click", 0.08f}, {"crowd", 1.0f}});
    return bank;
  }
  AudioSource* Source(const char* name, const char* clip, bool loop = false) {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->clip = {clip, 0.08f};
    s->loop = loop;
    return s;
  }
  ManualClock clock;
  Engine engine{&clock};
  Log::Capture log;
};

TEST_F(AudioDeviceTest, DummyDriverOpensPausesAndCloses) {
  DriverEnv env("dummy");
  auto audio = AudioDevice::Open(engine, Bank());
  ASSERT_TRUE(audio->isOpen());
  EXPECT_EQ(audio->driver(), "dummy");
  EXPECT_TRUE(log.ContainsPart("audio: dummy output"));
  audio->SetPaused(true);
  EXPECT_TRUE(audio->paused());
  audio->SetPaused(false);
  audio->SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(audio->masterVolume(), 0.5f);
  Source("Effects", "click")->Play();
  engine.StepFrames(3, 0.016);
  EXPECT_EQ(audio->mixer().publishedChannels(), 1u);

  // Closed before the engine: its frame hook goes with it.
  audio.reset();
  engine.StepFrames(2, 0.016);
  for (const auto& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(AudioDeviceTest, NoDeviceIsOneLineAndTheMixStillFollowsTheGame) {
  DriverEnv env("no_such_driver");
  auto audio = AudioDevice::Open(engine, Bank());
  EXPECT_FALSE(audio->isOpen());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.ContainsPart("audio: no sound device"));
  audio->SetPaused(true);
  audio->SetPaused(false);

  // Nothing else breaks: sources still reach the mixer, which renders the bank's samples.
  AudioSource* effect = Source("Effects", "click");
  effect->Play();
  engine.Step(0.016);
  std::vector<float> out(512);
  audio->mixer().Render(out.data(), 512);
  const auto& click = audio->bank().Get("click");
  for (int i = 0; i < 512; ++i) ASSERT_EQ(out[i], SampleToFloat(click[i])) << i;
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AudioDeviceTest, OnlyStartedSourcesThatTakePartArePublished) {
  DriverEnv env("no_such_driver");
  auto audio = AudioDevice::Open(engine, Bank());
  Source("Playing", "crowd", true)->Play();
  Source("NeverStarted", "crowd", true);
  AudioSource* stopped = Source("Stopped", "crowd", true);
  stopped->Play();
  stopped->Stop();
  AudioSource* disabled = Source("Disabled", "crowd", true);
  disabled->Play();
  disabled->SetEnabled(false);
  AudioSource* hidden = Source("Hidden", "crowd", true);
  hidden->Play();
  hidden->gameObject().SetActive(false);
  AudioSource* noClip = Source("NoClip", "", true);
  noClip->Play();
  AudioSource* doomed = Source("Doomed", "crowd", true);
  doomed->Play();
  engine.Step(0.016);
  EXPECT_EQ(audio->mixer().publishedChannels(), 2u);

  GameObject::Destroy(&doomed->gameObject());
  engine.Step(0.016);
  EXPECT_EQ(audio->mixer().publishedChannels(), 1u);
}

TEST_F(AudioDeviceTest, UnknownClipOnASourceIsReportedOnceNotEveryFrame) {
  DriverEnv env("no_such_driver");
  auto audio = AudioDevice::Open(engine, Bank());
  log.Clear();
  Source("Effects", "not_in_bank", true)->Play();
  engine.StepFrames(10, 0.016);
  EXPECT_EQ(log.Count("sound bank: unknown clip 'not_in_bank'; playing silence"), 1u);
  EXPECT_EQ(log.lines().size(), 1u);
}

// A level cues its bed while it is set up: the bank starts making it on that frame, so it plays
// from the frame it is started. One started without a cue joins as soon as it is made. The bed
// before is let go, plays on while its source still plays it, and is freed once that stops.
TEST_F(AudioDeviceTest, ACuedBedIsReadyWhenItStartsAndTheOneBeforeIsFreedOnceItStops) {
  using State = SoundBank::ClipState;
  DriverEnv env("no_such_driver");
  SoundBank bank;
  bank.GenerateInBackground({{"click", 0.08f}, {"crowd", 1.0f, 22050, true}, {"wind", 1.0f, 22050, true}});
  auto audio = AudioDevice::Open(engine, std::move(bank));
  SoundBank& kept = audio->bank();
  kept.Get("click");
  const std::size_t effects = kept.residentBytes();

  AudioSource* ambience = Source("Ambience", "crowd", true);
  ambience->Cue({"crowd", 1.0f});
  EXPECT_EQ(kept.StateOf("crowd"), State::NotKept);
  engine.Step(0.016);
  EXPECT_NE(kept.StateOf("crowd"), State::NotKept) << "asked for on the cue's frame";
  const std::size_t crowdBytes = kept.Get("crowd").bytes();  // the level's set-up time passes
  ambience->Play();
  engine.Step(0.016);
  EXPECT_TRUE(audio->mixer().Publishes(ambience->audioId())) << "heard from its first frame";

  // The next level's bed, cued while the crowd plays: the crowd plays on.
  AudioSource* next = Source("NextAmbience", "wind", true);
  next->Cue({"wind", 1.0f});
  engine.Step(0.016);
  const std::size_t windBytes = kept.Get("wind").bytes();
  engine.Step(0.016);
  EXPECT_EQ(kept.StateOf("crowd"), State::NotKept);
  EXPECT_TRUE(audio->mixer().Publishes(ambience->audioId()));
  EXPECT_EQ(kept.residentBytes(), effects + crowdBytes + windBytes);
  ambience->Stop();
  engine.Step(0.016);
  EXPECT_EQ(kept.residentBytes(), effects + windBytes) << "nothing holds the crowd now";

  // Started with no cue: silent until made, then in the mix.
  ambience->Play();
  engine.Step(0.016);
  EXPECT_FALSE(audio->mixer().Publishes(ambience->audioId()));
  kept.Get("crowd");
  engine.Step(0.016);
  EXPECT_TRUE(audio->mixer().Publishes(ambience->audioId()));
}

}  // namespace

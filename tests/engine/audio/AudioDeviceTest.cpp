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

}  // namespace

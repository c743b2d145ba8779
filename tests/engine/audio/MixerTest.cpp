#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"

using namespace engine;

namespace {

constexpr int kSr = Mixer::kSampleRate;
enum : std::uint64_t { kEffect = 1, kAmbience = 2, kMusic = 3 };

// Short versions of the real clips keep the renders small.
class MixerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bank_.Generate({{"click", 0.08f}, {"kick", 0.25f}, {"crowd", 1.0f}, {"menu_music", 2.0f}});
  }
  static Mixer::Channel Ch(std::uint64_t id, const char* clip, int playCount, bool loop = false, float volume = 1.0f,
                           bool mute = false) {
    return {id, bank_.Share(clip), volume, mute, loop, playCount};
  }
  // A clip's samples as the mixer hears them.
  static std::vector<float> S(const char* clip) {
    const SoundBank::Samples& s = bank_.Get(clip);
    std::vector<float> out(s.size());
    std::transform(s.begin(), s.end(), out.begin(), SampleToFloat);
    return out;
  }
  // Renders in device-sized blocks so positions cross block edges as they do for real.
  static std::vector<float> Render(Mixer& m, int frames, int block = 512) {
    std::vector<float> out(frames);
    for (int at = 0; at < frames; at += block) m.Render(out.data() + at, std::min(block, frames - at));
    return out;
  }
  std::vector<float> Render(int frames) { return Render(mixer, frames); }
  static inline SoundBank bank_;
  Mixer mixer;
};

float Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / (to - from)));
}

TEST_F(MixerTest, StartingAnEffectReplacesTheOnePlayingOnThatSource) {
  struct Case {
    const char* first;
    const char* second;
  };
  for (Case c : {Case{"click", "kick"}, Case{"kick", "kick"}}) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    Mixer mixer;
    mixer.Publish({Ch(kEffect, c.first, 1)});
    Render(mixer, 1000);
    mixer.Publish({Ch(kEffect, c.second, 2)});
    const auto& s = S(c.second);
    auto out = Render(mixer, static_cast<int>(s.size()) + 2000);
    // The old effect only fades out briefly; after that exactly the new one from its start.
    for (std::size_t i = Mixer::kFadeFrames; i < s.size(); ++i) ASSERT_EQ(out[i], s[i]) << i;
    for (std::size_t i = s.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
  }
}

TEST_F(MixerTest, PublishingTheSameStateAgainDoesNotRestart) {
  mixer.Publish({Ch(kMusic, "menu_music", 1, true)});
  Render(1000);
  mixer.Publish({Ch(kMusic, "menu_music", 1, true)});
  auto out = Render(1000);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(out[i], S("menu_music")[1000 + i]) << i;
}

TEST_F(MixerTest, SilencedChannelLeavesTheOtherHeard) {
  struct Case {
    float volume;
    bool mute;
  };
  for (Case c : {Case{0.0f, false}, Case{1.0f, true}}) {
    SCOPED_TRACE(c.mute ? "muted" : "volume 0");
    Mixer mixer;
    mixer.Publish({Ch(kEffect, "kick", 1, false, c.volume, c.mute), Ch(kMusic, "menu_music", 1, true)});
    auto out = Render(mixer, 4000);
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(out[i], S("menu_music")[i]) << i;
  }
}

TEST_F(MixerTest, VolumeScalesAndAChangeGlidesOverOneBlock) {
  const auto& m = S("menu_music");
  mixer.Publish({Ch(kMusic, "menu_music", 1, true, 0.5f)});
  auto half = Render(512);
  for (int i = 0; i < 512; ++i) ASSERT_FLOAT_EQ(half[i], 0.5f * m[i]);

  // Switch turned off mid-tune: no hard step, silent from the next block on.
  mixer.Publish({Ch(kMusic, "menu_music", 1, true, 0.0f)});
  auto out = Render(1024);
  EXPECT_LT(std::abs(out[0] - half[511]), 0.05f);
  EXPECT_EQ(out[511], 0.0f);
  for (int i = 512; i < 1024; ++i) ASSERT_EQ(out[i], 0.0f) << i;
}

TEST_F(MixerTest, LoopingClipRunsOnPastItsLengthAndAOneShotStops) {
  const auto& crowd = S("crowd");
  const int n = static_cast<int>(crowd.size());
  struct Case {
    bool loop;
  };
  for (Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.loop ? "loop" : "one-shot");
    Mixer mixer;
    mixer.Publish({Ch(kAmbience, "crowd", 1, c.loop)});
    auto out = Render(mixer, 2 * n + kSr / 2);
    if (c.loop) {
      for (int i = 0; i < static_cast<int>(out.size()); ++i) ASSERT_EQ(out[i], crowd[i % n]) << i;
      EXPECT_GT(Rms(out, 2 * n, out.size()), 0.02f);
    } else {
      for (int i = n; i < static_cast<int>(out.size()); ++i) ASSERT_EQ(out[i], 0.0f) << i;
    }
  }
}

TEST_F(MixerTest, MusicAndAmbienceMixTogether) {
  const auto &music = S("menu_music"), &crowd = S("crowd");
  // At these volumes the sum stays under the limiter, so the mix is exactly the sum.
  mixer.Publish({Ch(kAmbience, "crowd", 1, true, 0.6f), Ch(kMusic, "menu_music", 1, true, 0.6f)});
  auto out = Render(8000);
  for (int i = 0; i < 8000; ++i) ASSERT_FLOAT_EQ(out[i], 0.6f * music[i] + 0.6f * crowd[i]) << i;
  EXPECT_EQ(mixer.limitedFrames(), 0);

  // Stopping the ambience fades it out and leaves the music exactly as it was.
  mixer.Publish({Ch(kMusic, "menu_music", 1, true, 0.6f)});
  out = Render(4000);
  for (int i = Mixer::kFadeFrames; i < 4000; ++i) ASSERT_FLOAT_EQ(out[i], 0.6f * music[8000 + i]) << i;
}

TEST_F(MixerTest, PauseIsSilentAndHoldsThePlace) {
  mixer.Publish({Ch(kMusic, "menu_music", 1, true)});
  Render(1000);
  mixer.SetPaused(true);
  auto paused = Render(3000);
  EXPECT_TRUE(std::all_of(paused.begin(), paused.end(), [](float x) { return x == 0.0f; }));
  mixer.SetPaused(false);
  auto out = Render(1000);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(out[i], S("menu_music")[1000 + i]) << i;
}

TEST_F(MixerTest, MasterVolumeScalesEverythingAndIsClamped) {
  const auto& m = S("menu_music");
  mixer.SetMasterVolume(0.25f);
  mixer.Publish({Ch(kMusic, "menu_music", 1, true)});
  Render(512);  // the glide from full volume
  auto out = Render(512);
  for (int i = 0; i < 512; ++i) ASSERT_FLOAT_EQ(out[i], 0.25f * m[512 + i]);
  mixer.SetMasterVolume(7.0f);
  EXPECT_EQ(mixer.masterVolume(), 1.0f);
  mixer.SetMasterVolume(NAN);
  EXPECT_EQ(mixer.masterVolume(), 0.0f);
}

TEST_F(MixerTest, StereoOutputCarriesTheSameMixOnBothSides) {
  mixer.Publish({Ch(kMusic, "menu_music", 1, true)});
  std::vector<float> out(2 * 600);
  mixer.Render(out.data(), 600, 2);
  for (int i = 0; i < 600; ++i) {
    ASSERT_EQ(out[2 * i], S("menu_music")[i]);
    ASSERT_EQ(out[2 * i + 1], out[2 * i]);
  }
}

// Each channel sits at its pan; the centre keeps full level on both sides, so a centred mix is
// what it always was, and a single output channel hears the average of the two sides.
TEST_F(MixerTest, EachChannelIsHeardAtItsPan) {
  struct Case {
    float pan, left, right;
  };
  const auto& kick = S("kick");
  for (const Case& c : {Case{-1, 1, 0}, Case{-0.5f, 1, 0.5f}, Case{0, 1, 1}, Case{0.5f, 0.5f, 1}, Case{1, 0, 1},
                        Case{7, 0, 1}, Case{NAN, 1, 1}}) {
    SCOPED_TRACE(c.pan);
    for (int outputs : {1, 2}) {
      Mixer m;
      Mixer::Channel ch = Ch(kEffect, "kick", 1);
      ch.pan = c.pan;
      m.Publish({ch});
      std::vector<float> out(static_cast<std::size_t>(outputs) * 800);
      m.Render(out.data(), 800, outputs);
      for (int i = 0; i < 800; ++i) {
        if (outputs == 2) {
          ASSERT_FLOAT_EQ(out[2 * i], c.left * kick[i]) << i;
          ASSERT_FLOAT_EQ(out[2 * i + 1], c.right * kick[i]) << i;
        } else {
          ASSERT_FLOAT_EQ(out[i], 0.5f * (c.left + c.right) * kick[i]) << i;
        }
      }
    }
  }
}

// The loudest moment of the game, a goal: the stadium bed, the crowd's cheer, the coins and the
// kick all at full volume at once (and twice over, as two sources might). The limiter holds the
// peak under full scale, and once the moment has passed a quiet sound comes through untouched.
TEST(MixerLimiterTest, TheLoudestMomentStaysUnderFullScaleAndTheMixComesBackAfter) {
  SoundBank bank;
  bank.Generate({{"stadium", 2.0f}, {"crowd_cheer", 2.5f}, {"coin", 0.3f}, {"kick", 0.25f}, {"click", 0.08f}});
  Mixer m;
  std::vector<Mixer::Channel> loud;
  std::uint64_t id = 10;
  for (int copy = 0; copy < 2; ++copy)
    for (const char* clip : {"stadium", "crowd_cheer", "coin", "kick"})
      loud.push_back({id++, bank.Share(clip), 1.0f, false, std::string(clip) == "stadium", 1, copy ? 0.4f : -0.4f});
  m.Publish(loud);
  std::vector<float> out(2 * 4096);
  float before = 0;
  for (int block = 0; block < 20; ++block) {
    m.Render(out.data(), 4096, 2);
    for (float x : out) before = std::max(before, std::fabs(x));
  }
  EXPECT_GT(m.limitedFrames(), 0);  // it had to work
  EXPECT_LT(before, 1.0f);
  EXPECT_LE(m.peakOut(), Mixer::kLimit + 1e-6f);
  // Silence, then a lone click: past the release the limiter has let go.
  m.Publish({});
  for (int block = 0; block < 6; ++block) m.Render(out.data(), 4096, 2);
  m.Publish({{99, bank.Share("click"), 1.0f, false, false, 1, 0}});
  std::vector<float> click(2 * 1000);
  m.Render(click.data(), 1000, 2);
  const SoundBank::Samples& c = bank.Get("click");
  for (int i = 0; i < 1000; ++i) ASSERT_FLOAT_EQ(click[2 * i], SampleToFloat(c[static_cast<std::size_t>(i)])) << i;
}

TEST_F(MixerTest, NothingPublishedOrNoSamplesIsSilence) {
  auto out = Render(600);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));
  mixer.Publish({Mixer::Channel{kEffect, nullptr, 1.0f, false, false, 1}});
  out = Render(600);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));
}

// A clip kept below the output rate is played at its own speed: on the output's frames that fall
// on its samples it gives those samples exactly, between them the straight line from one to the
// next, and round a loop's seam the line from the last sample to the first, never a jump to 0.
TEST(MixerRateTest, ASlowClipIsReadAtItsRateAndBetweenItsSamples) {
  std::vector<AudioSample> ramp;
  for (int i = 0; i < 400; ++i) ramp.push_back(static_cast<AudioSample>(((i * 97) % 200 - 100) * 300));
  struct Case {
    int rate;
    bool loop;
  };
  for (Case c : {Case{22050, true}, Case{22050, false}, Case{16000, true}, Case{11025, true}}) {
    SCOPED_TRACE(std::to_string(c.rate) + (c.loop ? " loop" : " one-shot"));
    auto clip = std::make_shared<AudioSamples>(ramp.size(), c.rate);
    clip->data = ramp;
    const double perFrame = static_cast<double>(c.rate) / kSr;  // clip samples per output frame
    const int loopFrames = static_cast<int>(std::ceil(ramp.size() / perFrame));
    Mixer mixer;
    mixer.Publish({{kAmbience, clip, 1.0f, false, c.loop, 1}});
    std::vector<float> out(3 * loopFrames);
    for (std::size_t at = 0; at < out.size(); at += 300)
      mixer.Render(out.data() + at, static_cast<int>(std::min<std::size_t>(300, out.size() - at)));
    for (int f = 0; f < static_cast<int>(out.size()); ++f) {
      const double pos = f * perFrame;
      const std::size_t loops = static_cast<std::size_t>(pos / ramp.size());
      const double inLoop = pos - static_cast<double>(loops * ramp.size());
      const std::size_t i = static_cast<std::size_t>(inLoop);
      const float a = SampleToFloat(ramp[i]);
      const float b = i + 1 < ramp.size() ? SampleToFloat(ramp[i + 1]) : c.loop ? SampleToFloat(ramp[0]) : 0.0f;
      const float want = !c.loop && loops > 0 ? 0.0f : a + (b - a) * static_cast<float>(inLoop - i);
      ASSERT_NEAR(out[f], want, 2e-4f) << "frame " << f;
    }
  }
}

// A slow clip loops every clip length of output time, however the rates divide: after many loops
// it is still on the frame it should be, its fraction of a frame carried over each time round
// (dropping it would drift by up to a frame a loop).
TEST(MixerRateTest, ASlowLoopKeepsItsLengthOverManyLoops) {
  for (int rate : {22050, 16000, 8000}) {
    SCOPED_TRACE(rate);
    auto clip = std::make_shared<AudioSamples>(997, rate);
    clip->data[0] = 30000;  // one tick a loop
    Mixer mixer;
    mixer.Publish({{kAmbience, clip, 1.0f, false, true, 1}});
    const int loops = 200;
    const double loopFrames = 997.0 * kSr / rate;
    const int frames = static_cast<int>(loops * loopFrames) + 10;
    std::vector<float> out(frames);
    for (int at = 0; at < frames; at += 1024) mixer.Render(out.data() + at, std::min(1024, frames - at));
    for (int k : {1, loops / 2, loops - 1}) {
      const double want = k * loopFrames;
      const int from = static_cast<int>(want) - 4;
      const int loudest = static_cast<int>(std::max_element(out.begin() + from, out.begin() + from + 9) - out.begin());
      EXPECT_LE(std::abs(loudest - want), 1.0) << "loop " << k;
    }
  }
}

}  // namespace

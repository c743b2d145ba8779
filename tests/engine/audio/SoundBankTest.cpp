#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/core/ProjectTree.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr float kSr = SoundBank::kSampleRate;

std::vector<AudioClip> ContentClips() {
  std::ifstream in(engine::ProjectTree::Path("content/sounds.json"));
  std::stringstream text;
  text << in.rdbuf();
  auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  std::vector<AudioClip> clips;
  if (doc.is_discarded()) return clips;
  for (const auto& c : doc["clips"])
    clips.push_back({c["name"].get<std::string>(), c["length_s"].get<float>(), c.value("rate_hz", kAudioOutputRate),
                     c.value("on_demand", false)});
  return clips;
}

// A clip's samples as -1..1.
std::vector<float> Floats(const SoundBank::Samples& s) {
  std::vector<float> out(s.size());
  std::transform(s.begin(), s.end(), out.begin(), SampleToFloat);
  return out;
}

float Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? static_cast<float>(std::sqrt(sum / (to - from))) : 0.0f;
}

struct Steps {
  float max = 0, rms = 0;
};
// How far the clip moves from one sample to the next inside it.
Steps StepsOf(const std::vector<float>& s) {
  Steps st;
  double sum = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    float d = std::abs(s[i] - s[i - 1]);
    st.max = std::max(st.max, d);
    sum += double(d) * d;
  }
  st.rms = static_cast<float>(std::sqrt(sum / s.size()));
  return st;
}

// Zero crossings per second over the 5 ms blocks that are actually sounding: a rough pitch.
float Brightness(const std::vector<float>& s, float rate = kSr) {
  const std::size_t block = static_cast<std::size_t>(rate / 200);
  float loudest = 0;
  for (std::size_t at = 0; at + block <= s.size(); at += block) loudest = std::max(loudest, Rms(s, at, at + block));
  std::size_t loud = 0, crossings = 0;
  for (std::size_t at = 0; at + block <= s.size(); at += block) {
    if (Rms(s, at, at + block) < 0.1f * loudest) continue;
    loud += block;
    for (std::size_t i = std::max<std::size_t>(at, 1); i < at + block; ++i)
      if ((s[i] >= 0) != (s[i - 1] >= 0)) ++crossings;
  }
  return loud ? crossings / 2.0f / (loud / rate) : 0.0f;
}

// The whole game bank is made once for the program; it is the slow part.
class SoundBankTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Log::SetEcho(false);
    clips_ = ContentClips();
    Log::Capture capture;
    bank_.Generate(clips_);
    errors_ = capture.lines().size();
  }
  static inline std::vector<AudioClip> clips_;
  static inline SoundBank bank_;
  static inline std::size_t errors_ = 0;
};

TEST_F(SoundBankTest, ContentAndRecipesNameTheSameClips) {
  std::set<std::string> content, recipes;
  for (const AudioClip& c : clips_) content.insert(c.name);
  for (const std::string& n : SoundSynth::Names()) recipes.insert(n);
  EXPECT_EQ(content, recipes);
  EXPECT_EQ(errors_, 0u);
}

TEST_F(SoundBankTest, EveryContentClipHasItsLengthIsHeardAndStartsAndEndsAtRest) {
  ASSERT_FALSE(clips_.empty());
  for (const AudioClip& c : clips_) {
    SCOPED_TRACE(c.name);
    const std::vector<float> s = Floats(bank_.Get(c.name));
    EXPECT_EQ(bank_.Get(c.name).rate, c.sampleRate);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(std::lround(c.length * c.sampleRate)));
    EXPECT_GT(Rms(s), 0.03f);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x) && std::abs(x) <= 1.0f; }));
    if (!SoundSynth::Loops(c.name)) {
      // A one-shot cut off or started mid-wave would click.
      EXPECT_LT(std::abs(s.front()), 1e-3f);
      EXPECT_LT(std::abs(s.back()), 1e-3f);
    }
  }
}

TEST_F(SoundBankTest, EachClipSitsInItsOwnRegister) {
  struct Case {
    const char* name;
    float minHz, maxHz;
  };
  const Case cases[] = {
      {"kick", 40, 250},      {"fielder_kick", 40, 250}, {"whistle", 2000, 4500}, {"coin", 800, 2000},
      {"click", 1500, 6000},  {"confetti", 1500, 8000},  {"grunt1", 150, 1200},   {"crowd", 300, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SoundBank::Samples& samples = bank_.Get(c.name);
    float hz = Brightness(Floats(samples), static_cast<float>(samples.rate));
    EXPECT_GE(hz, c.minHz);
    EXPECT_LE(hz, c.maxHz);
  }
}

TEST_F(SoundBankTest, SimilarSoundsAreStillDistinct) {
  const std::pair<const char*, const char*> pairs[] = {
      {"grunt1", "grunt2"}, {"grunt1", "grunt3"}, {"grunt2", "grunt3"}, {"kick", "fielder_kick"}, {"reward", "unlock"}};
  for (auto [a, b] : pairs) {
    SCOPED_TRACE(std::string(a) + " vs " + b);
    const std::vector<float> x = Floats(bank_.Get(a)), y = Floats(bank_.Get(b));
    std::size_t n = std::min(x.size(), y.size());
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = 0; i < n; ++i) xy += double(x[i]) * y[i], xx += double(x[i]) * x[i], yy += double(y[i]) * y[i];
    EXPECT_LT(std::abs(xy) / std::sqrt(xx * yy), 0.8);
  }
}

TEST(SoundBankLoopTest, LoopsJoinWithoutAJumpOrADip) {
  // Whatever length and rate content gives a loop, its end must run straight into its start.
  struct Case {
    AudioClip clip;
    bool endsHeard;  // not a bed whose gusts may lull at the seam as anywhere else
    bool steady;     // a bed of sound, not a tune or a bed with beats or chirps meant to stand out
  };
  std::vector<Case> cases = {{{"crowd", 12.0f}, true, true},          {{"menu_music", 16.0f}, true, false},
                             {{"crowd", 5.0f}, true, true},           {{"menu_music", 8.0f}, true, false},
                             {{"crowd", 5.0f, 22050}, true, true},    {{"wind", 3.0f, 16000}, false, false},
                             {{"rain", 3.0f, 22050}, true, false},    {{"stadium", 5.5f, 11025}, true, false}};
  for (const AudioClip& c : ContentClips())
    if (SoundSynth::Loops(c.name)) cases.push_back({c, c.name != "wind", c.name == "crowd"});
  for (const auto& [c, endsHeard, steady] : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.length) + " s at " + std::to_string(c.sampleRate));
    SoundBank bank;
    bank.Add(c);
    const std::vector<float> s = Floats(bank.Get(c.name));
    const float rate = static_cast<float>(c.sampleRate);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(c.length * rate)));
    // The step across the seam is an ordinary step of the clip.
    const float seam = std::abs(s.back() - s.front());
    const Steps steps = StepsOf(s);
    EXPECT_LE(seam, steps.max);
    EXPECT_LE(seam, 4.0f * steps.rms);
    // Nor does the loudness jump there, or fade at either end (the loop would pulse each time round).
    const std::size_t half = static_cast<std::size_t>(rate / 2), edge = static_cast<std::size_t>(rate / 20);
    if (endsHeard) {
      EXPECT_GT(Rms(s, 0, half), 0.3f * Rms(s));
      EXPECT_GT(Rms(s, s.size() - half), 0.3f * Rms(s));
    }
    if (steady) {
      const float ratio = Rms(s, s.size() - edge) / Rms(s, 0, edge);
      EXPECT_GT(ratio, 0.5f);
      EXPECT_LT(ratio, 2.0f);
    }
  }
}

// A bed kept at a lower rate is the same sound: exactly as loud (its noise falls differently, so
// it is levelled by the full-rate bed's loudness, not its own loudest moment) and in the same
// register (a filter designed for the wrong rate would move every band by the ratio of the
// rates). It only loses the faint hiss above its rate's top, which zero crossings weigh heavily.
TEST(SoundBankRateTest, ABedAtALowerRateSoundsLikeItDoesAtTheFullRate) {
  std::size_t lowered = 0;
  for (const AudioClip& c : ContentClips()) {
    if (c.sampleRate == kAudioOutputRate) continue;
    ++lowered;
    SCOPED_TRACE(c.name + " at " + std::to_string(c.sampleRate));
    SoundBank bank;
    bank.Add({c.name, c.length, kAudioOutputRate});
    const std::vector<float> full = Floats(bank.Get(c.name));
    bank.Add(c);
    const SoundBank::Samples& kept = bank.Get(c.name);
    const std::vector<float> low = Floats(kept);
    ASSERT_EQ(kept.rate, c.sampleRate);
    EXPECT_NEAR(Rms(low) / Rms(full), 1.0f, 0.01f);
    const float pitch = Brightness(low, static_cast<float>(c.sampleRate)) / Brightness(full);
    EXPECT_GT(pitch, 0.6f);
    EXPECT_LT(pitch, 1.25f);
  }
  EXPECT_GT(lowered, 0u);
}

// On-demand beds: only noted at start, made when asked for, and let go for the next one, but
// never taken from something still playing them.
TEST(SoundBankOnDemandTest, ABedIsMadeWhenAskedForAndLetGoForTheNext) {
  using State = SoundBank::ClipState;
  const AudioClip crowd{"crowd", 1.0f, 22050, true}, wind{"wind", 0.8f, 16000, true};
  SoundBank made;
  made.Generate({crowd, wind});
  SoundBank bank;
  bank.GenerateInBackground({{"click", 0.08f}, crowd, wind});
  EXPECT_EQ(bank.StateOf("crowd"), State::NotKept);
  EXPECT_EQ(bank.StateOf("wind"), State::NotKept);
  EXPECT_EQ(bank.StateOf("nope"), State::Unknown);
  bank.Get("click");
  EXPECT_TRUE(bank.ready()) << "beds nobody asked for are not waited for";
  const std::size_t base = bank.residentBytes();
  EXPECT_EQ(base, bank.Get("click").bytes());

  bank.Prepare("crowd");
  EXPECT_NE(bank.StateOf("crowd"), State::NotKept);
  EXPECT_EQ(bank.Get("crowd"), made.Get("crowd"));
  EXPECT_EQ(bank.StateOf("crowd"), State::Kept);
  const std::size_t crowdBytes = bank.Get("crowd").bytes();
  EXPECT_EQ(bank.residentBytes(), base + crowdBytes);

  // The next level's bed while the crowd still plays: the crowd is let go but not lost.
  std::shared_ptr<const SoundBank::Samples> playing = bank.Share("crowd");
  bank.Prepare("wind");
  EXPECT_EQ(bank.StateOf("crowd"), State::NotKept);
  EXPECT_EQ(bank.Get("wind"), made.Get("wind"));
  EXPECT_EQ(bank.residentBytes(), base + crowdBytes + bank.Get("wind").bytes());
  EXPECT_EQ(bank.ShareIfReady("crowd"), playing) << "played on, not made again";
  EXPECT_EQ(bank.StateOf("crowd"), State::NotKept);
  playing.reset();
  EXPECT_EQ(bank.residentBytes(), base + bank.Get("wind").bytes());

  // Played again once gone: asked for there and then, and made the same as before.
  EXPECT_EQ(bank.ShareIfReady("crowd"), nullptr);
  EXPECT_NE(bank.StateOf("crowd"), State::NotKept);
  EXPECT_EQ(bank.Get("crowd"), made.Get("crowd"));
  EXPECT_EQ(bank.StateOf("wind"), State::NotKept);

  // Asking for a clip kept from the start, or one nobody knows, changes nothing.
  bank.Prepare("click");
  bank.Prepare("nope");
  EXPECT_EQ(bank.StateOf("click"), State::Kept);
  EXPECT_EQ(bank.StateOf("crowd"), State::Kept);
  EXPECT_EQ(bank.StateOf("nope"), State::Unknown);

  SoundBank abandoned;
  abandoned.GenerateInBackground({crowd});
  abandoned.Prepare("crowd");  // destroyed while the worker makes it
}

TEST(SoundBankDeterminismTest, SameNameAndLengthGiveTheSameSamples) {
  SoundBank a, b;
  const std::vector<AudioClip> clips = {{"crowd", 2.0f}, {"confetti", 1.2f}, {"slide", 0.6f}};
  a.Generate(clips);
  b.Generate(clips);
  for (const AudioClip& c : clips) EXPECT_EQ(a.Get(c.name), b.Get(c.name)) << c.name;
}

TEST(SoundBankErrorTest, UnknownNamesPlaySilentAndAreReportedOnce) {
  Log::SetEcho(false);
  Log::Capture capture;
  SoundBank bank;

  const auto& missing = bank.Get("nope");
  bank.Get("nope");
  EXPECT_EQ(missing.size(), static_cast<std::size_t>(SoundBank::kSilenceSeconds * kSr));
  EXPECT_TRUE(std::all_of(missing.begin(), missing.end(), [](AudioSample x) { return x == 0; }));
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.ContainsPart("unknown clip 'nope'"));

  // Content naming a clip nothing can make: silent for its length, one line, none when played.
  bank.Add({"mystery", 0.5f});
  bank.Get("mystery");
  const auto& mystery = bank.Get("mystery");
  EXPECT_EQ(mystery.size(), static_cast<std::size_t>(0.5f * kSr));
  EXPECT_TRUE(std::all_of(mystery.begin(), mystery.end(), [](AudioSample x) { return x == 0; }));
  EXPECT_EQ(capture.lines().size(), 2u);
  EXPECT_TRUE(capture.ContainsPart("no recipe for clip 'mystery'"));
  for (const auto& l : capture.lines()) EXPECT_EQ(l.level, LogLevel::Error);
}

TEST(SoundBankErrorTest, NonsenseLengthsStillGiveAPlayableClip) {
  SoundBank bank;
  for (float len : {0.0f, -3.0f, NAN, INFINITY}) {
    bank.Add({"kick", len});
    EXPECT_GE(bank.Get("kick").size(), 1u) << len;
    EXPECT_LE(bank.Get("kick").size(), static_cast<std::size_t>(600 * kSr)) << len;
  }
}

// Made on the worker: the same samples as made at once, every clip there at once by name, the
// error line for an unknown recipe on the calling thread, and a bank dropped mid-way is harmless.
TEST(SoundBankBackgroundTest, GivesWhatGenerateGives) {
  Log::SetEcho(false);
  Log::Capture capture;
  std::vector<AudioClip> clips = ContentClips();
  ASSERT_FALSE(clips.empty());
  clips.push_back({"mystery", 0.2f});
  SoundBank now, later;
  now.Generate(clips);
  const std::size_t linesAfterNow = capture.lines().size();
  later.GenerateInBackground(clips);
  EXPECT_EQ(capture.lines().size(), 2 * linesAfterNow);  // the same "no recipe" line, at once
  EXPECT_EQ(later.size(), now.size());
  for (const AudioClip& c : clips) {
    EXPECT_TRUE(later.Has(c.name)) << c.name;
    std::shared_ptr<const SoundBank::Samples> early = later.ShareIfReady(c.name);
    if (early) {
      EXPECT_EQ(*early, now.Get(c.name)) << c.name;
    }
    EXPECT_EQ(later.Get(c.name), now.Get(c.name)) << c.name;  // waits for the worker
  }
  EXPECT_TRUE(later.ready());

  SoundBank moved;
  {
    SoundBank dropped;
    dropped.GenerateInBackground(clips);
    moved = std::move(dropped);
  }
  EXPECT_EQ(moved.Get("click"), now.Get("click"));
  SoundBank abandoned;
  abandoned.GenerateInBackground(clips);  // destroyed while the worker runs
}

// One thread (the browser build): nothing is made until the frames make it in slices, a clip
// asked for before its turn is made at once instead of waited for, and beds come the same way.
TEST(SoundBankSlicedTest, WithoutAWorkerTheQueueIsMadeInSlicesAndAskingMakesAClipAtOnce) {
  using State = SoundBank::ClipState;
  const AudioClip crowd{"crowd", 1.0f, 22050, true};
  const std::vector<AudioClip> clips = {{"click", 0.08f}, {"slide", 0.6f}, {"confetti", 1.2f}, crowd};
  SoundBank made;
  made.Generate(clips);
  SoundBank bank(false);
  EXPECT_FALSE(bank.hasWorker());
  bank.GenerateInBackground(clips);
  EXPECT_FALSE(bank.ready());
  EXPECT_EQ(bank.StateOf("confetti"), State::Making) << "no thread made it behind the frames' back";

  // The longest clip asked for first: made there and then, the rest left waiting.
  EXPECT_EQ(bank.ShareIfReady("confetti"), nullptr);
  EXPECT_EQ(bank.Get("confetti"), made.Get("confetti"));
  EXPECT_EQ(bank.StateOf("click"), State::Making);

  // A zero budget still makes one clip per slice, shortest first, until the queue is empty.
  EXPECT_FALSE(bank.MakeQueued(0));
  EXPECT_EQ(bank.StateOf("click"), State::Kept);
  EXPECT_EQ(bank.StateOf("slide"), State::Making);
  EXPECT_TRUE(bank.MakeQueued(0));
  EXPECT_TRUE(bank.ready());
  EXPECT_TRUE(bank.MakeQueued(0)) << "nothing left is no error";
  for (const AudioClip& c : clips)
    if (!c.onDemand) EXPECT_EQ(bank.Get(c.name), made.Get(c.name)) << c.name;

  // A bed asked for ahead of its level waits for the next slice, or is made when it must play.
  bank.Prepare("crowd");
  EXPECT_EQ(bank.StateOf("crowd"), State::Making);
  EXPECT_EQ(bank.ShareIfReady("crowd"), nullptr);
  EXPECT_TRUE(bank.MakeQueued(1.0));
  EXPECT_EQ(bank.Get("crowd"), made.Get("crowd"));

  SoundBank moved;
  {
    SoundBank waiting(false);
    waiting.GenerateInBackground(clips);
    moved = std::move(waiting);
  }
  EXPECT_FALSE(moved.hasWorker()) << "a moved bank keeps its one-thread way";
  EXPECT_EQ(moved.Get("slide"), made.Get("slide"));
}

}  // namespace

namespace {

// The bank keeps 16-bit samples: a synth value past full scale or not a number must not wrap
// round to the other end (a loud click), and in range it stays within half a step.
TEST(AudioSampleTest, QuantisingClampsAndRoundsToTheNearestStep) {
  struct Case {
    float in;
    AudioSample out;
  };
  const Case cases[] = {{0.0f, 0},         {1.0f, 32767},       {-1.0f, -32767},    {1.5f, 32767},
                        {-7.0f, -32767},   {NAN, 0},            {INFINITY, 0},      {0.5f, 16384}};
  for (const Case& c : cases) EXPECT_EQ(SampleFromFloat(c.in), c.out) << c.in;
  for (float x = -1.0f; x <= 1.0f; x += 0.001f)
    EXPECT_LE(std::abs(SampleToFloat(SampleFromFloat(x)) - x), 0.5f / kAudioSampleScale + 1e-7f) << x;
}

}  // namespace

#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Table sine: the music alone needs millions of oscillator samples, and std::sin would make
// start-up noticeably slower.
float Sin01(double phase) {
  constexpr int kSize = 4096;
  static const std::array<float, kSize + 1> table = [] {
    std::array<float, kSize + 1> t{};
    for (int i = 0; i <= kSize; ++i) t[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSize));
    return t;
  }();
  double p = phase - std::floor(phase);
  double x = p * kSize;
  int i = static_cast<int>(x);
  float f = static_cast<float>(x - i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

// Sum of harmonics of one oscillator phase (in cycles).
float Harmonics(double phase, std::initializer_list<float> weights) {
  float s = 0;
  int k = 1;
  for (float w : weights) {
    if (w != 0) s += w * Sin01(phase * k);
    ++k;
  }
  return s;
}

float MidiHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

class Rng {
 public:
  explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t NextU() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  float Uniform() { return static_cast<float>(NextU() >> 8) / 16777216.0f; }  // 0..1
  float Noise() { return Uniform() * 2.0f - 1.0f; }
  // The generator as it stands after draws more numbers.
  Rng After(std::size_t draws) const {
    Rng r = *this;
    for (std::size_t i = 0; i < draws; ++i) r.NextU();
    return r;
  }

 private:
  std::uint32_t s_;
};

std::uint32_t SeedOf(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// RBJ biquad, transposed direct form II, designed for the clip's own rate.
class Biquad {
 public:
  enum Kind { LowPass, HighPass, BandPass };
  Biquad() = default;
  Biquad(Kind kind, float hz, float q, float sr) { Set(kind, hz, q, sr); }
  void Set(Kind kind, float hz, float q, float sr) {
    hz = std::clamp(hz, 10.0f, sr * 0.45f);
    double w0 = 2.0 * kPi * hz / sr, c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
    double b0, b1, b2;
    switch (kind) {
      case LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
      case HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
      default: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    double a0 = 1 + alpha;
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(-2 * c / a0);
    a2_ = static_cast<float>((1 - alpha) / a0);
  }
  float Run(float x) {
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// One-pole low-pass in double for very low corners, where a float biquad loses precision.
class Smooth {
 public:
  Smooth(double hz, float sr) : a_(1.0 - std::exp(-2.0 * kPi * hz / sr)) {}
  float Run(float x) { return static_cast<float>(y_ += a_ * (x - y_)); }

 private:
  double a_, y_ = 0;
};

// A clip being made: float samples and the rate they are at.
class Buf {
 public:
  Buf(std::size_t frames, float sr) : v_(frames, 0.0f), sr_(sr) {}
  std::size_t size() const { return v_.size(); }
  float& operator[](std::size_t i) { return v_[i]; }
  float operator[](std::size_t i) const { return v_[i]; }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  float sr() const { return sr_; }
  float Sec(std::size_t i) const { return static_cast<float>(i) / sr_; }
  float length() const { return Sec(size()); }
  std::size_t Frames(float seconds) const { return static_cast<std::size_t>(std::max(0.0f, seconds) * sr_); }

 private:
  std::vector<float> v_;
  float sr_;
};

// Linear attack, then exponential decay.
float Perc(float t, float attack, float tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// Linear attack, hold, linear release ending at len.
float Gate(float t, float len, float attack, float release) {
  if (t < 0 || t >= len) return 0;
  float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
  float r = release > 0 ? std::min(1.0f, (len - t) / release) : 1.0f;
  return std::min(a, r);
}

// Adds fn(t) for t in [start, start + len) to the buffer; with wrap the writes run around the
// end, which keeps a loop's ringing tails at its start.
template <class F>
void Add(Buf& b, float start, float len, F&& fn, bool wrap = false) {
  const long n = static_cast<long>(b.size());
  if (n == 0) return;
  const float sr = b.sr();
  long first = static_cast<long>(std::lround(start * sr));
  long count = static_cast<long>(b.Frames(len));
  long i = wrap ? ((first % n) + n) % n : first;
  for (long k = 0; k < count; ++k, ++i) {
    if (i >= n) {
      if (!wrap) break;
      i -= n;
    }
    if (i >= 0) b[static_cast<std::size_t>(i)] += fn(static_cast<float>(k) / sr);
    else fn(static_cast<float>(k) / sr);  // keep a sweep's phase running before the buffer
  }
}

// A tone whose frequency follows hz(t); phase is accumulated so sweeps stay smooth.
template <class Hz, class Wave, class Env>
auto Sweep(float sr, Hz hz, Wave wave, Env env) {
  return [=, phase = 0.0](float t) mutable {
    float v = wave(phase) * env(t);
    phase += hz(t) / sr;
    return v;
  };
}

// Inharmonic partials of a small bell.
float Bell(float t, float hz) {
  static const float ratio[] = {1.0f, 2.0f, 2.76f, 5.4f};
  static const float amp[] = {1.0f, 0.45f, 0.3f, 0.12f};
  float s = 0;
  for (int k = 0; k < 4; ++k)
    s += amp[k] * Sin01(hz * ratio[k] * t) * std::exp(-t / (0.35f / std::sqrt(ratio[k])));
  return s * std::min(1.0f, t / 0.002f);
}

// ---- one-shots: each fills a buffer whose length is the clip's length ----

void Click(Buf& o, Rng& rng) {
  Biquad hp(Biquad::HighPass, 3000, 0.7f, o.sr());
  for (std::size_t i = 0; i < o.size(); ++i) {
    float t = o.Sec(i);
    o[i] = Sin01(2400.0 * t) * Perc(t, 0.0005f, 0.004f) + 0.5f * hp.Run(rng.Noise()) * Perc(t, 0.0003f, 0.0015f);
  }
}

void Kick(Buf& o, Rng& rng) {
  Biquad hp(Biquad::HighPass, 2500, 0.7f, o.sr()), slap(Biquad::BandPass, 1500, 1.2f, o.sr());
  double phase = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    float t = o.Sec(i);
    float n = rng.Noise();
    float body = Sin01(phase) * Perc(t, 0.001f, 0.07f);
    phase += (50.0 + 110.0 * std::exp(-t / 0.03)) / o.sr();
    o[i] = body + 0.6f * hp.Run(n) * Perc(t, 0.0003f, 0.004f) + 0.35f * slap.Run(n) * Perc(t, 0.001f, 0.015f);
  }
}

void FielderKick(Buf& o, Rng& rng) {
  Biquad lp(Biquad::LowPass, 800, 0.8f, o.sr());
  double phase = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    float t = o.Sec(i);
    float body = Sin01(phase) * (Perc(t, 0.002f, 0.05f) + 0.35f * Perc(t - 0.09f, 0.002f, 0.04f));
    phase += (80.0 + 140.0 * std::exp(-t / 0.02)) / o.sr();
    o[i] = body + 0.7f * lp.Run(rng.Noise()) * Perc(t, 0.001f, 0.03f);
  }
}

void Coin(Buf& o, Rng&) {
  const float T = o.length(), split = std::min(0.075f, T * 0.3f);
  auto wave = [](float t, float hz) { return Sin01(hz * t) + 0.35f * Sin01(2 * hz * t) + 0.15f * Sin01(3 * hz * t); };
  Add(o, 0, split, [=, &wave](float t) { return wave(t, 987.8f) * Perc(t, 0.002f, 0.05f) * Gate(t, split, 0, 0.003f); });
  Add(o, split, T - split, [&wave](float t) { return wave(t, 1318.5f) * Perc(t, 0.002f, 0.12f); });
}

void Slide(Buf& o, Rng& rng) {
  const float T = o.length();
  Biquad bp, rumble(Biquad::LowPass, 200, 0.7f, o.sr());
  for (std::size_t i = 0; i < o.size(); ++i) {
    float t = o.Sec(i), u = t / T;
    if (i % 32 == 0) bp.Set(Biquad::BandPass, 2500.0f * std::pow(400.0f / 2500.0f, u), 1.5f, o.sr());
    float n = rng.Noise();
    float env = std::min(1.0f, t / 0.04f) * (1.0f - u);
    o[i] = env * (bp.Run(n) + 0.6f * rumble.Run(n));
  }
}

void Magnet(Buf& o, Rng&) {
  const float T = o.length();
  Add(o, 0, T, Sweep(o.sr(), [T](float t) { return 220.0f * std::pow(4.0f, t / T); },
                     [](double p) { return Harmonics(p, {1.0f, 0.5f}); },
                     [T](float t) { return Gate(t, T, 0.05f, 0.15f) * (0.6f + 0.4f * Sin01(14.0 * t)); }));
}

void Confetti(Buf& o, Rng& rng) {
  const float T = o.length();
  Biquad pop(Biquad::BandPass, 1200, 0.8f, o.sr());
  for (std::size_t i = 0; i < o.size(); ++i) o[i] = 0.8f * pop.Run(rng.Noise()) * Perc(o.Sec(i), 0.001f, 0.02f);
  for (int k = 0; k < 40; ++k) {
    float u = rng.Uniform();
    float at = 0.03f + T * 0.85f * u * u;  // sparkles thin out over time
    float hz = 2500.0f + 3500.0f * rng.Uniform();
    float amp = (0.3f + 0.7f * rng.Uniform()) * (1.0f - 0.6f * at / T);
    Add(o, at, 0.08f, [=](float t) { return amp * Sin01(hz * t) * Perc(t, 0.001f, 0.015f); });
  }
}

// Odd harmonics: a bright, square-ish game tone.
float Square(double p) { return Harmonics(p, {1.0f, 0, 1.0f / 3, 0, 1.0f / 5, 0, 1.0f / 7}); }
float Triangle(double p) { return Harmonics(p, {1.0f, 0, -1.0f / 9, 0, 1.0f / 25}); }

void Win(Buf& o, Rng&) {
  const float T = o.length(), step = 0.09f * T;
  const float notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int k = 0; k < 4; ++k) {
    float hz = MidiHz(notes[k]);
    Add(o, k * step, T - k * step, Sweep(o.sr(), [hz](float) { return hz; }, Square,
                                         [](float t) { return 0.5f * Perc(t, 0.005f, 0.25f); }));
  }
  for (float m : notes) {
    float hz = MidiHz(m);
    Add(o, 4 * step, T - 4 * step,
        Sweep(o.sr(), [hz](float t) { return hz * (1.0f + 0.004f * Sin01(5.5 * t)); }, Triangle,
              [](float t) { return 0.35f * Perc(t, 0.02f, 0.5f); }));
  }
}

void Fail(Buf& o, Rng&) {
  const float T = o.length(), step = 0.17f * T;
  const float notes[] = {67, 66, 65, 64};
  auto mellow = [](double p) { return Harmonics(p, {1.0f, 0.25f, 0.11f, 0.06f, 0.04f, 0.03f}); };
  for (int k = 0; k < 3; ++k) {
    float hz = MidiHz(notes[k]);
    Add(o, k * step, step, Sweep(o.sr(), [hz](float) { return hz; }, mellow,
                                 [step](float t) { return 0.85f * Gate(t, step, 0.015f, 0.03f); }));
  }
  float hz = MidiHz(notes[3]), len = T - 3 * step;
  Add(o, 3 * step, len,
      Sweep(o.sr(), [=](float t) { return hz * std::pow(2.0f, -t / len / 12.0f) * (1.0f + 0.015f * Sin01(6.0 * t)); }, mellow,
            [](float t) { return 0.85f * Perc(t, 0.015f, 0.5f); }));
}

void RewardFill(Buf& o, Rng&) {
  const float T = o.length();
  const int blips = 12;
  for (int k = 0; k < blips; ++k) {
    float hz = 600.0f * std::pow(1600.0f / 600.0f, k / float(blips - 1));
    Add(o, k * 0.85f * T / blips, 0.1f,
        [hz](float t) { return (Sin01(hz * t) + 0.3f * Sin01(2 * hz * t)) * Perc(t, 0.002f, 0.03f); });
  }
  Add(o, 0, T, Sweep(o.sr(), [T](float t) { return 300.0f + 500.0f * t / T; }, [](double p) { return Sin01(p); },
                     [T](float t) { return 0.15f * Gate(t, T, 0.05f, 0.1f); }));
}

void Reward(Buf& o, Rng& rng) {
  const float T = o.length();
  const float notes[] = {84, 88, 91};  // C6 E6 G6
  for (int k = 0; k < 3; ++k) {
    float hz = MidiHz(notes[k]);
    Add(o, k * 0.06f, T, [hz](float t) { return 0.6f * Bell(t, hz); });
  }
  Biquad hp(Biquad::HighPass, 6000, 0.7f, o.sr());
  for (std::size_t i = 0; i < o.size(); ++i) {
    float t = o.Sec(i);
    o[i] += 0.12f * hp.Run(rng.Noise()) * (0.5f + 0.5f * Sin01(9.0 * t)) * Perc(t, 0.05f, 0.3f);
  }
}

void Strength(Buf& o, Rng&) {
  const float T = o.length(), rise = 0.6f * T;
  Add(o, 0, T, Sweep(o.sr(), [rise](float t) {
                       float u = std::min(1.0f, t / rise);
                       return 150.0f * std::pow(4.0f, u) * (1.0f + 0.03f * Sin01(8.0 * t));
                     },
                     Square, [T](float t) { return 0.6f * Gate(t, T, 0.02f, 0.15f); }));
  Add(o, 0, T, [](float t) { return 0.5f * Sin01(75.0 * t) * Perc(t, 0.01f, 0.2f); });
}

void Unlock(Buf& o, Rng& rng) {
  for (float at : {0.0f, 0.07f}) {
    Biquad bp(Biquad::BandPass, 3000, 1.5f, o.sr());
    Add(o, at, 0.05f, [&](float t) { return 1.2f * bp.Run(rng.Noise()) * Perc(t, 0.0005f, 0.006f); });
  }
  Add(o, 0.18f, o.length(), [](float t) { return 0.7f * Bell(t, MidiHz(79)); });
  Add(o, 0.36f, o.length(), [](float t) { return 0.7f * Bell(t, MidiHz(86)); });
}

// A short voiced effort: a pulse train through two vowel formants.
void Grunt(Buf& o, Rng& rng, float f0Start, float f0End, float f1, float f2) {
  const float T = o.length();
  Biquad form1(Biquad::BandPass, f1, 5.0f, o.sr()), form2(Biquad::BandPass, f2, 8.0f, o.sr());
  double phase = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    float t = o.Sec(i), u = t / T;
    float f0 = f0Start + (f0End - f0Start) * u;
    float src = 0;
    for (int k = 1; k * f0 < 3500.0f; ++k) src += Sin01(phase * k) / k;
    src += 0.1f * rng.Noise();
    phase += f0 / o.sr();
    float env = Perc(t, 0.025f, 0.35f * T) * (1.0f - u * u * u * u);
    o[i] = env * (form1.Run(src) + 0.7f * form2.Run(src) + 0.05f * src);
  }
}

// Referee whistle: two chambers a few semitones apart, warbled by the pea; a short blast and a
// long one.
void Whistle(Buf& o, Rng& rng) {
  const float T = o.length();
  Biquad breath(Biquad::BandPass, 3100, 2.0f, o.sr());
  double pa = 0, pb = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    float t = o.Sec(i);
    float env = Gate(t - 0.02f * T, 0.28f * T, 0.008f, 0.015f) + Gate(t - 0.4f * T, 0.58f * T, 0.008f, 0.02f);
    float warble = 1.0f + 0.035f * Sin01(28.0 * t);
    float am = 0.75f + 0.25f * Sin01(28.0 * t + 0.25);
    o[i] = env * (am * (Sin01(pa) + 0.8f * Sin01(pb)) + 0.25f * breath.Run(rng.Noise()));
    pa += 2850.0 * warble / o.sr();
    pb += 3380.0 * warble / o.sr();
  }
}

// ---- beds: long loops of noise, made a block at a time straight into the clip's samples ----
//
// No full-length work buffer is held. A bed runs over its loop four times with the same noise:
// to settle its filters (so the state entering sample 0 is the state leaving the last one and the
// seam is continuous), to measure each band's loudness, to find the peak and loudness of the mix,
// and to write the samples (a bed kept below the output rate is also measured at the full rate,
// to be made as loud). A bed gives its raw bands sample by sample (Bands), mixes them once they are
// levelled (Mix) and may add whole sounds, chirps or drum beats, round the loop's end (Events).

// Samples mixed at a time: small enough to sit on the worker's stack, large enough that the
// per-block work is lost in the per-sample work. It does not change a single sample.
constexpr std::size_t kBlock = 2048;

// A sound written whole into a loop at a start sample; what runs past the end rings at the start.
struct Event {
  long start;
  long frames;
  float hz;
};

// Adds fn(t, hz) to the block [from, from + count) for every sample of the event inside it.
template <class F>
void AddEvent(const Event& e, std::size_t n, float sr, float* block, std::size_t from, std::size_t count, F&& fn) {
  const long loop = static_cast<long>(n), lo = static_cast<long>(from), hi = static_cast<long>(from + count);
  for (long at : {e.start, e.start - loop}) {  // the event, and its tail wrapped to the start
    const long k0 = std::max(0L, lo - at), k1 = std::min(e.frames, hi - at);
    for (long k = k0; k < k1; ++k) block[at + k - lo] += fn(static_cast<float>(k) / sr, e.hz);
  }
}

template <class F>
void AddEvents(const std::vector<Event>& events, std::size_t n, float sr, float* block, std::size_t from,
               std::size_t count, F fn) {
  for (const Event& e : events) AddEvent(e, n, sr, block, from, count, fn);
}

// An event list entry for a sound of len seconds starting at start seconds of a loop of n samples.
Event EventAt(float start, float len, float hz, std::size_t n, float sr) {
  const long loop = static_cast<long>(n);
  long first = static_cast<long>(std::lround(start * sr)) % loop;
  if (first < 0) first += loop;
  const long frames = std::min(loop, static_cast<long>(std::max(0.0f, len) * sr));
  return {first, frames, hz};
}

// What every bed shares: its loop length and rate, and the noise it is made from (fast white
// noise for the sound, slow noise for how it wanders), the same on every pass. The noises are
// one stream read in turn (the white noise, then the slow, then any random choices), as a loop
// made whole would read it, which keeps each bed's sound from one length to the next.
struct BedBase {
  BedBase(std::size_t frames, float rate, std::uint32_t seed)
      : n(frames), sr(rate), whiteStart(seed), slowStart(whiteStart.After(n)), choices(slowStart.After(n)) {}
  std::size_t n;
  float sr;
  Rng whiteStart, slowStart;
  Rng choices;  // where the bed's random choices (chirp times, phases) are drawn from
  Rng white = whiteStart, slow = slowStart;
  void Rewind() {
    white = whiteStart;
    slow = slowStart;
  }
  double Loop(std::size_t i) const { return static_cast<double>(i) / n; }  // 0..1 round the loop
  float Sec(std::size_t i) const { return static_cast<float>(i) / sr; }
  void Events(float*, std::size_t, std::size_t) const {}
};

// A bed settled and levelled, with the loudest sample and the mean square of its mix.
template <class Bed>
struct Levelled {
  Bed settled;
  std::array<float, Bed::kBands> level{};
  float loudest = 0;
  double meanSquare = 0;
};

// Runs the bed's mix over its loop in blocks, handing each block to take.
template <class Bed, class Take>
void MixPass(const Levelled<Bed>& l, Take&& take) {
  Bed bed = l.settled;
  bed.Rewind();
  std::array<float, kBlock> block{};
  for (std::size_t from = 0; from < bed.n; from += kBlock) {
    const std::size_t count = std::min(kBlock, bed.n - from);
    for (std::size_t k = 0; k < count; ++k) {
      auto b = bed.Bands();
      for (std::size_t j = 0; j < Bed::kBands; ++j) b[j] *= l.level[j];
      block[k] = bed.Mix(b, from + k);
    }
    bed.Events(block.data(), from, count);
    take(block.data(), from, count);
  }
}

template <class Bed>
Levelled<Bed> Measure(Bed bed) {
  constexpr std::size_t kBands = Bed::kBands;
  const std::size_t n = bed.n;
  bed.Rewind();
  for (std::size_t i = 0; i < n; ++i) bed.Bands();
  Levelled<Bed> l{bed};
  std::array<double, kBands> sum{};
  bed.Rewind();
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = bed.Bands();
    for (std::size_t k = 0; k < kBands; ++k) sum[k] += double(b[k]) * b[k];
  }
  // Each band at unit loudness, so the mix weights mean the same at any rate.
  for (std::size_t k = 0; k < kBands; ++k) l.level[k] = sum[k] > 0 ? static_cast<float>(1.0 / std::sqrt(sum[k] / n)) : 1.0f;
  double squares = 0;
  MixPass(l, [&](const float* block, std::size_t, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
      l.loudest = std::max(l.loudest, std::abs(block[k]));
      squares += double(block[k]) * block[k];
    }
  });
  l.meanSquare = n ? squares / n : 0;
  return l;
}

template <class Bed>
void MakeBed(AudioSamples& out, std::uint32_t seed, float peak) {
  const std::size_t n = out.size();
  const Levelled<Bed> kept = Measure(Bed(n, static_cast<float>(out.rate), seed));
  float gain = kept.loudest > 0 ? peak / kept.loudest : 1.0f;
  if (out.rate < kAudioOutputRate) {
    // Below the output rate the noise falls differently, and so does its loudest moment: the bed
    // is made as loud as it is at the full rate instead (measured there, nothing kept).
    const auto frames = static_cast<std::size_t>(std::llround(double(n) * kAudioOutputRate / out.rate));
    const Levelled<Bed> full = Measure(Bed(frames, static_cast<float>(kAudioOutputRate), seed));
    if (full.loudest > 0 && kept.meanSquare > 0)
      gain = peak / full.loudest * static_cast<float>(std::sqrt(full.meanSquare / kept.meanSquare));
  }
  MixPass(kept, [&](const float* block, std::size_t from, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) out.data[from + k] = SampleFromFloat(block[k] * gain);
  });
}

// Stadium crowd: murmur and cheering bands of noise that swell slowly. The swells complete a
// whole number of cycles over the clip and every filter runs looped, so it repeats seamlessly.
struct CrowdBed : BedBase {
  static constexpr std::size_t kBands = 4;
  CrowdBed(std::size_t frames, float rate, std::uint32_t seed)
      : BedBase(frames, rate, seed),
        murmur(Biquad::BandPass, 600, 0.7f, rate),
        cheer(Biquad::BandPass, 1500, 1.0f, rate),
        rumble(Biquad::LowPass, 250, 0.7f, rate),
        babble1(4.0, rate),
        babble2(4.0, rate) {
    Rng r = choices;
    p1 = r.Uniform(), p2 = r.Uniform(), p3 = r.Uniform();
  }
  Biquad murmur, cheer, rumble;
  // Babble: the murmur's loudness wanders a few times a second like many voices.
  Smooth babble1, babble2;
  float p1, p2, p3;
  std::array<float, kBands> Bands() {
    const float w = white.Noise();
    return {murmur.Run(w), cheer.Run(w), rumble.Run(w), babble2.Run(babble1.Run(slow.Noise()))};
  }
  float Mix(const std::array<float, kBands>& b, std::size_t i) const {
    const double u = Loop(i);
    const float swell = 0.65f + 0.2f * Sin01(u + p1) + 0.1f * Sin01(2 * u + p2) + 0.05f * Sin01(5 * u + p3);
    const float voices = std::clamp(0.75f + 0.3f * b[3], 0.2f, 1.5f);
    return b[0] * voices * swell + 0.6f * b[1] * swell * swell + 0.4f * b[2];
  }
};

// A full stadium: the crowd with a chant's drum beat under it, a whole number of beats a loop.
struct StadiumBed : CrowdBed {
  StadiumBed(std::size_t frames, float rate, std::uint32_t seed) : CrowdBed(frames, rate, seed) {
    const float T = Sec(n), beat = T / std::round(T * 2.0f);
    for (float at = 0; at < T; at += beat) beats.push_back(EventAt(at, 0.3f, 0, n, sr));
  }
  std::vector<Event> beats;
  void Events(float* block, std::size_t from, std::size_t count) const {
    AddEvents(beats, n, sr, block, from, count, [](float t, float) {
      // The pitch falls from 115 Hz to 55 Hz; its phase is the integral of that fall.
      const double cycles = 55.0 * t + 60.0 * 0.03 * (1.0 - std::exp(-t / 0.03));
      return Sin01(cycles) * 0.8f * Perc(t, 0.002f, 0.15f);
    });
  }
};

// Park: a soft breeze with birds chirping now and then. Every chirp is written whole inside the
// loop (wrapping round its end), so the clip repeats seamlessly.
struct ParkBed : BedBase {
  static constexpr std::size_t kBands = 2;
  ParkBed(std::size_t frames, float rate, std::uint32_t seed)
      : BedBase(frames, rate, seed), breeze(Biquad::LowPass, 400, 0.7f, rate), gust1(0.5, rate), gust2(0.5, rate) {
    Rng r = choices;
    const float T = Sec(n);
    for (float at = 0.3f; at < T - 0.3f; at += 0.6f + 1.4f * r.Uniform()) {
      const float hz = 2600.0f + 1600.0f * r.Uniform();
      const int notes = 2 + static_cast<int>(3 * r.Uniform());
      for (int k = 0; k < notes; ++k) chirps.push_back(EventAt(at + k * 0.11f, 0.09f, hz, n, sr));
    }
  }
  Biquad breeze;
  Smooth gust1, gust2;
  std::vector<Event> chirps;
  std::array<float, kBands> Bands() { return {breeze.Run(white.Noise()), gust2.Run(gust1.Run(slow.Noise()))}; }
  float Mix(const std::array<float, kBands>& b, std::size_t) const {
    return 0.35f * b[0] * std::clamp(0.7f + 0.3f * b[1], 0.2f, 1.3f);
  }
  void Events(float* block, std::size_t from, std::size_t count) const {
    AddEvents(chirps, n, sr, block, from, count, [](float t, float hz) {
      // Each note rises by 2.5 times its pitch a second.
      return Sin01(hz * (t + 1.25 * t * t)) * 0.25f * Perc(t, 0.005f, 0.05f);
    });
  }
};

// Wind across an empty ground: filtered noise whose pitch and loudness wander.
struct WindBed : BedBase {
  static constexpr std::size_t kBands = 3;
  WindBed(std::size_t frames, float rate, std::uint32_t seed)
      : BedBase(frames, rate, seed),
        low(Biquad::BandPass, 300, 0.8f, rate),
        high(Biquad::BandPass, 900, 1.5f, rate),
        gust1(0.3, rate),
        gust2(0.3, rate) {}
  Biquad low, high;
  Smooth gust1, gust2;
  std::array<float, kBands> Bands() {
    const float w = white.Noise();
    return {low.Run(w), high.Run(w), gust2.Run(gust1.Run(slow.Noise()))};
  }
  float Mix(const std::array<float, kBands>& b, std::size_t) const {
    const float g = std::clamp(0.6f + 0.4f * b[2], 0.1f, 1.4f);
    return b[0] * g + 0.5f * b[1] * g * g;
  }
};

// Rain: a steady hiss with drops ticking on it.
struct RainBed : BedBase {
  static constexpr std::size_t kBands = 2;
  static constexpr float kDropsPerSecond = 66.15f;
  RainBed(std::size_t frames, float rate, std::uint32_t seed)
      : BedBase(frames, rate, seed), hiss(Biquad::HighPass, 2000, 0.7f, rate), body(Biquad::LowPass, 700, 0.7f, rate) {}
  Biquad hiss, body;
  Rng drops = slowStart;  // rain has no slow noise; its drops follow the white noise in the stream
  void Rewind() {
    BedBase::Rewind();
    drops = slowStart;
  }
  std::array<float, kBands> Bands() {
    const float w = white.Noise();
    return {hiss.Run(w), body.Run(w)};
  }
  float Mix(const std::array<float, kBands>& b, std::size_t) {
    const float drop = drops.Uniform() < kDropsPerSecond / sr ? drops.Noise() * 3.0f : 0.0f;
    return 0.6f * b[0] + 0.3f * b[1] + drop;
  }
};

// A night ground: crickets pulsing over a faint low hum of the town.
struct NightBed : BedBase {
  static constexpr std::size_t kBands = 1;
  NightBed(std::size_t frames, float rate, std::uint32_t seed)
      : BedBase(frames, rate, seed), hum(Biquad::LowPass, 150, 0.7f, rate), chirps(std::round(Sec(n) * 2.0)) {}
  Biquad hum;
  double chirps;  // whole chirps per loop
  std::array<float, kBands> Bands() { return {hum.Run(white.Noise())}; }
  float Mix(const std::array<float, kBands>& b, std::size_t i) const {
    const double u = Loop(i);
    const float pulse = std::max(0.0f, Sin01(u * chirps)) * (0.5f + 0.5f * std::max(0.0f, Sin01(u * chirps * 12)));
    return 0.25f * b[0] + 0.4f * pulse * Sin01(4200.0 * Sec(i));
  }
};

// Menu tune: eight bars of chords, bass, drums and a lead. Like the beds it is made a block at a
// time straight into its samples: every note is a function of its own time (phases in closed
// form, the drums' noise from short tables made once), so any stretch of the loop can be made on
// its own, and every note is written around the end of the loop so tails ring into its start.
// Only the pad is softened by a low-pass; that filter forgets within a few milliseconds, so
// running it over the loop's last samples first brings it to the state the seam needs.
class MenuTune {
 public:
  enum Kind { Pad, Bass, Kick, Snare, Hat, Lead };
  struct Note {
    Event at;
    Kind kind;
    float len, gain;
  };

  MenuTune(std::size_t frames, float rate, std::uint32_t seed) : n_(frames), sr_(rate) {
    const float beat = static_cast<float>(n_) / sr_ / 32.0f;
    struct Chord {
      float root;
      float notes[3];
    };
    const Chord chords[8] = {{36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}},
                             {36, {60, 64, 67}}, {43, {59, 62, 67}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}};
    auto add = [&](float start, float frames, float hz, Kind kind, float len, float gain) {
      notes_.push_back({EventAt(start, frames, hz, n_, sr_), kind, len, gain});
    };
    for (int bar = 0; bar < 8; ++bar) {
      const float at = bar * 4 * beat, len = 4 * beat;
      for (float m : chords[bar].notes) {
        // Two slightly detuned voices per note for a soft chorus.
        add(at, len + kPadRelease, MidiHz(m), Pad, len, 0.1f);
        add(at, len + kPadRelease, MidiHz(m) * 1.004f, Pad, len, 0.07f);
      }
      const float r = chords[bar].root;
      const struct { float beat, beats, midi; } line[] = {{0, 1, r}, {1.5f, 0.5f, r}, {2, 1, r}, {3, 0.5f, r + 7}, {3.5f, 0.5f, r + 12}};
      for (const auto& b : line) {
        const float dur = b.beats * beat * 0.95f;
        add(at + b.beat * beat, dur, MidiHz(b.midi), Bass, dur, kBass);
      }
      std::vector<float> kicks = {0, 2};
      if (bar % 2 == 1) kicks.push_back(2.5f);
      for (float k : kicks) add(at + k * beat, 0.4f, 0, Kick, 0.4f, kDrums);
      std::vector<float> snares = {1, 3};
      if (bar == 7) snares.insert(snares.end(), {3.5f, 3.75f});
      for (float sn : snares) add(at + sn * beat, kSnareSeconds, 0, Snare, kSnareSeconds, kDrums);
      for (int h = 0; h < 8; ++h) add(at + h * 0.5f * beat, kHatSeconds, 0, Hat, kHatSeconds, kDrums * (h % 2 ? 0.18f : 0.11f));
    }
    const struct { float beat, beats, midi; } melody[] = {
        {0, 1, 76},    {1, 1, 79},    {2, 0.5f, 76}, {2.5f, 0.5f, 74}, {3, 1, 72},      {4, 1.5f, 74}, {5.5f, 0.5f, 71},
        {6, 1, 74},    {7, 1, 79},    {8, 1, 76},    {9, 1, 72},       {10, 1, 69},     {11, 1, 72},   {12, 1.5f, 74},
        {13.5f, 0.5f, 72}, {14, 2, 69}, {16, 1, 76}, {17, 1, 79},      {18, 1, 81},     {19, 1, 79},   {20, 1, 79},
        {21, 1, 74},   {22, 1, 71},   {23, 1, 74},   {24, 1, 77},      {25, 0.5f, 76},  {25.5f, 0.5f, 74}, {26, 1, 72},
        {27, 1, 69},   {28, 1, 71},   {29, 1, 74},   {30, 1.5f, 79},   {31.5f, 0.5f, 74}};
    for (const auto& m : melody) {
      const float dur = m.beats * beat;
      add(m.beat * beat, dur + kLeadRelease, MidiHz(m.midi), Lead, dur, kLead);
    }
    // The drums' noise: one filtered burst each, shared by every hit like a drum machine's sample.
    Rng rng(seed);
    Biquad snareBand(Biquad::BandPass, 1800.0f, 0.8f, sr_), hatBand(Biquad::HighPass, 7000.0f, 0.7f, sr_);
    snareNoise_.resize(static_cast<std::size_t>(kSnareSeconds * sr_) + 1);
    hatNoise_.resize(static_cast<std::size_t>(kHatSeconds * sr_) + 1);
    for (float& x : snareNoise_) x = snareBand.Run(rng.Noise());
    for (float& x : hatNoise_) x = hatBand.Run(rng.Noise());
  }

  // The pad and the rest of the tune over [from, from + count).
  void Render(float* pad, float* rest, std::size_t from, std::size_t count) const {
    std::fill(pad, pad + count, 0.0f);
    std::fill(rest, rest + count, 0.0f);
    for (const Note& note : notes_)
      AddEvent(note.at, n_, sr_, note.kind == Pad ? pad : rest, from, count,
               [&](float t, float hz) { return Value(note, t, hz); });
  }

 private:
  static constexpr float kPadRelease = 0.35f, kLeadRelease = 0.06f, kSnareSeconds = 0.25f, kHatSeconds = 0.08f;
  static constexpr float kBass = 0.5f, kDrums = 0.55f, kLead = 0.3f;  // levels in the mix

  float Value(const Note& note, float t, float hz) const {
    switch (note.kind) {
      case Pad: {
        const float env = std::min(1.0f, t / 0.15f) * (t < note.len ? 1.0f : std::max(0.0f, 1.0f - (t - note.len) / kPadRelease));
        return Harmonics(hz * t, {1.0f, 0.5f, 0.33f}) * note.gain * env;
      }
      case Bass:
        return Harmonics(hz * t, {1.0f, 0.35f, 0.15f}) * note.gain * Perc(t, 0.004f, 0.35f) * Gate(t, note.len, 0, 0.03f);
      case Kick: {
        // The pitch falls from 130 Hz to 45 Hz; its phase is the integral of that fall.
        const double cycles = 45.0 * t + 85.0 * 0.035 * (1.0 - std::exp(-t / 0.035));
        return Sin01(cycles) * note.gain * 0.9f * Perc(t, 0.001f, 0.18f);
      }
      case Snare: {
        const float noise = snareNoise_[std::min(snareNoise_.size() - 1, static_cast<std::size_t>(t * sr_))];
        return note.gain * 0.45f * std::min(1.0f, t / 0.001f) *
               (0.5f * Sin01(185.0 * t) * std::exp(-t / 0.05f) + 1.5f * noise * std::exp(-t / 0.09f));
      }
      case Hat: {
        const float noise = hatNoise_[std::min(hatNoise_.size() - 1, static_cast<std::size_t>(t * sr_))];
        return note.gain * std::min(1.0f, t / 0.001f) * noise * std::exp(-t / 0.025f);
      }
      default: {
        // A vibrato of 0.4 % at 5 Hz sets in after 0.15 s; its phase is the integral of the pitch.
        constexpr double kVibratoHz = 5.0, kDepth = 0.004, kOnset = 0.15;
        double cycles = double(hz) * t;
        if (t > kOnset)
          cycles += hz * kDepth * (std::cos(2 * kPi * kVibratoHz * kOnset) - std::cos(2 * kPi * kVibratoHz * t)) / (2 * kPi * kVibratoHz);
        const float a = std::min(1.0f, t / 0.008f) * (t < 0.1f ? 1.0f - 0.25f * t / 0.1f : 0.75f);
        return Triangle(cycles) * note.gain * (t < note.len ? a : a * std::max(0.0f, 1.0f - (t - note.len) / kLeadRelease));
      }
    }
  }

  std::size_t n_;
  float sr_;
  std::vector<Note> notes_;
  std::vector<float> snareNoise_, hatNoise_;
};

void MakeMenuTune(AudioSamples& out, std::uint32_t seed, float peak) {
  const std::size_t n = out.size();
  const float sr = static_cast<float>(out.rate);
  const MenuTune tune(n, sr, seed);
  std::array<float, kBlock> pad{}, rest{};
  Biquad soften(Biquad::LowPass, 2500, 0.7f, sr);
  // A few milliseconds settle the low-pass fully; the loop's last stretch sets it as the seam will.
  const std::size_t settle = std::min(n, kBlock);
  tune.Render(pad.data(), rest.data(), n - settle, settle);
  for (std::size_t k = 0; k < settle; ++k) soften.Run(pad[k]);
  const Biquad settled = soften;
  auto pass = [&](auto&& take) {
    soften = settled;
    for (std::size_t from = 0; from < n; from += kBlock) {
      const std::size_t count = std::min(kBlock, n - from);
      tune.Render(pad.data(), rest.data(), from, count);
      for (std::size_t k = 0; k < count; ++k) rest[k] += soften.Run(pad[k]);
      take(from, count);
    }
  };
  float loudest = 0;
  pass([&](std::size_t, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) loudest = std::max(loudest, std::abs(rest[k]));
  });
  const float gain = loudest > 0 ? peak / loudest : 1.0f;
  pass([&](std::size_t from, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) out.data[from + k] = SampleFromFloat(rest[k] * gain);
  });
}

struct Recipe {
  const char* name;
  void (*make)(Buf&, Rng&);                        // made whole in a float buffer, or
  void (*bed)(AudioSamples&, std::uint32_t, float);  // made in blocks straight into the samples
  bool loops;
  float peak;
};

void Grunt1(Buf& o, Rng& r) { Grunt(o, r, 130, 95, 640, 1190); }
void Grunt2(Buf& o, Rng& r) { Grunt(o, r, 110, 80, 500, 850); }
void Grunt3(Buf& o, Rng& r) { Grunt(o, r, 165, 120, 800, 1250); }

// A crowd's roar at a goal: a wall of voices that leaps up, holds and dies away, with shouts
// gliding up through it and claps scattered over the top.
void CrowdCheer(Buf& o, Rng& rng) {
  const float T = o.length();
  Biquad low(Biquad::BandPass, 700, 0.6f, o.sr()), high(Biquad::BandPass, 1900, 0.9f, o.sr());
  for (std::size_t i = 0; i < o.size(); ++i) {
    const float t = o.Sec(i), n = rng.Noise();
    const float swell = std::min(1.0f, t / 0.18f) * (t < 0.45f * T ? 1.0f : std::exp(-(t - 0.45f * T) / (0.22f * T)));
    o[i] = swell * (0.9f * low.Run(n) + 0.6f * high.Run(n) * (0.7f + 0.3f * Sin01(5.0 * t)));
  }
  for (int k = 0; k < 14; ++k) {
    const float at = 0.05f + 0.5f * T * rng.Uniform(), len = 0.5f + 0.6f * rng.Uniform(), hz = 260 + 280 * rng.Uniform();
    const float amp = 0.12f + 0.1f * rng.Uniform();
    Add(o, at, len, [=](float t) {
      const float glide = hz * (1.0f + 0.25f * std::min(1.0f, t / len));
      return amp * Gate(t, len, 0.06f, 0.2f) * (Sin01(glide * t) + 0.4f * Sin01(2 * glide * t) + 0.2f * Sin01(3 * glide * t));
    });
  }
  for (int k = 0; k < 60; ++k) {
    const float u = rng.Uniform(), at = 0.1f + 0.8f * T * u * u, amp = 0.25f * (1.0f - at / T);
    Add(o, at, 0.03f, [amp, &rng](float t) { return amp * rng.Noise() * Perc(t, 0.0005f, 0.006f); });
  }
}

// A crowd's groan at a miss: a low "oh" of many voices that sags in pitch and fades.
void CrowdGroan(Buf& o, Rng& rng) {
  const float T = o.length();
  Biquad body(Biquad::LowPass, 650, 0.7f, o.sr()), vowel(Biquad::BandPass, 480, 1.2f, o.sr());
  for (std::size_t i = 0; i < o.size(); ++i) {
    const float t = o.Sec(i), n = rng.Noise();
    const float env = std::min(1.0f, t / 0.25f) * std::exp(-std::max(0.0f, t - 0.3f) / (0.35f * T));
    o[i] = env * (0.7f * body.Run(n) + 0.5f * vowel.Run(n));
  }
  for (int k = 0; k < 12; ++k) {
    const float at = 0.02f + 0.15f * rng.Uniform(), len = T * (0.6f + 0.35f * rng.Uniform()), hz = 150 + 110 * rng.Uniform();
    const float amp = 0.1f + 0.06f * rng.Uniform();
    Add(o, at, len, [=](float t) {
      const float sag = hz * std::pow(2.0f, -4.0f * t / len / 12.0f);
      const float env = std::min(1.0f, t / 0.2f) * std::exp(-t / (0.45f * len));
      return amp * env * (Sin01(sag * t) + 0.5f * Sin01(2 * sag * t) + 0.25f * Sin01(3 * sag * t));
    });
  }
}

const Recipe kRecipes[] = {
    {"click", Click, nullptr, false, 0.6f},
    {"kick", Kick, nullptr, false, 0.9f},
    {"fielder_kick", FielderKick, nullptr, false, 0.8f},
    {"coin", Coin, nullptr, false, 0.7f},
    {"slide", Slide, nullptr, false, 0.7f},
    {"magnet", Magnet, nullptr, false, 0.6f},
    {"confetti", Confetti, nullptr, false, 0.7f},
    {"win", Win, nullptr, false, 0.8f},
    {"fail", Fail, nullptr, false, 0.7f},
    {"reward_fill", RewardFill, nullptr, false, 0.6f},
    {"reward", Reward, nullptr, false, 0.75f},
    {"strength", Strength, nullptr, false, 0.7f},
    {"unlock", Unlock, nullptr, false, 0.75f},
    {"grunt1", Grunt1, nullptr, false, 0.7f},
    {"grunt2", Grunt2, nullptr, false, 0.7f},
    {"grunt3", Grunt3, nullptr, false, 0.7f},
    {"whistle", Whistle, nullptr, false, 0.6f},
    {"crowd_cheer", CrowdCheer, nullptr, false, 0.7f},
    {"crowd_groan", CrowdGroan, nullptr, false, 0.55f},
    {"crowd", nullptr, MakeBed<CrowdBed>, true, 0.5f},
    {"park", nullptr, MakeBed<ParkBed>, true, 0.4f},
    {"wind", nullptr, MakeBed<WindBed>, true, 0.4f},
    {"rain", nullptr, MakeBed<RainBed>, true, 0.4f},
    {"night", nullptr, MakeBed<NightBed>, true, 0.35f},
    {"stadium", nullptr, MakeBed<StadiumBed>, true, 0.5f},
    {"menu_music", nullptr, MakeMenuTune, true, 0.6f},
};

const Recipe* Find(const std::string& name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return &r;
  return nullptr;
}

}  // namespace

bool SoundSynth::Has(const std::string& name) { return Find(name) != nullptr; }

bool SoundSynth::Loops(const std::string& name) {
  const Recipe* r = Find(name);
  return r && r->loops;
}

std::vector<std::string> SoundSynth::Names() {
  std::vector<std::string> out;
  for (const Recipe& r : kRecipes) out.emplace_back(r.name);
  return out;
}

AudioSamples SoundSynth::Make(const std::string& name, std::size_t frames, int rate) {
  const Recipe* r = Find(name);
  if (!r || frames == 0) return {};
  AudioSamples out(frames, std::clamp(rate, kAudioMinClipRate, kAudioOutputRate));
  if (r->bed) {
    r->bed(out, SeedOf(name), r->peak);
    return out;
  }
  Buf o(frames, static_cast<float>(out.rate));
  Rng rng(SeedOf(name));
  r->make(o, rng);
  if (!r->loops) {
    // One-shots start and end at rest, whatever the recipe left there.
    std::size_t in = std::min(frames / 4, o.Frames(0.001f)), end = std::min(frames / 4, o.Frames(std::min(0.03f, o.length() * 0.1f)));
    for (std::size_t i = 0; i < in; ++i) o[i] *= static_cast<float>(i) / in;
    for (std::size_t i = 0; i < end; ++i) o[frames - 1 - i] *= static_cast<float>(i) / end;
  }
  float peak = 0;
  for (float x : o) peak = std::max(peak, std::abs(x));
  const float gain = peak > 0 ? r->peak / peak : 1.0f;
  for (std::size_t i = 0; i < frames; ++i) out.data[i] = SampleFromFloat(o[i] * gain);
  return out;
}

}  // namespace engine

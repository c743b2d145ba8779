#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kSr = static_cast<float>(SoundSynth::kSampleRate);
using Buf = std::vector<float>;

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

 private:
  std::uint32_t s_;
};

std::uint32_t SeedOf(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// RBJ biquad, transposed direct form II.
class Biquad {
 public:
  enum Kind { LowPass, HighPass, BandPass };
  Biquad() = default;
  Biquad(Kind kind, float hz, float q) { Set(kind, hz, q); }
  void Set(Kind kind, float hz, float q) {
    hz = std::clamp(hz, 10.0f, kSr * 0.45f);
    double w0 = 2.0 * kPi * hz / kSr, c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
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

// Filters a loop as if it repeated forever: the first pass only settles the filter, so the
// state entering sample 0 is the state leaving the last sample and the seam stays continuous.
Buf FilterLooped(const Buf& in, Biquad f) {
  for (float x : in) f.Run(x);
  Buf out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = f.Run(in[i]);
  return out;
}

// One-pole low-pass in double for very low corners, where a float biquad loses precision.
Buf SmoothLooped(const Buf& in, double hz) {
  const double a = 1.0 - std::exp(-2.0 * kPi * hz / kSr);
  double y = 0;
  for (float x : in) y += a * (x - y);
  Buf out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = static_cast<float>(y += a * (in[i] - y));
  return out;
}

void ScaleToRms(Buf& b, float rms) {
  double sum = 0;
  for (float x : b) sum += double(x) * x;
  if (b.empty() || sum <= 0) return;
  float g = rms / static_cast<float>(std::sqrt(sum / b.size()));
  for (float& x : b) x *= g;
}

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

float Sec(std::size_t i) { return static_cast<float>(i) / kSr; }
std::size_t Frames(float seconds) { return static_cast<std::size_t>(std::max(0.0f, seconds) * kSr); }

// Adds fn(t) for t in [start, start + len) to the buffer; with wrap the writes run around the
// end, which keeps a loop's ringing tails at its start.
template <class F>
void Add(Buf& b, float start, float len, F&& fn, bool wrap = false) {
  const long n = static_cast<long>(b.size());
  if (n == 0) return;
  long first = static_cast<long>(std::lround(start * kSr));
  long count = static_cast<long>(Frames(len));
  long i = wrap ? ((first % n) + n) % n : first;
  for (long k = 0; k < count; ++k, ++i) {
    if (i >= n) {
      if (!wrap) break;
      i -= n;
    }
    if (i >= 0) b[static_cast<std::size_t>(i)] += fn(static_cast<float>(k) / kSr);
    else fn(static_cast<float>(k) / kSr);  // keep a sweep's phase running before the buffer
  }
}

// A tone whose frequency follows hz(t); phase is accumulated so sweeps stay smooth.
template <class Hz, class Wave, class Env>
auto Sweep(Hz hz, Wave wave, Env env) {
  return [=, phase = 0.0](float t) mutable {
    float v = wave(phase) * env(t);
    phase += hz(t) / kSr;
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

// ---- recipes: each fills a buffer whose length is the clip's length ----

void Click(Buf& o, Rng& rng) {
  Biquad hp(Biquad::HighPass, 3000, 0.7f);
  for (std::size_t i = 0; i < o.size(); ++i) {
    float t = Sec(i);
    o[i] = Sin01(2400.0 * t) * Perc(t, 0.0005f, 0.004f) + 0.5f * hp.Run(rng.Noise()) * Perc(t, 0.0003f, 0.0015f);
  }
}

void Kick(Buf& o, Rng& rng) {
  Biquad hp(Biquad::HighPass, 2500, 0.7f), slap(Biquad::BandPass, 1500, 1.2f);
  double phase = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    float t = Sec(i);
    float n = rng.Noise();
    float body = Sin01(phase) * Perc(t, 0.001f, 0.07f);
    phase += (50.0 + 110.0 * std::exp(-t / 0.03)) / kSr;
    o[i] = body + 0.6f * hp.Run(n) * Perc(t, 0.0003f, 0.004f) + 0.35f * slap.Run(n) * Perc(t, 0.001f, 0.015f);
  }
}

void FielderKick(Buf& o, Rng& rng) {
  Biquad lp(Biquad::LowPass, 800, 0.8f);
  double phase = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    float t = Sec(i);
    float body = Sin01(phase) * (Perc(t, 0.002f, 0.05f) + 0.35f * Perc(t - 0.09f, 0.002f, 0.04f));
    phase += (80.0 + 140.0 * std::exp(-t / 0.02)) / kSr;
    o[i] = body + 0.7f * lp.Run(rng.Noise()) * Perc(t, 0.001f, 0.03f);
  }
}

void Coin(Buf& o, Rng&) {
  const float T = Sec(o.size()), split = std::min(0.075f, T * 0.3f);
  auto wave = [](float t, float hz) { return Sin01(hz * t) + 0.35f * Sin01(2 * hz * t) + 0.15f * Sin01(3 * hz * t); };
  Add(o, 0, split, [=, &wave](float t) { return wave(t, 987.8f) * Perc(t, 0.002f, 0.05f) * Gate(t, split, 0, 0.003f); });
  Add(o, split, T - split, [&wave](float t) { return wave(t, 1318.5f) * Perc(t, 0.002f, 0.12f); });
}

void Slide(Buf& o, Rng& rng) {
  const float T = Sec(o.size());
  Biquad bp, rumble(Biquad::LowPass, 200, 0.7f);
  for (std::size_t i = 0; i < o.size(); ++i) {
    float t = Sec(i), u = t / T;
    if (i % 32 == 0) bp.Set(Biquad::BandPass, 2500.0f * std::pow(400.0f / 2500.0f, u), 1.5f);
    float n = rng.Noise();
    float env = std::min(1.0f, t / 0.04f) * (1.0f - u);
    o[i] = env * (bp.Run(n) + 0.6f * rumble.Run(n));
  }
}

void Magnet(Buf& o, Rng&) {
  const float T = Sec(o.size());
  Add(o, 0, T, Sweep([T](float t) { return 220.0f * std::pow(4.0f, t / T); },
                     [](double p) { return Harmonics(p, {1.0f, 0.5f}); },
                     [T](float t) { return Gate(t, T, 0.05f, 0.15f) * (0.6f + 0.4f * Sin01(14.0 * t)); }));
}

void Confetti(Buf& o, Rng& rng) {
  const float T = Sec(o.size());
  Biquad pop(Biquad::BandPass, 1200, 0.8f);
  for (std::size_t i = 0; i < o.size(); ++i) o[i] = 0.8f * pop.Run(rng.Noise()) * Perc(Sec(i), 0.001f, 0.02f);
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
  const float T = Sec(o.size()), step = 0.09f * T;
  const float notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int k = 0; k < 4; ++k) {
    float hz = MidiHz(notes[k]);
    Add(o, k * step, T - k * step, Sweep([hz](float) { return hz; }, Square,
                                         [](float t) { return 0.5f * Perc(t, 0.005f, 0.25f); }));
  }
  for (float m : notes) {
    float hz = MidiHz(m);
    Add(o, 4 * step, T - 4 * step,
        Sweep([hz](float t) { return hz * (1.0f + 0.004f * Sin01(5.5 * t)); }, Triangle,
              [](float t) { return 0.35f * Perc(t, 0.02f, 0.5f); }));
  }
}

void Fail(Buf& o, Rng&) {
  const float T = Sec(o.size()), step = 0.17f * T;
  const float notes[] = {67, 66, 65, 64};
  auto mellow = [](double p) { return Harmonics(p, {1.0f, 0.25f, 0.11f, 0.06f, 0.04f, 0.03f}); };
  for (int k = 0; k < 3; ++k) {
    float hz = MidiHz(notes[k]);
    Add(o, k * step, step, Sweep([hz](float) { return hz; }, mellow,
                                 [step](float t) { return 0.85f * Gate(t, step, 0.015f, 0.03f); }));
  }
  float hz = MidiHz(notes[3]), len = T - 3 * step;
  Add(o, 3 * step, len,
      Sweep([=](float t) { return hz * std::pow(2.0f, -t / len / 12.0f) * (1.0f + 0.015f * Sin01(6.0 * t)); }, mellow,
            [](float t) { return 0.85f * Perc(t, 0.015f, 0.5f); }));
}

void RewardFill(Buf& o, Rng&) {
  const float T = Sec(o.size());
  const int blips = 12;
  for (int k = 0; k < blips; ++k) {
    float hz = 600.0f * std::pow(1600.0f / 600.0f, k / float(blips - 1));
    Add(o, k * 0.85f * T / blips, 0.1f,
        [hz](float t) { return (Sin01(hz * t) + 0.3f * Sin01(2 * hz * t)) * Perc(t, 0.002f, 0.03f); });
  }
  Add(o, 0, T, Sweep([T](float t) { return 300.0f + 500.0f * t / T; }, [](double p) { return Sin01(p); },
                     [T](float t) { return 0.15f * Gate(t, T, 0.05f, 0.1f); }));
}

void Reward(Buf& o, Rng& rng) {
  const float T = Sec(o.size());
  const float notes[] = {84, 88, 91};  // C6 E6 G6
  for (int k = 0; k < 3; ++k) {
    float hz = MidiHz(notes[k]);
    Add(o, k * 0.06f, T, [hz](float t) { return 0.6f * Bell(t, hz); });
  }
  Biquad hp(Biquad::HighPass, 6000, 0.7f);
  for (std::size_t i = 0; i < o.size(); ++i) {
    float t = Sec(i);
    o[i] += 0.12f * hp.Run(rng.Noise()) * (0.5f + 0.5f * Sin01(9.0 * t)) * Perc(t, 0.05f, 0.3f);
  }
}

void Strength(Buf& o, Rng&) {
  const float T = Sec(o.size()), rise = 0.6f * T;
  Add(o, 0, T, Sweep([rise](float t) {
                       float u = std::min(1.0f, t / rise);
                       return 150.0f * std::pow(4.0f, u) * (1.0f + 0.03f * Sin01(8.0 * t));
                     },
                     Square, [T](float t) { return 0.6f * Gate(t, T, 0.02f, 0.15f); }));
  Add(o, 0, T, [](float t) { return 0.5f * Sin01(75.0 * t) * Perc(t, 0.01f, 0.2f); });
}

void Unlock(Buf& o, Rng& rng) {
  for (float at : {0.0f, 0.07f}) {
    Biquad bp(Biquad::BandPass, 3000, 1.5f);
    Add(o, at, 0.05f, [&](float t) { return 1.2f * bp.Run(rng.Noise()) * Perc(t, 0.0005f, 0.006f); });
  }
  Add(o, 0.18f, Sec(o.size()), [](float t) { return 0.7f * Bell(t, MidiHz(79)); });
  Add(o, 0.36f, Sec(o.size()), [](float t) { return 0.7f * Bell(t, MidiHz(86)); });
}

// A short voiced effort: a pulse train through two vowel formants.
void Grunt(Buf& o, Rng& rng, float f0Start, float f0End, float f1, float f2) {
  const float T = Sec(o.size());
  Biquad form1(Biquad::BandPass, f1, 5.0f), form2(Biquad::BandPass, f2, 8.0f);
  double phase = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    float t = Sec(i), u = t / T;
    float f0 = f0Start + (f0End - f0Start) * u;
    float src = 0;
    for (int k = 1; k * f0 < 3500.0f; ++k) src += Sin01(phase * k) / k;
    src += 0.1f * rng.Noise();
    phase += f0 / kSr;
    float env = Perc(t, 0.025f, 0.35f * T) * (1.0f - u * u * u * u);
    o[i] = env * (form1.Run(src) + 0.7f * form2.Run(src) + 0.05f * src);
  }
}

// Referee whistle: two chambers a few semitones apart, warbled by the pea; a short blast and a
// long one.
void Whistle(Buf& o, Rng& rng) {
  const float T = Sec(o.size());
  Biquad breath(Biquad::BandPass, 3100, 2.0f);
  double pa = 0, pb = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    float t = Sec(i);
    float env = Gate(t - 0.02f * T, 0.28f * T, 0.008f, 0.015f) + Gate(t - 0.4f * T, 0.58f * T, 0.008f, 0.02f);
    float warble = 1.0f + 0.035f * Sin01(28.0 * t);
    float am = 0.75f + 0.25f * Sin01(28.0 * t + 0.25);
    o[i] = env * (am * (Sin01(pa) + 0.8f * Sin01(pb)) + 0.25f * breath.Run(rng.Noise()));
    pa += 2850.0 * warble / kSr;
    pb += 3380.0 * warble / kSr;
  }
}

// Stadium crowd: murmur and cheering bands of noise that swell slowly. The swells complete a
// whole number of cycles over the clip and every filter runs looped, so it repeats seamlessly.
void Crowd(Buf& o, Rng& rng) {
  const std::size_t n = o.size();
  const float T = Sec(n);
  Buf white(n), slow(n);
  for (float& x : white) x = rng.Noise();
  for (float& x : slow) x = rng.Noise();
  Buf murmur = FilterLooped(white, Biquad(Biquad::BandPass, 600, 0.7f));
  Buf cheer = FilterLooped(white, Biquad(Biquad::BandPass, 1500, 1.0f));
  Buf rumble = FilterLooped(white, Biquad(Biquad::LowPass, 250, 0.7f));
  // Babble: the murmur's loudness wanders a few times a second like many voices.
  Buf babble = SmoothLooped(SmoothLooped(slow, 4.0), 4.0);
  for (Buf* b : {&murmur, &cheer, &rumble, &babble}) ScaleToRms(*b, 1.0f);
  const float p1 = rng.Uniform(), p2 = rng.Uniform(), p3 = rng.Uniform();
  for (std::size_t i = 0; i < n; ++i) {
    double u = Sec(i) / T;
    float swell = 0.65f + 0.2f * Sin01(u + p1) + 0.1f * Sin01(2 * u + p2) + 0.05f * Sin01(5 * u + p3);
    float voices = std::clamp(0.75f + 0.3f * babble[i], 0.2f, 1.5f);
    o[i] = murmur[i] * voices * swell + 0.6f * cheer[i] * swell * swell + 0.4f * rumble[i];
  }
}

// Park: a soft breeze with birds chirping now and then. Every chirp is written whole inside the
// loop (wrapping round its end), so the clip repeats seamlessly.
void Park(Buf& o, Rng& rng) {
  const std::size_t n = o.size();
  const float T = Sec(n);
  Buf white(n), slow(n);
  for (float& x : white) x = rng.Noise();
  for (float& x : slow) x = rng.Noise();
  Buf breeze = FilterLooped(white, Biquad(Biquad::LowPass, 400, 0.7f));
  Buf gust = SmoothLooped(SmoothLooped(slow, 0.5), 0.5);
  ScaleToRms(breeze, 1.0f);
  ScaleToRms(gust, 1.0f);
  for (std::size_t i = 0; i < n; ++i) o[i] = 0.35f * breeze[i] * std::clamp(0.7f + 0.3f * gust[i], 0.2f, 1.3f);
  for (float at = 0.3f; at < T - 0.3f; at += 0.6f + 1.4f * rng.Uniform()) {
    float hz = 2600.0f + 1600.0f * rng.Uniform();
    int notes = 2 + static_cast<int>(3 * rng.Uniform());
    for (int k = 0; k < notes; ++k)
      Add(o, at + k * 0.11f, 0.09f,
          Sweep([hz](float t) { return hz * (1.0f + 2.5f * t); }, [](double p) { return Sin01(p); },
                [](float t) { return 0.25f * Perc(t, 0.005f, 0.05f); }),
          true);
  }
}

// Wind across an empty ground: filtered noise whose pitch and loudness wander.
void Wind(Buf& o, Rng& rng) {
  const std::size_t n = o.size();
  Buf white(n), slow(n);
  for (float& x : white) x = rng.Noise();
  for (float& x : slow) x = rng.Noise();
  Buf low = FilterLooped(white, Biquad(Biquad::BandPass, 300, 0.8f));
  Buf high = FilterLooped(white, Biquad(Biquad::BandPass, 900, 1.5f));
  Buf gust = SmoothLooped(SmoothLooped(slow, 0.3), 0.3);
  for (Buf* b : {&low, &high, &gust}) ScaleToRms(*b, 1.0f);
  for (std::size_t i = 0; i < n; ++i) {
    float g = std::clamp(0.6f + 0.4f * gust[i], 0.1f, 1.4f);
    o[i] = low[i] * g + 0.5f * high[i] * g * g;
  }
}

// Rain: a steady hiss with drops ticking on it.
void Rain(Buf& o, Rng& rng) {
  const std::size_t n = o.size();
  Buf white(n);
  for (float& x : white) x = rng.Noise();
  Buf hiss = FilterLooped(white, Biquad(Biquad::HighPass, 2000, 0.7f));
  Buf body = FilterLooped(white, Biquad(Biquad::LowPass, 700, 0.7f));
  ScaleToRms(hiss, 1.0f);
  ScaleToRms(body, 1.0f);
  for (std::size_t i = 0; i < n; ++i) {
    float drop = rng.Uniform() < 0.0015f ? rng.Noise() * 3.0f : 0.0f;
    o[i] = 0.6f * hiss[i] + 0.3f * body[i] + drop;
  }
}

// A night ground: crickets pulsing over a faint low hum of the town.
void Night(Buf& o, Rng& rng) {
  const std::size_t n = o.size();
  const float T = Sec(n);
  Buf white(n);
  for (float& x : white) x = rng.Noise();
  Buf hum = FilterLooped(white, Biquad(Biquad::LowPass, 150, 0.7f));
  ScaleToRms(hum, 1.0f);
  const double chirps = std::round(T * 2.0);  // whole chirps per loop
  for (std::size_t i = 0; i < n; ++i) {
    double u = Sec(i) / T;
    float pulse = std::max(0.0f, Sin01(u * chirps)) * (0.5f + 0.5f * std::max(0.0f, Sin01(u * chirps * 12)));
    o[i] = 0.25f * hum[i] + 0.4f * pulse * Sin01(4200.0 * Sec(i));
  }
}

// A full stadium: the crowd with a chant's drum beat under it.
void Stadium(Buf& o, Rng& rng) {
  Crowd(o, rng);
  const float T = Sec(o.size());
  const float beat = T / std::round(T * 2.0f);
  for (float at = 0; at < T; at += beat)
    Add(o, at, 0.3f,
        Sweep([](float t) { return 55.0f + 60.0f * std::exp(-t / 0.03f); }, [](double p) { return Sin01(p); },
              [](float t) { return 0.8f * Perc(t, 0.002f, 0.15f); }),
        true);
}

// Menu tune: eight bars of chords, bass, drums and a lead; every note is written around the end
// of the loop so tails ring into its start.
void MenuMusic(Buf& o, Rng& rng) {
  const std::size_t n = o.size();
  const float beat = Sec(n) / 32.0f;
  Buf pad(n), bass(n), drums(n), lead(n);

  struct Chord {
    float root;
    float notes[3];
  };
  const Chord chords[8] = {{36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}},
                           {36, {60, 64, 67}}, {43, {59, 62, 67}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}};
  for (int bar = 0; bar < 8; ++bar) {
    const float at = bar * 4 * beat, len = 4 * beat;
    auto padEnv = [len](float gain) {
      return [len, gain](float t) {
        return gain * std::min(1.0f, t / 0.15f) * (t < len ? 1.0f : std::max(0.0f, 1.0f - (t - len) / 0.35f));
      };
    };
    auto padWave = [](double p) { return Harmonics(p, {1.0f, 0.5f, 0.33f}); };
    for (float m : chords[bar].notes) {
      float hz = MidiHz(m);
      // Two slightly detuned voices per note for a soft chorus.
      Add(pad, at, len + 0.35f, Sweep([hz](float) { return hz; }, padWave, padEnv(0.1f)), true);
      Add(pad, at, len + 0.35f, Sweep([hz](float) { return hz * 1.004f; }, padWave, padEnv(0.07f)), true);
    }
    const float r = chords[bar].root;
    const struct { float beat, beats, midi; } line[] = {{0, 1, r}, {1.5f, 0.5f, r}, {2, 1, r}, {3, 0.5f, r + 7}, {3.5f, 0.5f, r + 12}};
    for (const auto& b : line) {
      float hz = MidiHz(b.midi), dur = b.beats * beat * 0.95f;
      Add(bass, at + b.beat * beat, dur, Sweep([hz](float) { return hz; }, [](double p) { return Harmonics(p, {1.0f, 0.35f, 0.15f}); },
                                               [dur](float t) { return Perc(t, 0.004f, 0.35f) * Gate(t, dur, 0, 0.03f); }),
          true);
    }
    std::vector<float> kicks = {0, 2};
    if (bar % 2 == 1) kicks.push_back(2.5f);
    for (float k : kicks)
      Add(drums, at + k * beat, 0.4f, Sweep([](float t) { return 45.0f + 85.0f * std::exp(-t / 0.035f); },
                                            [](double p) { return Sin01(p); },
                                            [](float t) { return 0.9f * Perc(t, 0.001f, 0.18f); }),
          true);
    std::vector<float> snares = {1, 3};
    if (bar == 7) snares.insert(snares.end(), {3.5f, 3.75f});
    for (float s : snares) {
      Add(drums, at + s * beat, 0.25f,
          [bp = Biquad(Biquad::BandPass, 1800.0f, 0.8f), &rng](float t) mutable {
            return 0.45f * std::min(1.0f, t / 0.001f) *
                   (0.5f * Sin01(185.0 * t) * std::exp(-t / 0.05f) + 1.5f * bp.Run(rng.Noise()) * std::exp(-t / 0.09f));
          },
          true);
    }
    for (int h = 0; h < 8; ++h) {
      float amp = h % 2 ? 0.18f : 0.11f;
      Add(drums, at + h * 0.5f * beat, 0.08f,
          [hp = Biquad(Biquad::HighPass, 7000.0f, 0.7f), amp, &rng](float t) mutable {
            return amp * std::min(1.0f, t / 0.001f) * hp.Run(rng.Noise()) * std::exp(-t / 0.025f);
          },
          true);
    }
  }
  const struct { float beat, beats, midi; } melody[] = {
      {0, 1, 76},    {1, 1, 79},    {2, 0.5f, 76}, {2.5f, 0.5f, 74}, {3, 1, 72},      {4, 1.5f, 74}, {5.5f, 0.5f, 71},
      {6, 1, 74},    {7, 1, 79},    {8, 1, 76},    {9, 1, 72},       {10, 1, 69},     {11, 1, 72},   {12, 1.5f, 74},
      {13.5f, 0.5f, 72}, {14, 2, 69}, {16, 1, 76}, {17, 1, 79},      {18, 1, 81},     {19, 1, 79},   {20, 1, 79},
      {21, 1, 74},   {22, 1, 71},   {23, 1, 74},   {24, 1, 77},      {25, 0.5f, 76},  {25.5f, 0.5f, 74}, {26, 1, 72},
      {27, 1, 69},   {28, 1, 71},   {29, 1, 74},   {30, 1.5f, 79},   {31.5f, 0.5f, 74}};
  for (const auto& m : melody) {
    float hz = MidiHz(m.midi), dur = m.beats * beat;
    Add(lead, m.beat * beat, dur + 0.06f,
        Sweep([hz](float t) { return hz * (1.0f + (t > 0.15f ? 0.004f * Sin01(5.0 * t) : 0.0f)); }, Triangle,
              [dur](float t) {
                float a = std::min(1.0f, t / 0.008f) * (t < 0.1f ? 1.0f - 0.25f * t / 0.1f : 0.75f);
                return t < dur ? a : a * std::max(0.0f, 1.0f - (t - dur) / 0.06f);
              }),
        true);
  }
  pad = FilterLooped(pad, Biquad(Biquad::LowPass, 2500, 0.7f));
  for (std::size_t i = 0; i < n; ++i) o[i] = pad[i] + 0.5f * bass[i] + 0.55f * drums[i] + 0.3f * lead[i];
}

struct Recipe {
  const char* name;
  void (*make)(Buf&, Rng&);
  bool loops;
  float peak;
};

const Recipe kRecipes[] = {
    {"click", Click, false, 0.6f},
    {"kick", Kick, false, 0.9f},
    {"fielder_kick", FielderKick, false, 0.8f},
    {"coin", Coin, false, 0.7f},
    {"slide", Slide, false, 0.7f},
    {"magnet", Magnet, false, 0.6f},
    {"confetti", Confetti, false, 0.7f},
    {"win", Win, false, 0.8f},
    {"fail", Fail, false, 0.7f},
    {"reward_fill", RewardFill, false, 0.6f},
    {"reward", Reward, false, 0.75f},
    {"strength", Strength, false, 0.7f},
    {"unlock", Unlock, false, 0.75f},
    {"grunt1", [](Buf& o, Rng& r) { Grunt(o, r, 130, 95, 640, 1190); }, false, 0.7f},
    {"grunt2", [](Buf& o, Rng& r) { Grunt(o, r, 110, 80, 500, 850); }, false, 0.7f},
    {"grunt3", [](Buf& o, Rng& r) { Grunt(o, r, 165, 120, 800, 1250); }, false, 0.7f},
    {"whistle", Whistle, false, 0.6f},
    {"crowd", Crowd, true, 0.5f},
    {"park", Park, true, 0.4f},
    {"wind", Wind, true, 0.4f},
    {"rain", Rain, true, 0.4f},
    {"night", Night, true, 0.35f},
    {"stadium", Stadium, true, 0.5f},
    {"menu_music", MenuMusic, true, 0.6f},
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

std::vector<float> SoundSynth::Make(const std::string& name, std::size_t frames) {
  const Recipe* r = Find(name);
  if (!r || frames == 0) return {};
  Buf o(frames, 0.0f);
  Rng rng(SeedOf(name));
  r->make(o, rng);
  if (!r->loops) {
    // One-shots start and end at rest, whatever the recipe left there.
    std::size_t in = std::min(frames / 4, Frames(0.001f)), out = std::min(frames / 4, Frames(std::min(0.03f, Sec(frames) * 0.1f)));
    for (std::size_t i = 0; i < in; ++i) o[i] *= static_cast<float>(i) / in;
    for (std::size_t i = 0; i < out; ++i) o[frames - 1 - i] *= static_cast<float>(i) / out;
  }
  float peak = 0;
  for (float x : o) peak = std::max(peak, std::abs(x));
  if (peak > 0)
    for (float& x : o) x *= r->peak / peak;
  return o;
}

}  // namespace engine

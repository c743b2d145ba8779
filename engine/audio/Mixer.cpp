#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Mixer::Mixer() {
  voices_.reserve(kReservedVoices);
  tails_.reserve(kReservedVoices);
  right_.reserve(8192);  // larger than any device block, so mixing does not allocate
  // The published copy, the one Render may still hold, and the next: made now with room for every
  // voice, so the first sounds of play take no memory.
  for (std::size_t i = 0; i < kSnapshotBuffers; ++i) {
    auto b = std::make_shared<std::vector<Channel>>();
    b->reserve(kReservedVoices);
    buffers_.push_back(std::move(b));
  }
}

void Mixer::Publish(const std::vector<Channel>& channels) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Into a buffer that neither Render nor the published pointer holds (Render takes its copy
  // under this lock), so publishing a change allocates nothing once there are a few.
  std::shared_ptr<std::vector<Channel>> next;
  for (const auto& b : buffers_)
    if (b.use_count() == 1) {
      next = b;
      break;
    }
  if (!next) {
    next = std::make_shared<std::vector<Channel>>();
    buffers_.push_back(next);
  }
  *next = channels;
  published_ = std::move(next);
  // A spare copy lets go of the clips it named (keeping its room), so a clip the bank has dropped
  // is freed once nothing plays it.
  for (const auto& b : buffers_)
    if (b != published_ && b.use_count() == 1) b->clear();
}

bool Mixer::Publishes(std::uint64_t id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return published_ && std::any_of(published_->begin(), published_->end(), [&](const Channel& c) { return c.id == id; });
}

std::size_t Mixer::publishedChannels() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return published_ ? published_->size() : 0;
}

void Mixer::SetMasterVolume(float volume) {
  master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

std::uint64_t Mixer::StepOf(const AudioSamples& s) {
  const int rate = std::clamp(s.rate, 1, kSampleRate);
  return (static_cast<std::uint64_t>(rate) << kFractionBits) / kSampleRate;
}

float Mixer::ValueAt(const AudioSamples& s, std::uint64_t pos, bool loop) {
  const std::size_t i = static_cast<std::size_t>(pos >> kFractionBits);
  const float a = SampleToFloat(s.data[i]);
  const std::uint32_t fraction = static_cast<std::uint32_t>(pos);
  if (fraction == 0) return a;
  const float b = i + 1 < s.size() ? SampleToFloat(s.data[i + 1]) : loop ? SampleToFloat(s.data[0]) : 0.0f;
  return a + (b - a) * (static_cast<float>(fraction) * (1.0f / 4294967296.0f));
}

void Mixer::RetireToTail(const Voice& v) {
  if (!v.done && v.samples && v.gain > 0) tails_.push_back({v.samples, v.pos, v.loop, v.gain, kFadeFrames, v.step, v.pan});
}

void Mixer::PanGains(float pan, float& left, float& right) {
  pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
  left = std::min(1.0f, 1.0f - pan);
  right = std::min(1.0f, 1.0f + pan);
}

void Mixer::Render(float* out, int frames, int outChannels) {
  if (!out || frames <= 0 || outChannels <= 0) return;
  std::fill(out, out + static_cast<std::size_t>(frames) * outChannels, 0.0f);
  if (paused_) return;

  std::shared_ptr<const std::vector<Channel>> snapshot;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    snapshot = published_;
  }
  // The left mix goes into the first output channel, the right into right_; both are spread over
  // the output channels at the end.
  auto at = [&](int i) -> float& { return out[static_cast<std::size_t>(i) * outChannels]; };
  right_.assign(static_cast<std::size_t>(frames), 0.0f);

  for (Voice& v : voices_) v.seen = false;
  if (snapshot) {
    for (const Channel& ch : *snapshot) {
      if (!ch.samples || ch.samples->empty()) continue;
      const float target = ch.mute || !std::isfinite(ch.volume) ? 0.0f : std::clamp(ch.volume, 0.0f, 1.0f);
      auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == ch.id; });
      if (it == voices_.end()) {
        voices_.push_back({ch.id, ch.samples, ch.playCount, 0, target, false, false, ch.loop, StepOf(*ch.samples), ch.pan});
        it = voices_.end() - 1;
      } else if (it->playCount != ch.playCount || it->samples != ch.samples) {
        RetireToTail(*it);
        *it = {ch.id, ch.samples, ch.playCount, 0, target, false, false, ch.loop, StepOf(*ch.samples), ch.pan};
      }
      Voice& v = *it;
      v.seen = true;
      v.loop = ch.loop;
      v.pan = ch.pan;
      float gl, gr;
      PanGains(v.pan, gl, gr);
      if (v.done) {
        v.gain = target;
        continue;
      }
      const AudioSamples& s = *v.samples;
      const std::uint64_t end = static_cast<std::uint64_t>(s.size()) << kFractionBits;
      const float from = v.gain, step = (target - from) / frames;
      for (int i = 0; i < frames; ++i) {
        if (v.pos >= end) {
          if (!v.loop) {
            v.done = true;
            break;
          }
          v.pos -= end;  // the fraction carries over, so a slow clip's loop keeps its length
        }
        // Volume changes glide over one block so a switch flipped mid-sound does not click.
        const float x = ValueAt(s, v.pos, v.loop) * (from + step * (i + 1));
        at(i) += x * gl;
        right_[static_cast<std::size_t>(i)] += x * gr;
        v.pos += v.step;
      }
      v.gain = target;
    }
  }
  for (Voice& v : voices_)
    if (!v.seen) RetireToTail(v);
  std::erase_if(voices_, [](const Voice& v) { return !v.seen; });

  for (Tail& t : tails_) {
    const AudioSamples& s = *t.samples;
    float gl, gr;
    PanGains(t.pan, gl, gr);
    const std::uint64_t end = static_cast<std::uint64_t>(s.size()) << kFractionBits;
    for (int i = 0; i < frames && t.left > 0; ++i, --t.left) {
      if (t.pos >= end) {
        if (!t.loop) {
          t.left = 0;
          break;
        }
        t.pos -= end;
      }
      const float x = ValueAt(s, t.pos, t.loop) * t.gain * static_cast<float>(t.left - 1) / kFadeFrames;
      at(i) += x * gl;
      right_[static_cast<std::size_t>(i)] += x * gr;
      t.pos += t.step;
    }
  }
  std::erase_if(tails_, [](const Tail& t) { return t.left <= 0; });

  const float masterTarget = master_, masterFrom = masterGain_, masterStep = (masterTarget - masterFrom) / frames;
  const float release = std::exp(-1.0f / (kReleaseSeconds * kSampleRate));
  for (int i = 0; i < frames; ++i) {
    const float m = masterFrom + masterStep * (i + 1);
    float l = at(i) * m, r = right_[static_cast<std::size_t>(i)] * m;
    if (!std::isfinite(l)) l = 0;
    if (!std::isfinite(r)) r = 0;
    // The limiter: the envelope jumps to a new peak and falls back slowly; above the limit the
    // mix is scaled so the peak lands on it.
    const float peak = std::max(std::fabs(l), std::fabs(r));
    envelope_ = std::max(peak, envelope_ * release);
    if (envelope_ > kLimit) {
      const float g = kLimit / envelope_;
      l *= g;
      r *= g;
      ++limited_;
    }
    peakOut_ = std::max(peakOut_, std::max(std::fabs(l), std::fabs(r)));
    float* frame = out + static_cast<std::size_t>(i) * outChannels;
    if (outChannels == 1) {
      frame[0] = (l + r) * 0.5f;
    } else {
      for (int c = 0; c < outChannels; ++c) frame[c] = c % 2 ? r : l;
    }
  }
  masterGain_ = masterTarget;
}

}  // namespace engine

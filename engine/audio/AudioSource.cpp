/*
 * Records when a source was started on the engine's real-time clock; isPlaying and time work out
 * the rest on request, so nothing here needs a per-frame update.
 */
#include "engine/audio/AudioSource.h"

#include <atomic>

namespace engine {

std::uint64_t AudioSource::NextId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}

void AudioSource::Play() {
  if (!clip) return;
  playing_ = true;
  startedAt_ = engine().realtimeSinceStartup();
  ++playCount_;
}

void AudioSource::Stop() { playing_ = false; }

void AudioSource::Cue(const AudioClip& next) { cued_ = next.name; }

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  // A clip.length of 2 gives false from 2 seconds on.
  return engine().realtimeSinceStartup() - startedAt_ < clip.length;
}

float AudioSource::time() const {
  return isPlaying() ? static_cast<float>(engine().realtimeSinceStartup() - startedAt_) : 0.0f;
}

}  // namespace engine

#pragma once
// One audio channel: a clip, a volume and whether it is playing. A clip that does not loop stops
// by itself when its length has passed (real time: sound keeps going while the game is paused).
#include <cstdint>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1.0f;
  float gain = 1.0f;  // of this play only (a hard kick plays louder), on top of volume
  float pan = 0.0f;   // -1 left .. +1 right
  bool loop = false;
  bool mute = false;

  void Play();
  void Stop();
  // Names the clip this source is about to play, so a clip made on demand is ready when it
  // starts; what plays now is left alone.
  void Cue(const AudioClip& next);
  bool isPlaying() const;
  // Seconds since the clip was started; 0 when stopped.
  float time() const;
  int playCount() const { return playCount_; }

  // For the mixer: set by Play, cleared by Stop. The mixer ends a non-looping clip itself, so
  // this stays set after the clip has run out.
  bool playRequested() const { return playing_; }
  // Unique for the run, never reused, so the mixer can follow a source across frames.
  std::uint64_t audioId() const { return id_; }
  // For the device: the clip last cued, handed over once.
  bool hasCue() const { return !cued_.empty(); }
  std::string TakeCue() { return std::exchange(cued_, {}); }

 private:
  static std::uint64_t NextId();

  const std::uint64_t id_ = NextId();
  bool playing_ = false;
  double startedAt_ = 0;
  int playCount_ = 0;
  std::string cued_;
};

}  // namespace engine

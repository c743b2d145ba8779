#pragma once
// One audio channel: a clip, a volume and whether it is playing. A clip that does not loop stops
// by itself when its length has passed (real time: sound keeps going while the game is paused).
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1.0f;
  bool loop = false;
  bool mute = false;

  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds since the clip was started; 0 when stopped.
  float time() const;
  int playCount() const { return playCount_; }

 private:
  bool playing_ = false;
  double startedAt_ = 0;
  int playCount_ = 0;
};

}  // namespace engine

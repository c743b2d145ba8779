#pragma once
// Mixes the playing channels into the output. The game thread publishes what each channel is
// doing once a frame; Render, on the audio thread or in a test, reads only that published copy
// and keeps each channel's play position itself. A clip kept below the output rate is stepped
// through more slowly and read between its samples (linearly; such clips carry nothing high).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioSamples.h"

namespace engine {

class Mixer {
 public:
  static constexpr int kSampleRate = kAudioOutputRate;
  // A channel that stops or is replaced fades out over this many frames instead of clicking.
  static constexpr int kFadeFrames = 256;

  // Voices and fading tails the audio thread holds room for, so mixing does not allocate.
  static constexpr std::size_t kReservedVoices = 64;

  struct Channel {
    std::uint64_t id = 0;  // the source; a channel missing from a later publish stops
    std::shared_ptr<const AudioSamples> samples;  // mono clip at its own rate
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    int playCount = 0;  // a new count, or other samples, starts the clip again from its beginning
    float pan = 0;      // -1 hard left .. 0 centre (full in both) .. +1 hard right
    bool operator==(const Channel&) const = default;
  };

  Mixer();

  // Game thread.
  void Publish(const std::vector<Channel>& channels);
  std::size_t publishedChannels() const;
  bool Publishes(std::uint64_t id) const;

  // Fills frames of interleaved output: left and right with each channel at its pan (a single
  // output channel gets their average, more than two repeat them). A limiter holds the mix under
  // kLimit: it turns the whole mix down at once when a peak would pass it and lets it back up
  // over kReleaseSeconds, so loud moments never clip. While paused it writes silence and no
  // channel moves on.
  void Render(float* out, int frames, int outChannels = 1);

  static constexpr float kLimit = 0.95f;  // -0.45 dB: above the loudest single clip, under full scale
  static constexpr float kReleaseSeconds = 0.08f;
  // Render's own figures since the mixer was made (read on the thread that renders).
  float peakOut() const { return peakOut_; }           // the loudest sample written
  std::int64_t limitedFrames() const { return limited_; }  // frames the limiter turned down

  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  void SetMasterVolume(float volume);
  float masterVolume() const { return master_; }

 private:
  // Play positions are in clip samples with a 32-bit fraction, advanced by the clip's rate over
  // the output's each output frame.
  static constexpr int kFractionBits = 32;
  struct Voice {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioSamples> samples;
    int playCount = 0;
    std::uint64_t pos = 0;
    float gain = 0;
    bool done = false;
    bool seen = false;
    bool loop = false;
    std::uint64_t step = 0;
    float pan = 0;
  };
  struct Tail {
    std::shared_ptr<const AudioSamples> samples;
    std::uint64_t pos = 0;
    bool loop = false;
    float gain = 0;
    int left = kFadeFrames;
    std::uint64_t step = 0;
    float pan = 0;
  };
  // Left and right gains of a pan: the centre keeps full level on both sides.
  static void PanGains(float pan, float& left, float& right);

  static std::uint64_t StepOf(const AudioSamples& s);
  // The clip at a play position: the sample itself on a whole position, else the line to the
  // next one (round the seam for a loop, to rest after a one-shot's end).
  static float ValueAt(const AudioSamples& s, std::uint64_t pos, bool loop);

  void RetireToTail(const Voice& v);

  static constexpr std::size_t kSnapshotBuffers = 3;

  mutable std::mutex mutex_;
  std::shared_ptr<const std::vector<Channel>> published_;
  std::vector<std::shared_ptr<std::vector<Channel>>> buffers_;  // every published copy, reused
  std::atomic<bool> paused_{false};
  std::atomic<float> master_{1.0f};

  // Render's own state.
  std::vector<Voice> voices_;
  std::vector<Tail> tails_;
  std::vector<float> right_;  // the right side of the block while it is mixed; the left is out's first channel
  float masterGain_ = 1.0f;
  float envelope_ = 0;  // the limiter's hold on recent peaks
  float peakOut_ = 0;
  std::int64_t limited_ = 0;
};

}  // namespace engine

#pragma once
// The sound output of one engine: an SDL audio device fed by the Mixer from the SoundBank.
// Each frame (frame-end hook) it publishes what every active AudioSource is playing; the audio
// thread never touches game state. Without a usable device it logs one line and stays silent,
// and everything else keeps working. SDL_AUDIODRIVER picks the driver (`dummy` when headless).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"

namespace engine {

class Engine;

class AudioDevice {
 public:
  static constexpr int kOutputChannels = 2;
  static constexpr int kBufferFrames = 1024;  // about 23 ms
  static constexpr int kDummyBufferFrames = 256;
  // A bank without a worker thread makes its queued clips for about this long each frame.
  static constexpr double kMakeSliceSeconds = 0.006;

  // Opens the default output and hooks into the engine's frame end. The device must be
  // destroyed before the engine.
  static std::unique_ptr<AudioDevice> Open(Engine& engine, SoundBank bank);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // True when a device (the dummy one included) is running.
  bool isOpen() const { return device_ != 0; }
  // The SDL driver in use; empty when no device opened.
  const std::string& driver() const { return driver_; }

  // Paused output is silent and every clip holds its place (window out of focus, full-screen ad).
  void SetPaused(bool paused);
  bool paused() const { return mixer_.paused(); }
  void SetMasterVolume(float volume) { mixer_.SetMasterVolume(volume); }
  float masterVolume() const { return mixer_.masterVolume(); }

  // What the frame-end hook does: has the bank make what sources cued, and hands the mixer every
  // enabled, active source that has been started and not stopped.
  void Publish();

  Mixer& mixer() { return mixer_; }
  SoundBank& bank() { return bank_; }
  const SoundBank& bank() const { return bank_; }

 private:
  AudioDevice(Engine& engine, SoundBank bank);
  static void Feed(void* self, std::uint8_t* stream, int bytes);

  Engine& engine_;
  SoundBank bank_;
  Mixer mixer_;
  std::uint32_t device_ = 0;
  bool sdlAudio_ = false;
  std::string driver_;
  int hook_ = 0;
  std::vector<Mixer::Channel> channels_, lastPublished_;
  bool publishedOnce_ = false;
};

}  // namespace engine

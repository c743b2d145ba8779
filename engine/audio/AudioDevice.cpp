#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#if !defined(__EMSCRIPTEN__)
#include <alsa/asoundlib.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
#if defined(__EMSCRIPTEN__)
// The browser's audio has no ALSA underneath and nothing to route.
struct AlsaLinesToLog {
  void Flush() {}
};
#else
// The sound library reports every step of a failed device search on stderr itself. While the
// device opens, its lines are kept and go to the game's log; at other times (its own threads)
// they are dropped, since the log is the main thread's.
std::vector<std::string>* g_alsaLines = nullptr;

void KeepAlsaLine(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  if (!g_alsaLines) return;
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  std::string where = std::string(file ? file : "?") + ":" + std::to_string(line) + " " + (function ? function : "?");
  g_alsaLines->push_back("audio: ALSA " + where + ": " + text + (err ? std::string(" (") + snd_strerror(err) + ")" : ""));
}

// Routes the sound library's lines to the log for as long as it lives.
class AlsaLinesToLog {
 public:
  AlsaLinesToLog() {
    snd_lib_error_set_handler(KeepAlsaLine);
    g_alsaLines = &lines_;
  }
  ~AlsaLinesToLog() {
    Flush();
    g_alsaLines = nullptr;
  }
  void Flush() {
    for (const auto& l : lines_) Log::Info(l);
    lines_.clear();
  }
  AlsaLinesToLog(const AlsaLinesToLog&) = delete;
  AlsaLinesToLog& operator=(const AlsaLinesToLog&) = delete;

 private:
  std::vector<std::string> lines_;
};
#endif
}  // namespace

AudioDevice::AudioDevice(Engine& engine, SoundBank bank) : engine_(engine), bank_(std::move(bank)) {
  // Room for as many playing sources as the mixer has voices, before the first one starts.
  channels_.reserve(Mixer::kReservedVoices);
  lastPublished_.reserve(Mixer::kReservedVoices);
}

std::unique_ptr<AudioDevice> AudioDevice::Open(Engine& engine, SoundBank bank) {
  std::unique_ptr<AudioDevice> d(new AudioDevice(engine, std::move(bank)));
  d->hook_ = engine.AddHook(Phase::FrameEnd, [dev = d.get()] { dev->Publish(); });

  AlsaLinesToLog alsaLines;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    alsaLines.Flush();
    Log::Error(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silent");
    return d;
  }
  d->sdlAudio_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kOutputChannels;
  // Nobody hears the dummy driver, and its thread sleeps a buffer or two at a time, which closing
  // the device waits out: a short buffer keeps a headless run from waiting at quit.
  const char* driverName = SDL_GetCurrentAudioDriver();
  const bool dummy = driverName && std::string(driverName) == "dummy";
  want.samples = dummy ? kDummyBufferFrames : kBufferFrames;
  want.callback = [](void* self, Uint8* stream, int bytes) { Feed(self, stream, bytes); };
  want.userdata = d.get();
  // No changes allowed: SDL converts to whatever the hardware wants, the mixer stays at 44.1 kHz.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    alsaLines.Flush();
    Log::Error(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d->sdlAudio_ = false;
    return d;
  }
  d->device_ = id;
  const char* driver = SDL_GetCurrentAudioDriver();
  d->driver_ = driver ? driver : "";
  SDL_PauseAudioDevice(id, 0);
  Log::Info("audio: " + d->driver_ + " output, 44100 Hz stereo");
  return d;
}

AudioDevice::~AudioDevice() {
  // Stop the audio thread before anything it reads goes away.
  if (device_) SDL_CloseAudioDevice(device_);
  if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  engine_.RemoveHook(hook_);
}

void AudioDevice::Feed(void* self, std::uint8_t* stream, int bytes) {
  auto* d = static_cast<AudioDevice*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * kOutputChannels);
  d->mixer_.Render(reinterpret_cast<float*>(stream), frames, kOutputChannels);
}

void AudioDevice::SetPaused(bool paused) {
  mixer_.SetPaused(paused);
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::Publish() {
  // Gathered into a buffer kept between frames; the mixer gets a new copy only when something
  // changed, so a steady frame allocates nothing.
  // Without a worker thread the bank's queue is made here, a slice a frame.
  if (!bank_.hasWorker()) bank_.MakeQueued(kMakeSliceSeconds);
  channels_.clear();
  engine_.ForEachObjectOfType<AudioSource>([&](AudioSource* s) {
    if (s->hasCue()) bank_.Prepare(s->TakeCue());
    if (!s->enabled() || !s->playRequested() || !s->clip) return;
    // A clip still being made at start-up joins the mix on the first frame after it is ready.
    std::shared_ptr<const SoundBank::Samples> samples = bank_.ShareIfReady(s->clip.name);
    if (!samples) return;
    channels_.push_back({s->audioId(), std::move(samples), s->volume * s->gain, s->mute, s->loop, s->playCount(), s->pan});
  });
  if (publishedOnce_ && channels_ == lastPublished_) return;
  lastPublished_ = channels_;
  publishedOnce_ = true;
  mixer_.Publish(channels_);
}

}  // namespace engine

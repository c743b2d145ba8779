#pragma once
// The samples of every clip, made by SoundSynth from the clips' names and lengths, either at once
// (Generate) or on a worker thread while the game starts (GenerateInBackground). Without a worker
// (the browser build has one thread) the queued clips are made in slices by MakeQueued, which the
// frames call, and a clip asked for before its turn is made there and then.
// A clip marked onDemand (the long beds of sound behind a level) is not made at start: the game
// asks for it ahead of time (Prepare) and the worker makes it; asking for another such clip lets
// the bank drop the one before, which lives on only while something still plays it. So only the
// current level's bed is kept beside the short effects and the music.
// A name the bank does not know plays as a short silence, reported once.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSamples.h"

namespace engine {

class SoundBank {
 public:
  using Samples = AudioSamples;  // mono, 16-bit, at the clip's own rate
  static constexpr int kSampleRate = kAudioOutputRate;
  static constexpr float kSilenceSeconds = 0.1f;

  // The browser build runs on one thread: its bank has no worker.
#if defined(__EMSCRIPTEN__)
  static constexpr bool kWorkerByDefault = false;
#else
  static constexpr bool kWorkerByDefault = true;
#endif
  SoundBank() = default;
  explicit SoundBank(bool workerThread) : workerThread_(workerThread) {}
  SoundBank(SoundBank&&) noexcept = default;
  SoundBank& operator=(SoundBank&&) noexcept;
  ~SoundBank();

  // Makes every clip, on-demand ones too; see Add.
  void Generate(const std::vector<AudioClip>& clips);
  // The same on a worker thread, shortest clips first, so start-up does not wait for the music;
  // on-demand clips are only noted, to be made when asked for.
  // Names without a recipe are reported (and made silent) here, on the calling thread.
  void GenerateInBackground(const std::vector<AudioClip>& clips);
  // Makes one clip with round(length * rate) samples (at least one), at the clip's rate within
  // kAudioMinClipRate..kAudioOutputRate, replacing a clip of the same name. A name without a
  // recipe gets silence of that length and an error line.
  void Add(const AudioClip& clip);
  // Has the worker make an on-demand clip that is not kept (without waiting) and lets every other
  // on-demand clip go. Anything else, or an unknown name, is left as it is.
  void Prepare(const std::string& name);

  // Makes queued clips on this thread, one after another, until about `seconds` have gone (at
  // least one clip when any waits). True when none is left waiting.
  bool MakeQueued(double seconds);
  bool hasWorker() const { return workerThread_; }

  bool Has(const std::string& name) const { return clips_.count(name) > 0; }
  std::size_t size() const { return clips_.size(); }
  // True once every clip to be kept has its samples and none is being made.
  bool ready() const;
  // Where a clip stands: kept, being made, or neither (an on-demand clip not asked for, or let go).
  enum class ClipState { Unknown, NotKept, Making, Kept };
  ClipState StateOf(const std::string& name) const;
  // Bytes of samples in memory: what the bank keeps, and dropped clips that still play.
  std::size_t residentBytes() const;
  // Samples of a clip, waiting for the worker to make it if need be; an unknown name gives
  // kSilenceSeconds of silence and one error line per name.
  const Samples& Get(const std::string& name) { return *Share(name); }
  // The same, shared, so the mixer can hold the samples while it plays them.
  std::shared_ptr<const Samples> Share(const std::string& name);
  // The same without waiting: null while the worker is still making the clip (an on-demand clip
  // that is not kept is asked for here, so it joins a moment late rather than never).
  std::shared_ptr<const Samples> ShareIfReady(const std::string& name);

 private:
  enum State : int { kIdle, kMaking, kReady };
  struct Slot {
    std::string name;
    std::size_t frames = 0;
    int rate = kAudioOutputRate;
    bool onDemand = false;
    std::atomic<int> state{kIdle};
    std::shared_ptr<const Samples> samples;  // written before kReady, by the worker or at once
    std::weak_ptr<const Samples> dropped;    // an on-demand clip let go while it may still play
  };
  // What the worker takes its jobs from; shared with it, so the bank may go while it works.
  struct Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Slot>> jobs;
    bool stop = false;
  };
  static int RateOf(const AudioClip& clip);
  static std::size_t FramesOf(const AudioClip& clip);
  std::shared_ptr<Slot> SlotFor(const AudioClip& clip) const;
  std::shared_ptr<const Samples> Silence();
  void Enqueue(std::vector<std::shared_ptr<Slot>> slots);
  void StopWorker();
  // Takes a waiting slot out of the queue and makes it on this thread; false when it is not waiting.
  bool MakeNow(const std::shared_ptr<Slot>& slot);
  static void Make(Slot& slot);

  std::unordered_map<std::string, std::shared_ptr<Slot>> clips_;
  std::unordered_set<std::string> reported_;
  std::shared_ptr<const Samples> silence_;
  std::shared_ptr<Queue> queue_;
  std::thread worker_;
  bool workerThread_ = kWorkerByDefault;
};

}  // namespace engine

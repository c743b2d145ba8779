/*
 * Builds clip samples through SoundSynth and hands them out as shared, read-only buffers. Each
 * clip has a slot whose state runs from idle through making to ready; the samples may be read only
 * once an acquire load has seen ready. Waiting slots sit in a mutex-guarded queue, drained by the
 * worker thread or, without one, by MakeQueued and MakeNow on the caller's thread. The clip map
 * and the set of reported names have no lock, so calls on a bank must not overlap.
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace engine {

SoundBank& SoundBank::operator=(SoundBank&& other) noexcept {
  if (this != &other) {
    // Must come before worker_ is assigned: assigning to a std::thread that is still joinable ends
    // the program.
    StopWorker();
    clips_ = std::move(other.clips_);
    reported_ = std::move(other.reported_);
    silence_ = std::move(other.silence_);
    queue_ = std::move(other.queue_);
    worker_ = std::move(other.worker_);
    workerThread_ = other.workerThread_;
  }
  return *this;
}

SoundBank::~SoundBank() { StopWorker(); }

void SoundBank::StopWorker() {
  if (!worker_.joinable()) return;
  // The worker owns what it touches (its queue and the slots), so at quit it may finish the clip
  // in hand on its own instead of holding the exit up for the rest.
  {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    // Set under the mutex so that a worker between testing its wait condition and falling asleep
    // cannot miss the wake-up.
    queue_->stop = true;
  }
  queue_->wake.notify_all();
  worker_.detach();
}

int SoundBank::RateOf(const AudioClip& clip) { return std::clamp(clip.sampleRate, kAudioMinClipRate, kAudioOutputRate); }

// NaN and infinity count as zero length, and the floor of one frame keeps the result from being
// empty. If the rate limits allow 22050, 0.5 s gives 11025 frames, while a length of -3 gives 1.
std::size_t SoundBank::FramesOf(const AudioClip& clip) {
  // Content caps lengths well below this; the cap keeps a bad value from eating memory.
  constexpr float kMaxSeconds = 600.0f;
  float seconds = std::isfinite(clip.length) ? std::clamp(clip.length, 0.0f, kMaxSeconds) : 0.0f;
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * RateOf(clip))));
}

std::shared_ptr<SoundBank::Slot> SoundBank::SlotFor(const AudioClip& clip) const {
  auto slot = std::make_shared<Slot>();
  slot->name = clip.name;
  slot->frames = FramesOf(clip);
  slot->rate = RateOf(clip);
  slot->onDemand = clip.onDemand;
  return slot;
}

void SoundBank::Generate(const std::vector<AudioClip>& clips) {
  for (const AudioClip& c : clips) Add(c);
}

void SoundBank::Add(const AudioClip& clip) {
  std::shared_ptr<Slot> slot = SlotFor(clip);
  Samples samples = SoundSynth::Make(clip.name, slot->frames, slot->rate);
  if (samples.empty()) {
    Log::Error("sound bank: no recipe for clip '" + clip.name + "'; it plays silent");
    samples = Samples(slot->frames, slot->rate);
  }
  reported_.insert(clip.name);
  slot->samples = std::make_shared<const Samples>(std::move(samples));
  // The release store publishes the samples written just above to whoever loads the state with
  // acquire.
  slot->state.store(kReady, std::memory_order_release);
  clips_[clip.name] = std::move(slot);
}

void SoundBank::GenerateInBackground(const std::vector<AudioClip>& clips) {
  std::vector<std::shared_ptr<Slot>> jobs;
  for (const AudioClip& c : clips) {
    reported_.insert(c.name);
    // A name without a recipe is reported now, on this thread, as Generate would.
    if (!SoundSynth::Has(c.name)) {
      Add(c);
      continue;
    }
    std::shared_ptr<Slot> slot = SlotFor(c);
    // A repeated name replaces the earlier slot here, but a job already listed for that slot keeps
    // it alive and is still made.
    clips_[c.name] = slot;
    if (c.onDemand) continue;
    // Set before the slot is queued; set later, it could overwrite the worker's kReady and leave
    // Share waiting for good.
    slot->state.store(kMaking, std::memory_order_relaxed);
    jobs.push_back(std::move(slot));
  }
  // The order goes by frame count, not seconds, so a low-rate clip can come before a shorter one
  // at a higher rate.
  std::stable_sort(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a->frames < b->frames; });
  Enqueue(std::move(jobs));
}

void SoundBank::Make(Slot& slot) {
  slot.samples = std::make_shared<const Samples>(SoundSynth::Make(slot.name, slot.frames, slot.rate));
  slot.state.store(kReady, std::memory_order_release);
  slot.state.notify_all();
}

// Erasing the slot under the lock claims it, so no other thread makes it too; the slow synthesis
// then runs unlocked.
bool SoundBank::MakeNow(const std::shared_ptr<Slot>& slot) {
  if (!queue_) return false;
  {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    auto it = std::find(queue_->jobs.begin(), queue_->jobs.end(), slot);
    if (it == queue_->jobs.end()) return false;
    queue_->jobs.erase(it);
  }
  Make(*slot);
  return true;
}

// The time is checked only after a clip is done, so a long clip can overrun it. With 0.004 s and
// clips of 3 ms each, two are made: 3 ms is under the limit, 6 ms is past it. With a worker, true
// does not mean the clip it has in hand is finished.
bool SoundBank::MakeQueued(double seconds) {
  if (!queue_) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    std::shared_ptr<Slot> job;
    {
      std::lock_guard<std::mutex> lock(queue_->mutex);
      if (queue_->jobs.empty()) return true;
      job = std::move(queue_->jobs.front());
      queue_->jobs.pop_front();
    }
    Make(*job);
    if (std::chrono::steady_clock::now() >= until) break;
  }
  std::lock_guard<std::mutex> lock(queue_->mutex);
  return queue_->jobs.empty();
}

void SoundBank::Enqueue(std::vector<std::shared_ptr<Slot>> slots) {
  if (slots.empty()) return;
  if (!queue_) queue_ = std::make_shared<Queue>();
  if (workerThread_ && !worker_.joinable()) {
    // Captures the queue's shared pointer, not this, so the bank can be moved or destroyed while
    // the thread runs.
    worker_ = std::thread([q = queue_] {
      for (;;) {
        std::shared_ptr<Slot> job;
        {
          std::unique_lock<std::mutex> lock(q->mutex);
          q->wake.wait(lock, [&] { return q->stop || !q->jobs.empty(); });
          // Stop is tested before the jobs, so whatever still waits is abandoned.
          if (q->stop) return;
          job = std::move(q->jobs.front());
          q->jobs.pop_front();
        }
        Make(*job);
      }
    });
  }
  {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    for (auto& s : slots) queue_->jobs.push_back(std::move(s));
  }
  queue_->wake.notify_one();
}

void SoundBank::Prepare(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end() || !it->second->onDemand) return;
  // Others still being made are skipped, since the worker may be writing their samples; they stay
  // until a later Prepare finds them ready.
  for (auto& [other, slot] : clips_) {
    if (slot == it->second || !slot->onDemand || slot->state.load(std::memory_order_acquire) != kReady) continue;
    // The weak reference has to be taken before the reset, or a buffer the mixer still holds could
    // not be found again.
    slot->dropped = slot->samples;
    slot->samples.reset();
    slot->state.store(kIdle, std::memory_order_relaxed);
  }
  Slot& slot = *it->second;
  if (slot.state.load(std::memory_order_acquire) != kIdle) return;
  // Back from the mixer if it still plays it; otherwise made again.
  if ((slot.samples = slot.dropped.lock())) {
    slot.state.store(kReady, std::memory_order_release);
    return;
  }
  // Marks the slot as taken, so a second Prepare returns early instead of queueing it twice.
  slot.state.store(kMaking, std::memory_order_relaxed);
  Enqueue({it->second});
}

bool SoundBank::ready() const {
  for (const auto& [name, slot] : clips_) {
    const int state = slot->state.load(std::memory_order_acquire);
    if (state == kMaking || (state == kIdle && !slot->onDemand)) return false;
  }
  return true;
}

// A dropped clip that is still playing reads as NotKept, although residentBytes counts it.
SoundBank::ClipState SoundBank::StateOf(const std::string& name) const {
  auto it = clips_.find(name);
  if (it == clips_.end()) return ClipState::Unknown;
  switch (it->second->state.load(std::memory_order_acquire)) {
    case kReady: return ClipState::Kept;
    case kMaking: return ClipState::Making;
    default: return ClipState::NotKept;
  }
}

std::size_t SoundBank::residentBytes() const {
  std::size_t bytes = silence_ ? silence_->bytes() : 0;
  for (const auto& [name, slot] : clips_) {
    // A clip brought back by Prepare may have both pointers on the same buffer; the else below
    // keeps it from being counted twice.
    if (slot->state.load(std::memory_order_acquire) == kReady) bytes += slot->samples->bytes();
    else if (auto playing = slot->dropped.lock()) bytes += playing->bytes();
  }
  return bytes;
}

std::shared_ptr<const SoundBank::Samples> SoundBank::Silence() {
  if (!silence_) silence_ = std::make_shared<const Samples>(static_cast<std::size_t>(kSilenceSeconds * kSampleRate));
  return silence_;
}

std::shared_ptr<const SoundBank::Samples> SoundBank::Share(const std::string& name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) {
    Slot& slot = *it->second;
    if (slot.state.load(std::memory_order_acquire) == kIdle) {
      // Hands out the buffer still in use without marking the clip as kept again.
      if (auto playing = slot.dropped.lock()) return playing;
      Prepare(name);
    }
    // Without a worker nobody else would make it: a clip asked for before its turn is made now.
    if (!workerThread_) MakeNow(it->second);
    // Returns at once unless the state is kMaking, and otherwise sleeps until Make notifies.
    slot.state.wait(kMaking, std::memory_order_acquire);
    return slot.samples;
  }
  if (reported_.insert(name).second) Log::Error("sound bank: unknown clip '" + name + "'; playing silence");
  return Silence();
}

std::shared_ptr<const SoundBank::Samples> SoundBank::ShareIfReady(const std::string& name) {
  auto it = clips_.find(name);
  // Share cannot block here, as an unknown name goes straight to the silence.
  if (it == clips_.end()) return Share(name);
  Slot& slot = *it->second;
  switch (slot.state.load(std::memory_order_acquire)) {
    case kReady: return slot.samples;
    case kMaking: return nullptr;
    default:
      if (auto playing = slot.dropped.lock()) return playing;
      Prepare(name);
      return nullptr;
  }
}

}  // namespace engine

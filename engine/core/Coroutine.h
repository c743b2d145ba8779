#pragma once
// Delayed step sequences written top to bottom:
//
//   Coroutine GameplayManager::delayLoadNextLevel() {
//     ApplyLevelAdvance();
//     co_await WaitForSecondsRealtime(0.1f);
//     ...
//   }
//
// A coroutine is started with Component::StartCoroutine and belongs to that component. It may
// co_await another Coroutine, which runs to its end before the caller continues.
// Lambdas with captures must not be coroutines (their captures die first): use member functions.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using CoroutineId = std::uint64_t;

class Coroutine {
 public:
  struct promise_type {
    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from a pool: the game starts coroutines on every tackle, tween and panel, and
    // a frame of play should not reach the system allocator for them.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a child coroutine runs it inside the current one.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(std::coroutine_handle<>);
  void await_resume() const noexcept {}

 private:
  Handle handle_{};
};

// What a suspended coroutine is waiting for.
struct WaitCondition {
  enum class Kind { Immediate, NextFrame, GameTime, RealTime, EndOfFrame, Until };
  Kind kind = Kind::NextFrame;
  double until = 0.0;  // game or real time to resume at
  std::int64_t frame = 0;
  std::function<bool()> predicate;
};

namespace detail {
// Registers the wait of the running coroutine; false when called outside a running coroutine.
bool SetCurrentWait(WaitCondition wait);
struct Awaiter {
  WaitCondition wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) { SetCurrentWait(std::move(wait)); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Seconds of game time: stops while the time scale is 0.
detail::Awaiter WaitForSeconds(double seconds);
// Seconds of real time: runs whatever the time scale.
detail::Awaiter WaitForSecondsRealtime(double seconds);
// Resumes after late update and tweens, before destroys and drawing, in this frame.
detail::Awaiter WaitForEndOfFrame();
// Resumes in the next frame.
detail::Awaiter WaitForNextFrame();
// Resumes on the first frame the predicate holds (checked once per frame).
detail::Awaiter WaitUntil(std::function<bool()> predicate);
detail::Awaiter WaitWhile(std::function<bool()> predicate);

}  // namespace engine

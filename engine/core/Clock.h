#pragma once
// Where the engine reads the time from. The app uses the steady clock in a window and a
// manual clock stepped by a fixed amount headless; tests own a manual clock and step it exactly.
namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;  // seconds, monotonic
};

class ManualClock : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0.0;
};

class SteadyClock : public Clock {
 public:
  double Now() const override;
};

}  // namespace engine

#pragma once
// When the window's next frame may begin. A swap that waits for the display paces the frames by
// itself; where it does not (the swap interval does not hold, as under a virtual display, or the
// driver claims it and returns at once) the loop sleeps to the deadline of the target frame rate,
// so a window never draws more frames than it shows. While the game is paused or the window is
// in the background or minimised, the loop only wakes a few times a second (or on an event).
// Times are seconds of one monotonic clock; the pacer reads no clock itself.
namespace engine {

class FramePacer {
 public:
  static constexpr int kDefaultFrameRate = 60;        // when the game asks for none
  static constexpr double kIdleWakeSeconds = 0.25;    // wake-ups while idle: four a second
  static constexpr int kVSyncProbeFrames = 30;        // frames watched before a claimed vsync is doubted

  // What the driver said about the swap interval, and the display's refresh rate (0: unknown).
  void SetVSync(bool claimed, int displayHz);
  // A frame that began at `began` has been swapped at `now`; returns when the next frame may
  // begin (now or later). A late frame starts the next at once and the schedule restarts from
  // it, so a stall is not followed by a burst of catch-up frames.
  double FrameDone(double began, double now, int targetFps);
  // An idle window's next frame, after one that began at `began`: no later than this.
  static double IdleWake(double began) { return began + kIdleWakeSeconds; }

  // True while the swap is trusted to wait for the display (no sleeping).
  bool vsyncTrusted() const { return vsyncTrusted_; }
  static double PeriodOf(int targetFps) { return 1.0 / (targetFps > 0 ? targetFps : kDefaultFrameRate); }

 private:
  bool vsyncTrusted_ = false;
  double displayPeriod_ = 1.0 / kDefaultFrameRate;
  int probed_ = 0, quickSwaps_ = 0;
  double deadline_ = -1;
};

}  // namespace engine

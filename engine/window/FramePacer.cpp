#include "engine/window/FramePacer.h"

namespace engine {

void FramePacer::SetVSync(bool claimed, int displayHz) {
  displayPeriod_ = 1.0 / (displayHz > 0 ? displayHz : kDefaultFrameRate);
  vsyncTrusted_ = claimed;
  probed_ = quickSwaps_ = 0;
  deadline_ = -1;
}

double FramePacer::FrameDone(double began, double now, int targetFps) {
  const double period = PeriodOf(targetFps);
  if (vsyncTrusted_) {
    // A swap that waits for the display takes the frame to (nearly) a refresh period. When most
    // frames of the probe come back in far less, the driver only claims it.
    if (probed_ < kVSyncProbeFrames) {
      ++probed_;
      if (now - began < 0.5 * displayPeriod_) ++quickSwaps_;
      if (probed_ == kVSyncProbeFrames && quickSwaps_ * 3 >= kVSyncProbeFrames * 2) vsyncTrusted_ = false;
    }
    // A display faster than the target rate still needs the cap.
    if (vsyncTrusted_ && displayPeriod_ >= period * 0.95) {
      deadline_ = now;
      return now;
    }
  }
  if (deadline_ < 0) deadline_ = began;
  double next = deadline_ + period;
  if (next < now) next = now;
  deadline_ = next;
  return next;
}

}  // namespace engine

#include <gtest/gtest.h>

#include <vector>

#include "engine/window/FramePacer.h"

using engine::FramePacer;

namespace {

// Runs frames that each take `busy` seconds, starting each when the pacer allows, and returns
// the start times.
std::vector<double> RunFrames(FramePacer& pacer, int frames, double busy, int targetFps) {
  std::vector<double> starts;
  double t = 0;
  for (int i = 0; i < frames; ++i) {
    starts.push_back(t);
    t = pacer.FrameDone(t, t + busy, targetFps);
  }
  return starts;
}

TEST(FramePacer, WithoutVSyncCheapFramesStartOnePeriodApart) {
  struct Case {
    int targetFps;
    double period;
  } cases[] = {{60, 1.0 / 60}, {30, 1.0 / 30}, {-1, 1.0 / 60}, {0, 1.0 / 60}};
  for (const Case& c : cases) {
    FramePacer pacer;
    pacer.SetVSync(false, 60);
    std::vector<double> starts = RunFrames(pacer, 10, 0.002, c.targetFps);
    for (std::size_t i = 1; i < starts.size(); ++i)
      EXPECT_NEAR(starts[i] - starts[i - 1], c.period, 1e-9) << "target " << c.targetFps << " frame " << i;
  }
}

TEST(FramePacer, ALateFrameStartsTheNextAtOnceWithoutABurstAfter) {
  FramePacer pacer;
  pacer.SetVSync(false, 0);
  const double period = 1.0 / 60;
  double next = pacer.FrameDone(0, 0.001, 60);
  EXPECT_NEAR(next, period, 1e-9);
  // A 100 ms stall: no sleeping afterwards...
  double stalledEnd = next + 0.1;
  double after = pacer.FrameDone(next, stalledEnd, 60);
  EXPECT_DOUBLE_EQ(after, stalledEnd);
  // ...and the schedule restarts from there rather than crowding frames in to catch up.
  EXPECT_NEAR(pacer.FrameDone(after, after + 0.001, 60) - after, period, 1e-9);
}

TEST(FramePacer, ASwapThatWaitsForTheDisplayIsNotSleptOnTop) {
  FramePacer pacer;
  pacer.SetVSync(true, 60);
  // Each swap returns at the next refresh: the frame is already due.
  double t = 0;
  for (int i = 0; i < 2 * FramePacer::kVSyncProbeFrames; ++i) {
    double swapped = t + 1.0 / 60;
    EXPECT_DOUBLE_EQ(pacer.FrameDone(t, swapped, 60), swapped) << "frame " << i;
    t = swapped;
  }
  EXPECT_TRUE(pacer.vsyncTrusted());
}

TEST(FramePacer, AClaimedVSyncWhoseSwapsReturnAtOnceFallsBackToSleeping) {
  FramePacer pacer;
  pacer.SetVSync(true, 60);
  std::vector<double> starts = RunFrames(pacer, FramePacer::kVSyncProbeFrames + 5, 0.002, 60);
  EXPECT_FALSE(pacer.vsyncTrusted());
  // Past the probe the frames are a period apart again.
  for (std::size_t i = FramePacer::kVSyncProbeFrames + 1; i < starts.size(); ++i)
    EXPECT_NEAR(starts[i] - starts[i - 1], 1.0 / 60, 1e-9);
}

TEST(FramePacer, ADisplayFasterThanTheTargetIsStillCapped) {
  FramePacer pacer;
  pacer.SetVSync(true, 144);
  double t = 0;
  for (int i = 0; i < 5; ++i) {
    double next = pacer.FrameDone(t, t + 1.0 / 144, 60);
    EXPECT_NEAR(next - t, 1.0 / 60, 1e-9);
    t = next;
  }
}

}  // namespace

/*
 * Checks where the game window opens and how its place is kept between runs. A table of cases
 * gives Choose a remembered place and the usable screen area, and compares what comes out. Write
 * and Read then run against a temporary folder, first with a good file and then with damaged ones,
 * each of which must cost exactly one log line.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/WindowPlacement.h"

using app::WindowPlacement;
using P = engine::Window::Placement;

namespace {

struct PlaceCase {
  const char* name;
  std::optional<P> remembered;
  P usable;
  P expected;
};
// gtest finds this by argument lookup and prints the case name instead of the struct's raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, RememberedWhenItFitsElseFittedAndCentred) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(WindowPlacement::Choose(c.remembered, c.usable, 1280, 720), c.expected);
}

const P kFullHd{0, 0, 1920, 1040};  // a 1080-line screen under a 40-pixel panel

// Case names become test names, so they must be unique and hold only letters, digits or
// underscores. Centring halves what is left over: (1920 - 1280) / 2 = 320 and (1040 - 720) / 2 =
// 160.
INSTANTIATE_TEST_SUITE_P(
    App, Placement,
    ::testing::Values(
        PlaceCase{"FirstRunOnALargeScreenIsTheDefaultCentred", std::nullopt, kFullHd, {320, 160, 1280, 720}},
        // A 720-line screen with a panel: 16:9 inside 90 % of what is left, so the bottom shows.
        PlaceCase{"FirstRunOnA720LineScreenFitsUnderItsEdge", std::nullopt, {0, 28, 1280, 692}, {86, 63, 1107, 622}},
        PlaceCase{"RememberedPlaceIsKept", P{100, 50, 1000, 600}, kFullHd, {100, 50, 1000, 600}},
        PlaceCase{"ASecondScreenToTheRightCounts", P{2000, 100, 800, 600}, {1920, 0, 1920, 1080}, {2000, 100, 800, 600}},
        PlaceCase{"APlaceOnAScreenSinceUnpluggedIsNotKept", P{2000, 100, 800, 600}, kFullHd, {320, 160, 1280, 720}},
        PlaceCase{"TooBigForThisScreenIsRefitted", P{0, 0, 2560, 1440}, kFullHd, {320, 160, 1280, 720}},
        PlaceCase{"TooSmallIsRefitted", P{10, 10, 100, 80}, kFullHd, {320, 160, 1280, 720}},
        PlaceCase{"HangingOffTheTopIsRefitted", P{100, -30, 800, 600}, kFullHd, {320, 160, 1280, 720}},
        PlaceCase{"NoScreenKnownGivesTheDefault", std::nullopt, {0, 0, 0, 0}, {0, 0, 1280, 720}},
        PlaceCase{"ATinyScreenStillGetsTheSmallestWindow", std::nullopt, {0, 0, 300, 200}, {-10, -20, 320, 240}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include <fstream>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

TEST(WindowPlaceFile, RoundTripsAndABadFileReadsAsNothing) {
  testing_support::TempDir dir;
  const std::string path = dir / "window_place.txt";
  // Starts true so that the check after the failed read shows Read clearing it.
  bool full = true;
  EXPECT_FALSE(WindowPlacement::Read(path, &full));  // no file yet: nothing, quietly
  EXPECT_FALSE(full);
  ASSERT_TRUE(WindowPlacement::Write(path, {-40, 25, 1000, 600}, true));
  auto p = WindowPlacement::Read(path, &full);
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, (P{-40, 25, 1000, 600}));
  EXPECT_TRUE(full);
  // The last literal is split because E is a hex digit and would otherwise join the \x7f escape.
  for (const char* bad : {"kickabout-window 1\n1 2 3\n", "kickabout-window 2\n1 2 3 4 0\n", "kickabout-window 1\n1 2 3 4 7\n",
                          "kickabout-window 1\n1 2 3 4 0 extra\n", "\x7f" "ELF"}) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // Read opens the file.
    std::ofstream(path, std::ios::trunc) << bad;
    engine::Log::Capture log;
    EXPECT_FALSE(WindowPlacement::Read(path, &full)) << bad;
    EXPECT_EQ(log.lines().size(), 1u) << bad;
  }
  EXPECT_FALSE(WindowPlacement::Write(dir / "no-such-folder/window_place.txt", {0, 0, 800, 600}, false));
}

}  // namespace

/*
 * Tests the program as a whole by two routes. RunMain passes a command line to app::Main and the
 * tests judge the exit code, console, log and files; GameHarness steps a live game frame by frame
 * so its scenes and store can be looked at. Runs that are meant to start keep their data in a
 * temporary folder or the harness's own. Log echo is a switch shared by the tests, so one whose
 * console output matters sets it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

using testing_support::GameHarness;
using testing_support::TempDir;

namespace {
// argv starts with the program's name, as a real command line does. Its pointers lead into the
// strings of args, which is taken by value and so outlives the call.
int RunMain(std::vector<std::string> args) {
  std::vector<const char*> argv{"kickabout"};
  for (auto& a : args) argv.push_back(a.c_str());
  return app::Main(static_cast<int>(argv.size()), argv.data());
}
}  // namespace

// One command line and the exit code it must give. The name becomes the test's suffix, so it may
// hold only letters, digits and underscores and must be unique.
struct CliCase {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
};

class CommandLine : public ::testing::TestWithParam<CliCase> {};

TEST_P(CommandLine, ExitCodes) {
  engine::Log::SetEcho(false);
  TempDir dir;
  std::vector<std::string> args = GetParam().args;
  // The table is built before any temporary folder exists, so it writes DATA for the path. Only an
  // argument that is exactly DATA is replaced.
  for (auto& a : args)
    if (a == "DATA") a = dir / "data";
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int rc = RunMain(args);
  // Both captures are ended before the checks, so a failure message is not swallowed; the text
  // from stdout is dropped.
  std::string err = ::testing::internal::GetCapturedStderr();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, GetParam().exitCode);
  if (rc == 2) {
    // Counting line ends also tests the cases with a newline inside a value: a message that
    // repeated "low\nend\r" unescaped would count two.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;  // one clear line
  }
}

// Several values sit just past a type's range: 18446744073709551616 is 2 to the 64th, one more
// than an unsigned 64-bit seed holds, and 2147483648 is one more than a 32-bit int holds. The
// cases that end in 0 and run frames are given a data folder and a small frame count.
INSTANTIATE_TEST_SUITE_P(
    App, CommandLine,
    ::testing::Values(CliCase{"help", {"--help"}, 0}, CliCase{"version", {"--version"}, 0},
                      CliCase{"unknown_option", {"--bogus"}, 2}, CliCase{"negative_frames", {"--frames", "-3"}, 2},
                      CliCase{"text_frames", {"--frames", "many"}, 2}, CliCase{"zero_seconds", {"--seconds", "0"}, 2},
                      CliCase{"missing_value", {"--seed"}, 2}, CliCase{"bad_seed", {"--seed", "x"}, 2},
                      CliCase{"missing_content", {"--content", "/nonexistent/dir"}, 2},
                      CliCase{"unknown_device", {"--device", "toaster"}, 2},
                      CliCase{"unknown_quality", {"--quality", "ultra"}, 2},
                      CliCase{"now_not_a_time", {"--now", "tomorrow"}, 2},
                      CliCase{"now_bad_month", {"--now", "2026-13-01T00:00:00Z"}, 2},
                      CliCase{"now_iso_time", {"--headless", "--frames", "3", "--data-dir", "DATA", "--now", "2026-12-25T08:30:00Z"}, 0},
                      CliCase{"now_date_only", {"--headless", "--frames", "3", "--data-dir", "DATA", "--now", "2026-12-25"}, 0},
                      CliCase{"headless_run", {"--headless", "--frames", "30", "--data-dir", "DATA"}, 0},
                      CliCase{"print_empty_store", {"--print-store", "--data-dir", "DATA"}, 0},
                      CliCase{"negative_seed", {"--seed", "-1"}, 2},
                      CliCase{"seed_past_2_64", {"--seed", "18446744073709551616"}, 2},
                      CliCase{"frames_past_2_53", {"--frames", "1e30"}, 2},
                      CliCase{"fractional_levels", {"--levels", "2.5"}, 2},
                      CliCase{"zero_levels", {"--levels", "0"}, 2},
                      CliCase{"negative_level", {"--level", "-1"}, 2},
                      CliCase{"huge_level", {"--level", "2147483648"}, 2},
                      CliCase{"infinite_seconds", {"--seconds", "inf"}, 2},
                      CliCase{"empty_data_dir", {"--data-dir", "", "--frames", "1"}, 2},
                      CliCase{"empty_log", {"--log", ""}, 2},
                      CliCase{"newline_in_a_value", {"--device", "low\nend\r"}, 2},
                      CliCase{"newline_in_a_number", {"--seed", "1\n2"}, 2},
                      CliCase{"size_without_x", {"--size", "1280"}, 2},
                      CliCase{"size_too_small", {"--size", "32x720"}, 2},
                      CliCase{"size_too_large", {"--size", "1280x9000"}, 2},
                      CliCase{"size_signed", {"--size", "+1280x720"}, 2},
                      CliCase{"portrait_run", {"--headless", "--frames", "3", "--data-dir", "DATA", "--size", "720x1280"}, 0},
                      CliCase{"shot_unknown", {"--autoplay", "--screenshot", "DATA", "--shot", "_noSuchPopUp"}, 2},
                      CliCase{"shot_without_screenshot", {"--autoplay", "--shot", "start"}, 2},
                      CliCase{"shot_without_bot", {"--screenshot", "DATA", "--shot", "goal"}, 2}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(App, HeadlessRunBuildsTheGameplaySceneAndCommitsTheStore) {
  GameHarness h;
  h.StepFrames(30);
  EXPECT_EQ(h.engine().activeScene().name(), "Loading");  // the loading scene waits a second
  h.StepFrames(60);
  EXPECT_EQ(h.engine().frameCount(), 90);
  EXPECT_EQ(h.engine().activeScene().name(), "Gameplay");
  ASSERT_TRUE(game::PopUpsHandler::Instance);
  // The harness starts with no coins, so the total read back at the end is exactly the 7 added
  // here.
  game::GenericVariables::addCoins(7);
  h.StepFrames(1);  // committed at the end of the frame
  auto reopened = engine::Store::Open(h.dataDir() + "-copy");  // a different folder stays empty
  EXPECT_FALSE(reopened->HasKey("_coins"));
  h.app().Shutdown();
  // Opened only after Shutdown, so the value has to come from what the run left in its folder.
  auto same = engine::Store::Open(h.dataDir());
  EXPECT_EQ(same->GetInt("_coins"), 7);
}

TEST(App, StatsKeepLoadingFramesApartFromPlayFrames) {
  GameHarness h;
  h.StepFrames(30);  // the loading scene's frames
  ASSERT_EQ(h.engine().activeScene().name(), "Loading");
  h.StepFrames(150);  // the gameplay scene is loaded on one of these; the rest are play
  auto stats = engine::ContentFile::FromText("stats", h.app().StatsJson());
  ASSERT_TRUE(stats);
  engine::JsonNode r = stats->root();
  const int play = r.Int("play_frames"), loading = r.Int("loading_frames");
  // No frame may be lost or counted twice. Of the 180 stepped, 31 to 89 loading frames leave 91 to
  // 149 for play, which is why the bounds below agree with each other.
  EXPECT_EQ(play + loading, r.Int("frames"));
  EXPECT_GT(loading, 30);  // the loading scene and the frame that builds the level's scene
  EXPECT_LT(loading, 90);
  EXPECT_GT(play, 90);
}

TEST(App, PrintStoreShowsEveryValueAsOneJsonObject) {
  TempDir dir;
  {
    // The inner block lets go of this store before the program opens the same folder.
    auto s = engine::Store::Open(dir / "data");
    s->SetInt("_coins", 42);
    s->SetFloat("_rewardProgressBar", 0.35f);
    s->SetString("_playerName", "Zoë \"the wall\"");
  }
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunMain({"--print-store", "--data-dir", dir / "data"}), 0);
  std::string out = ::testing::internal::GetCapturedStdout();
  // The keys come out in name order, not the order they were set. The float must print as 0.35,
  // not widened to 0.3499999940395355, and the quotes in the name are escaped while the ë stays as
  // it is.
  EXPECT_EQ(out, "{\"_coins\":42,\"_playerName\":\"Zoë \\\"the wall\\\"\",\"_rewardProgressBar\":0.35}\n");
}

TEST(App, GarbageStoreIsMovedAsideAndTheGameStarts) {
  TempDir dir;
  // 5000 equal bytes: the file exists and has a size, but holds no store that can be read.
  testing_support::WriteFile(dir / "data/store.db", std::string(5000, '\x5a'));
  engine::Log::Capture cap;
  engine::Log::SetEcho(false);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunMain({"--headless", "--frames", "10", "--data-dir", dir / "data"}), 0);
  ::testing::internal::GetCapturedStdout();
  // The moved file's name goes on after this prefix with a part the test does not fix, so only the
  // start is compared.
  bool movedAside = false;
  for (auto& e : std::filesystem::directory_iterator(dir / "data"))
    if (e.path().filename().string().rfind("store.db.corrupt-", 0) == 0) movedAside = true;
  EXPECT_TRUE(movedAside);
  bool errorLine = false;
  for (auto& l : cap.lines()) errorLine |= l.level == engine::LogLevel::Error && l.text.find("store.db") != std::string::npos;
  EXPECT_TRUE(errorLine);
  EXPECT_TRUE(cap.Contains("Run ended after 10 frames"));
}

TEST(App, BrokenContentIsNamedAndTheRunSurvives) {
  TempDir dir;
  // The damage is done to a copy, so the project's own content stays whole for the other tests.
  std::string content = testing_support::CopyProjectContent(dir);
  testing_support::WriteFile(content + "/ui.json", "not json at all");
  // An array that is never closed. With ui.json broken too, the run has to get past the first bad
  // file to report the second.
  testing_support::WriteFile(content + "/levels/002_mind_the_gap.json", "[1, 2");
  engine::Log::Capture cap;
  engine::Log::SetEcho(false);
  EXPECT_EQ(RunMain({"--headless", "--frames", "20", "--content", content, "--data-dir", dir / "data"}), 0);
  EXPECT_TRUE(cap.ContainsPart("002_mind_the_gap.json: parse error"));
  EXPECT_TRUE(cap.ContainsPart("ui.json: parse error"));
  EXPECT_TRUE(cap.Contains("Run ended after 20 frames"));
}

// Compares the two runs' log lines, text and order alike, as the record of what happened. It does
// not ask that different seeds differ.
TEST(App, SameSeedSameRun) {
  auto run = [](std::uint64_t seed) {
    testing_support::HarnessOptions o;
    o.seed = seed;
    GameHarness h(o);
    h.StepFrames(60);
    // Each harness has a folder of its own, which the log's header names.
    auto texts = h.log().texts();
    // Left in, this line would make the lists differ however alike the runs were.
    std::erase_if(texts, [](const std::string& t) { return t.rfind("Data folder: ", 0) == 0; });
    return texts;
  };
  EXPECT_EQ(run(7), run(7));
}

TEST(App, AnUnwritableScreenshotFolderIsOneLineAndTheRunGoesOn) {
  TempDir dir;
  // A plain file stands where a parent folder is needed, so blocked/shots cannot be created.
  testing_support::WriteFile(dir / "blocked", "a file where the folder should be");
  engine::Log::Capture cap;
  engine::Log::SetEcho(false);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunMain({"--headless", "--frames", "150", "--data-dir", dir / "data", "--screenshot", dir / "blocked/shots"}), 0);
  ::testing::internal::GetCapturedStdout();
  // The search leaves out the first letter to match "Screenshot" and "screenshot" alike. The count
  // must be exactly one: the failure is reported, but not again for each later picture.
  std::size_t errors = 0;
  for (auto& l : cap.lines())
    if (l.level == engine::LogLevel::Error && l.text.find("creenshot") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1u);
  EXPECT_TRUE(cap.Contains("Run ended after 150 frames"));
}

// A played run keeps its console to errors and one line per level; the data folder gets the rest.
TEST(App, AQuietRunPrintsLevelLinesAndLogsTheRestToTheDataFolder) {
  TempDir dir;
  // Echo must be on here: an earlier test may have turned it off, and then the level lines could
  // be missing from stderr.
  engine::Log::SetEcho(true);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int rc = RunMain({"--headless", "--autoplay", "--levels", "2", "--data-dir", dir / "data"});
  std::string err = ::testing::internal::GetCapturedStderr();
  ::testing::internal::GetCapturedStdout();
  engine::Log::SetEcho(false);
  EXPECT_EQ(rc, 0);
  std::istringstream lines(err);
  std::string line;
  int levelLines = 0;
  while (std::getline(lines, line)) {
    // Every line on stderr has to start with "level " or "error: "; anything else fails and is
    // printed.
    if (line.rfind("level ", 0) == 0) ++levelLines;
    else EXPECT_EQ(line.rfind("error: ", 0), 0u) << line;
  }
  EXPECT_EQ(levelLines, 2);
  // The ordinary messages kept off the console must still be in the log file.
  std::string log = testing_support::ReadFile(dir / "data/kickabout.log");
  EXPECT_NE(log.find("Ball first touch happened"), std::string::npos);
  EXPECT_NE(log.find("Run ended after"), std::string::npos);
}

namespace {
// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  // Big-endian, with the width at byte 16 and the height at byte 20: bytes 0, 0, 2, 208 give 2 *
  // 256 + 208 = 720. A file that cannot be read leaves the zeros and gives 0 by 0.
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}
// A folder that was never made gives an empty list, so the caller's size check fails instead of
// the iterator throwing. Entries are not filtered by extension and come in no set order.
std::vector<std::filesystem::path> Pngs(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  if (std::filesystem::exists(dir))
    for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path());
  return out;
}
}  // namespace

// A review shot keeps one settled picture of what it was asked for, at the asked size, and ends
// the run instead of playing on.
TEST(App, AReviewShotOfAPanelIsOnePortraitPictureThenTheRunEnds) {
  TempDir dir;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunMain({"--headless", "--autoplay", "--level", "1", "--frames", "2000", "--size", "720x1280", "--data-dir",
                     dir / "data", "--screenshot", dir / "shots", "--shot", "_shopPopUp"}),
            0);
  ::testing::internal::GetCapturedStdout();
  std::vector<std::filesystem::path> shot;
  for (auto& p : Pngs(dir / "shots"))
    if (p.filename().string().find("-shot.png") != std::string::npos) shot.push_back(p);
  // ASSERT, not EXPECT, because shot[0] is read next.
  ASSERT_EQ(shot.size(), 1u);
  EXPECT_EQ(PngSize(shot[0]), std::make_pair(720, 1280));
  // Opened 1.5 s after kick-off and left to settle: far short of the frame limit.
  int frame = std::stoi(shot[0].filename().string().substr(5, 6));
  // The frame number is the six characters from index 5 of the file name: "000210" there gives
  // 210. The run was allowed 2000 frames.
  EXPECT_LT(frame, 400);
}

// The review pictures list every registry panel, so a new panel cannot be left out of them.
TEST(App, TheReviewSceneListCoversEveryPanel) {
  std::ifstream in(game::GameContent::ResolveDir("") + "/shots.json");
  std::stringstream text;
  text << in.rdbuf();
  for (const std::string& field : game::PopUpsHandler::FieldNames()) {
    if (field == "_headerCoinsObject" || field == "_headerKeysObject") continue;
    // The failed level is pictured as it happens, not as a panel opened by hand.
    const std::string shot = field == "_levelFailedPopUp" ? "fail" : field;
    // Matches the file's exact text, one space after the colon included, so laying shots.json out
    // differently fails here too. If the file cannot be opened the text is empty and every panel
    // is reported.
    EXPECT_NE(text.str().find("\"shot\": \"" + shot + "\""), std::string::npos) << field;
  }
}

// Printing only reads: after a clean exit it leaves no -wal or -shm beside the files it read.
TEST(App, PrintingLeavesTheDataFolderAsItWas) {
  engine::Log::SetEcho(false);
  TempDir dir;
  const std::string data = dir / "data";
  // A full run first, so there is a store to print and a finished folder to compare with.
  ASSERT_EQ(RunMain({"--headless", "--frames", "30", "--data-dir", data}), 0);
  auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(data)) names.push_back(e.path().filename().string());
    // Directory order is not fixed, so the names are sorted to make the two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto before = listing();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunMain({"--print-store", "--data-dir", data}), 0);
  EXPECT_EQ(RunMain({"--print-outbox", "--data-dir", data}), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // Shows that the store was really read; a print that opened nothing would also leave the folder
  // unchanged.
  EXPECT_NE(out.find("_characterReturn"), std::string::npos) << out.substr(0, 200);
  // Compares file names only, not what the files hold.
  EXPECT_EQ(listing(), before);
  engine::Log::SetEcho(true);
}

// The game and its print commands on a store in trouble: a full disk or read-only file is
// played from and never moved; printing only reads and says clearly when it cannot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/store/Store.h"
#include "game/level/GameplayManager.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

using testing_support::FaultVfs;
using testing_support::TempDir;

namespace {

// Runs the program's entry point in-process. args is taken by value because argv only points into
// its strings, which must stay alive until Main returns. Both streams are captured on every call,
// so text for a null out or err is simply dropped.
int RunMain(std::vector<std::string> args, std::string* out = nullptr, std::string* err = nullptr) {
  std::vector<const char*> argv{"kickabout"};
  for (auto& a : args) argv.push_back(a.c_str());
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int rc = app::Main(static_cast<int>(argv.size()), argv.data());
  std::string o = ::testing::internal::GetCapturedStdout();
  std::string e = ::testing::internal::GetCapturedStderr();
  if (out) *out = o;
  if (err) *err = e;
  return rc;
}

// directory_iterator promises no order, so the names are sorted to keep the result repeatable.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

void SaveProgress(const std::string& dataDir) {
  auto s = engine::Store::Open(dataDir);
  s->SetInt("_levelNumber", 3);
  s->SetInt("_coins", 250);
}

TEST(StoreTrouble, PrintingReadsThroughFaultsAndFailsClearlyOnABadFile) {
  engine::Log::SetEcho(false);
  TempDir dir;
  const std::string data = dir / "data";
  SaveProgress(data);
  {
    // The faults last only for this block: progress is saved before it, and the files are
    // overwritten with junk after it.
    FaultVfs vfs;
    vfs.full = true;
    vfs.readOnly = true;
    std::string out;
    EXPECT_EQ(RunMain({"--print-store", "--data-dir", data}, &out), 0);
    // The whole output is compared, so an extra line would fail. _coins comes first although
    // _levelNumber was set first.
    EXPECT_EQ(out, "{\"_coins\":250,\"_levelNumber\":3}\n");
  }

  testing_support::WriteFile(data + "/store.db", std::string(5000, '\x5a'));
  testing_support::WriteFile(data + "/outbox.db", std::string(5000, '\x5a'));
  for (const char* what : {"--print-store", "--print-outbox"}) {
    SCOPED_TRACE(what);
    std::string out, err;
    EXPECT_EQ(RunMain({what, "--data-dir", data}, &out, &err), 1);
    EXPECT_EQ(out, "");
    // One newline means a single line of error, and that line must name the data folder.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(data), std::string::npos) << err;
    EXPECT_EQ(testing_support::ReadFile(data + "/store.db"), std::string(5000, '\x5a'));
  }
  for (const auto& n : Names(data)) EXPECT_EQ(n.find("corrupt"), std::string::npos) << n;
}

TEST(StoreTrouble, AReadOnlyOrFullStorePlaysFromTheSavedLevelAndSavesOnceItCan) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "disk full" : "read-only");
    TempDir dir;
    const std::string data = dir / "data";
    SaveProgress(data);
    {
      FaultVfs vfs;
      vfs.full = full;
      // Just one fault is on per round: full == false gives a read-only store, full == true a full
      // one.
      vfs.readOnly = !full;
      testing_support::HarnessOptions o;
      o.dataDir = data;
      testing_support::GameHarness h(o);
      h.StepSeconds(2);
      ASSERT_TRUE(game::GameplayManager::Instance);
      EXPECT_EQ(game::GameplayManager::Instance->levelNum, 3) << "the saved level is played";
      EXPECT_EQ(h.store().GetInt("_coins"), 250);
      h.store().SetInt("_coins", 260);
      h.StepFrames(5);
      // 260 was set while nothing could be written. Lifting the fault on the same open store shows
      // that the value was kept and that Save can still write it.
      vfs.full = false;
      vfs.readOnly = false;
      h.store().Save();
      h.app().Shutdown();
    }
    engine::Analytics::Close();
    for (const auto& n : Names(data)) EXPECT_EQ(n.find("corrupt"), std::string::npos) << n;
    // A fresh open after the game has shut down shows that 260 reached the disk and that level 3
    // survived.
    auto s = engine::Store::Open(data);
    EXPECT_EQ(s->GetInt("_levelNumber"), 3);
    EXPECT_EQ(s->GetInt("_coins"), 260);
  }
}

}  // namespace

// One copy of the game per data folder: a second refuses before it touches anything there, and
// a copy that died (killed or not) never blocks the next.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "app/App.h"
#include "app/DataDirLock.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

using app::DataDirLock;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {
// The argv pointers refer into args, which is taken by value and so lives until app::Main returns.
int RunMain(std::vector<std::string> args) {
  std::vector<const char*> argv{"kickabout"};
  for (auto& a : args) argv.push_back(a.c_str());
  return app::Main(static_cast<int>(argv.size()), argv.data());
}

TEST(DataDirLock, ASecondCopyRefusesWithOneLineAndTouchesNothing) {
  engine::Log::SetEcho(false);
  TempDir dir;
  const std::string data = dir / "data";
  long holder = -1;
  auto first = DataDirLock::Take(data, &holder);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->held());
  ::testing::internal::CaptureStderr();
  int rc = RunMain({"--headless", "--frames", "5", "--data-dir", data});
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, DataDirLock::kInUseExitCode);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(data), std::string::npos) << err;
  // Both copies run inside this one test process, so the pid named as the holder has to be our
  // own.
  EXPECT_NE(err.find("pid " + std::to_string(getpid())), std::string::npos) << err;
  for (const char* name : {"store.db", "outbox.db", "kickabout.log"})
    EXPECT_FALSE(fs::exists(fs::path(data) / name)) << name << " was touched";

  // Printing only reads, so it works beside a running copy.
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunMain({"--print-store", "--data-dir", data}), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "{}\n");

  first.reset();  // the copy ends: the next one runs
  EXPECT_EQ(RunMain({"--headless", "--frames", "5", "--data-dir", data}), 0);
  engine::Log::SetEcho(true);
}

TEST(DataDirLock, AKilledHolderNeverBlocksTheNextCopy) {
  TempDir dir;
  const std::string data = dir / "data";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    long h = 0;
    auto lock = DataDirLock::Take(data, &h);
    char c = lock ? 'y' : 'n';
    [[maybe_unused]] ssize_t w = write(ready[1], &c, 1);
    // The child parks here with the lock held until SIGKILL ends it. No destructor runs then, so
    // only the death of the process can free the folder.
    pause();
    _exit(0);
  }
  char c = 0;
  // Blocks until the child has tried for the lock, so the parent's own attempt below cannot get in
  // first.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  long holder = 0;
  EXPECT_EQ(DataDirLock::Take(data, &holder), nullptr);
  EXPECT_EQ(holder, child);
  kill(child, SIGKILL);
  // kill() only sends the signal. Waiting for the child makes sure it has ended, and its hold on
  // the folder with it, before the next Take.
  waitpid(child, nullptr, 0);
  EXPECT_NE(DataDirLock::Take(data, &holder), nullptr);
  close(ready[0]);
  close(ready[1]);
}
}  // namespace

// A process killed at any moment keeps its last commit whole: the child commits a counter in a
// loop and reports each commit that returned; the parent kills it at random and checks the file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <poll.h>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestUtil.h"

using engine::Log;
using engine::Store;
using storetest::FilesStartingWith;
using storetest::TempDir;

namespace {

// Everything one commit writes is derived from n, so a torn commit shows as disagreement.
float FloatFor(int n) { return static_cast<float>(n) + 0.25f; }
std::string StringFor(int n) {
  // Long enough that one commit spans several pages of the file.
  return "n=" + std::to_string(n) + ":" + std::string(6000, static_cast<char>('a' + n % 26));
}

[[noreturn]] void ChildLoop(const std::string& dir, int out) {
  auto s = Store::Open(dir);
  for (int n = s->GetInt("n", 0) + 1;; ++n) {
    s->SetInt("n", n);
    s->SetFloat("f", FloatFor(n));
    s->SetString("s", StringFor(n));
    s->SetInt("pad" + std::to_string(n % 16), n);
    if (!s->CommitIfDirty()) _exit(3);
    std::string line = std::to_string(n) + "\n";
    if (write(out, line.data(), line.size()) < 0) _exit(4);
  }
}

// Last complete number the child reported, or -1 if none.
// Blocks until the child has reported its first commit (or gives up after a few seconds), so a
// busy machine cannot turn every round into a kill before the first commit.
int FirstReported(int in) {
  std::string line;
  char c;
  pollfd p{in, POLLIN, 0};
  while (poll(&p, 1, 5000) > 0 && read(in, &c, 1) == 1) {
    if (c == '\n') return std::stoi(line);
    line.push_back(c);
  }
  return -1;
}

int LastReported(int in) {
  std::string all;
  char buf[4096];
  ssize_t got;
  while ((got = read(in, buf, sizeof buf)) > 0) all.append(buf, static_cast<std::size_t>(got));
  std::size_t end = all.rfind('\n');
  if (end == std::string::npos) return -1;
  std::size_t start = all.rfind('\n', end - 1);
  start = start == std::string::npos ? 0 : start + 1;
  return std::stoi(all.substr(start, end - start));
}

TEST(StoreKillTest, KilledWriterKeepsItsLastCommitWhole) {
  TempDir dir;
  Log::SetEcho(false);
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayUs(2000, 40000);
  int best = 0;       // highest counter known to be committed
  int progressed = 0; // rounds in which the child got at least one commit out

  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      ChildLoop(dir.path(), fds[1]);
    }
    close(fds[1]);
    int first = FirstReported(fds[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child stopped on its own, status " << status;
    int reported = std::max(first, LastReported(fds[0]));
    close(fds[0]);
    if (reported > 0) {
      ++progressed;
      best = std::max(best, reported);
    }

    Log::Capture log;
    auto s = Store::Open(dir.path());
    ASSERT_FALSE(s->InMemory());
    ASSERT_TRUE(FilesStartingWith(dir.path(), "store.db.corrupt-").empty());
    ASSERT_TRUE(log.lines().empty()) << log.lines()[0].text;
    int n = s->GetInt("n", -1);
    ASSERT_GE(n, best) << "a reported commit was lost";
    ASSERT_EQ(s->GetFloat("f"), FloatFor(n)) << "torn commit at n=" << n;
    ASSERT_TRUE(s->GetString("s") == StringFor(n))
        << "torn commit at n=" << n << ", string begins " << s->GetString("s").substr(0, 12);
    if (n > 0) {
      ASSERT_EQ(s->GetInt("pad" + std::to_string(n % 16)), n);
    }
    best = n;
  }
  Log::SetEcho(true);
  RecordProperty("last_commit", best);
  EXPECT_GE(progressed, 30) << "the child rarely got a commit out; the test proves little";
}

}  // namespace

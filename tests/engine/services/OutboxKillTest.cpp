// An event handed over survives a killed process: a child logs events in a loop and reports
// each seq LogEvent gave back; the parent kills it at random points and checks the outbox
// holds a gap-free run of seqs with every reported event in it, once.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "tests/engine/services/ServicesTestUtil.h"

using engine::Analytics;
using engine::Log;
using namespace servicestest;

namespace {

struct Report {
  std::int64_t seq;
  std::int64_t round;
  std::int64_t index;
};

[[noreturn]] void ChildLoop(const std::string& dir, int round, int out) {
  if (!Analytics::Open(dir)) _exit(3);
  for (std::int64_t i = 0;; ++i) {
    std::int64_t seq = Analytics::LogEvent("kill", {{"round", std::to_string(round)}, {"i", std::to_string(i)}});
    if (seq <= 0) _exit(4);
    Report r{seq, round, i};
    // One write per report: a pipe write this small is all or nothing, even under SIGKILL.
    if (write(out, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(5);
  }
}

std::vector<Report> ReadReports(int in) {
  std::vector<Report> out;
  Report r;
  while (read(in, &r, sizeof r) == static_cast<ssize_t>(sizeof r)) out.push_back(r);
  return out;
}

// Rows with seq > after, straight from the file.
struct Row {
  std::int64_t seq;
  std::string params;
};
std::vector<Row> RowsAfter(const std::string& file, std::int64_t after, std::int64_t* count, std::int64_t* maxSeq) {
  std::vector<Row> rows;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT count(*), coalesce(max(seq), 0) FROM events", -1, &st, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
  *count = sqlite3_column_int64(st, 0);
  *maxSeq = sqlite3_column_int64(st, 1);
  sqlite3_finalize(st);
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT seq, params FROM events WHERE seq > ?1 ORDER BY seq", -1, &st, nullptr),
            SQLITE_OK);
  sqlite3_bind_int64(st, 1, after);
  while (sqlite3_step(st) == SQLITE_ROW)
    rows.push_back({sqlite3_column_int64(st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st, 1))});
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

TEST(OutboxKillTest, KilledLoggerLosesNoReportedEventAndLeavesNoGap) {
  TempDir dir;
  Log::SetEcho(false);
  Analytics::Close();
  Analytics::Clear();
  Analytics::SetLimits({});
  Analytics::SetEndpoint("");
  std::mt19937 rng(20240612);
  std::uniform_int_distribution<int> delayUs(0, 4000);
  std::int64_t verified = 0;  // seqs 1..verified are checked
  int withReports = 0;
  std::string installId;

  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      ChildLoop(dir.path(), round, fds[1]);
    }
    close(fds[1]);
    // Even rounds count from the fork, so some kills land while the file is being made; odd
    // rounds from the first report, so the rest land mid-stream however slow the build is.
    if (round % 2 == 1) {
      pollfd p{fds[0], POLLIN, 0};
      poll(&p, 1, 5000);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child stopped on its own, status " << status;
    std::vector<Report> reports = ReadReports(fds[0]);
    close(fds[0]);
    if (!reports.empty()) ++withReports;

    // --print-outbox reads the file as the kill left it, before the game recovers it.
    if (round % 20 == 1) {
      auto rows = Analytics::ReadOutbox(dir.path());
      ASSERT_FALSE(reports.empty());
      ASSERT_GE(rows.size(), static_cast<std::size_t>(reports.back().seq));
      ASSERT_EQ(rows[reports.back().seq - 1].seq, reports.back().seq);
    }

    // The outbox opens cleanly: no error line, nothing moved aside.
    {
      Log::Capture log;
      ASSERT_TRUE(Analytics::Open(dir.path()));
      ASSERT_TRUE(log.lines().empty()) << log.lines()[0].text;
      if (!Analytics::InstallId().empty() && installId.empty()) installId = Analytics::InstallId();
      ASSERT_EQ(Analytics::InstallId(), installId) << "the install id changed";
      Analytics::Close();
    }
    ASSERT_TRUE(FilesStartingWith(dir.path(), "outbox.db.").empty());

    std::int64_t count = 0, maxSeq = 0;
    std::vector<Row> fresh = RowsAfter(dir.outbox(), verified, &count, &maxSeq);
    ASSERT_EQ(count, maxSeq) << "seqs have a gap or a repeat";
    // This round's events follow the earlier ones: its loop indexes 0, 1, 2, ... each once.
    for (std::size_t k = 0; k < fresh.size(); ++k) {
      ASSERT_EQ(fresh[k].seq, verified + 1 + static_cast<std::int64_t>(k));
      auto p = nlohmann::json::parse(fresh[k].params, nullptr, false);
      ASSERT_EQ(p.value("round", ""), std::to_string(round)) << fresh[k].params;
      ASSERT_EQ(p.value("i", ""), std::to_string(k)) << fresh[k].params;
    }
    for (const Report& r : reports) {
      ASSERT_EQ(r.round, round);
      ASSERT_EQ(r.seq, verified + 1 + r.index) << "a reported event is missing or misplaced";
    }
    ASSERT_LE(reports.size(), fresh.size()) << "a reported event was lost";
    verified = maxSeq;
  }
  Log::SetEcho(true);
  RecordProperty("events", static_cast<int>(verified));
  EXPECT_GE(withReports, 100) << "the child rarely got an event out; the test proves little";
}

}  // namespace

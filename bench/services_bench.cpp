// Analytics: the cost of one LogEvent (its commit included) beside a bare SQLite insert of the
// same row in the same mode, and how many events a second the uploader gets to a local server.
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "tests/engine/services/LocalHttpServer.h"

namespace {
namespace fs = std::filesystem;
using engine::Analytics;

// A temporary folder that lives as long as the object. Declared ahead of the database work in each
// benchmark, it is removed only after that work has closed its files.
class BenchDir {
 public:
  BenchDir() {
    std::string templ = (fs::temp_directory_path() / "ka-services-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer. If
    // it fails, path_ stays empty.
    if (mkdtemp(templ.data())) path_ = templ;
  }
  ~BenchDir() {
    // The error_code form is used so that a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void BM_LogEvent(benchmark::State& state) {
  engine::Log::SetEcho(false);
  BenchDir dir;
  Analytics::SetEndpoint("");
  Analytics::Open(dir.path());
  std::int64_t n = 0;
  for (auto _ : state) {
    // The value cycles through 1 to 99 and then 0, so the row size hardly changes however many
    // iterations run.
    benchmark::DoNotOptimize(Analytics::LogEvent("Levels", {{"win", std::to_string(++n % 100)}}));
  }
  // Analytics is static, so it is closed before dir deletes the files beneath it, and cleared for
  // the benchmarks that follow.
  Analytics::Close();
  Analytics::Clear();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogEvent)->Unit(benchmark::kMicrosecond);

// The floor: one autocommit insert into the same table shape, WAL + synchronous=NORMAL.
void BM_RawSqliteInsert(benchmark::State& state) {
  BenchDir dir;
  sqlite3* db = nullptr;
  sqlite3_open((dir.path() + "/raw.db").c_str(), &db);
  // In WAL mode with synchronous=NORMAL, SQLite syncs at checkpoints and not at each commit. New
  // rows have sent = 0, so each insert also updates the partial index.
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE events(seq INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, params TEXT NOT NULL,"
               " time INTEGER NOT NULL, install_id TEXT NOT NULL, sent INTEGER NOT NULL DEFAULT 0);"
               "CREATE INDEX events_unsent ON events(seq) WHERE sent = 0;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  // Prepared once, so parsing the SQL is not part of the measured insert.
  sqlite3_prepare_v2(db, "INSERT INTO events(name, params, time, install_id) VALUES(?1, ?2, ?3, ?4)", -1, &st,
                     nullptr);
  std::int64_t n = 0;
  for (auto _ : state) {
    std::string params = "{\"win\":\"" + std::to_string(++n % 100) + "\"}";
    sqlite3_bind_text(st, 1, "Levels", -1, SQLITE_STATIC);
    // Bindings survive sqlite3_reset but params ends with the iteration, so SQLite is told to take
    // its own copy. The literals live for the whole program and need none.
    sqlite3_bind_text(st, 2, params.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 3, n);
    sqlite3_bind_text(st, 4, "0123456789abcdef0123456789abcdef", -1, SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has one.
  sqlite3_finalize(st);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSqliteInsert)->Unit(benchmark::kMicrosecond);

// Events a second from "endpoint set" to "all marked sent", by batch size.
void BM_UploadToLocalServer(benchmark::State& state) {
  engine::Log::SetEcho(false);
  constexpr int kEvents = 2000;
  servicestest::LocalHttpServer server([](int) { return servicestest::Reply::Ok; }, 3600, 1 << 30);
  engine::UploadSettings s;
  // The 2000 events make 100 batches at a size of 20 but only 4 at 500, which shows the cost of
  // each request.
  s.batchSize = static_cast<int>(state.range(0));
  s.flushIntervalSeconds = 0;
  Analytics::SetUploadSettings(s);
  Analytics::SetLimits({kEvents, 10 * kEvents});
  std::int64_t sent = 0;
  for (auto _ : state) {
    // Opening the database and logging the events is setup and is not timed.
    state.PauseTiming();
    BenchDir dir;
    Analytics::SetEndpoint("");
    Analytics::Open(dir.path());
    for (int i = 0; i < kEvents; ++i) Analytics::LogEvent("Levels", {{"win", std::to_string(i)}});
    state.ResumeTiming();
    // The clock is already running when the endpoint is set. The wait that follows compares
    // eventsSent with kEvents directly, so the count has to start from zero in each iteration.
    Analytics::SetEndpoint(server.url());
    while (Analytics::GetUploadStats().eventsSent < kEvents) std::this_thread::sleep_for(std::chrono::microseconds(200));
    state.PauseTiming();
    // Read before Close and Clear, while the statistics still describe this iteration.
    sent += Analytics::GetUploadStats().eventsSent;
    Analytics::Close();
    Analytics::Clear();
    state.ResumeTiming();
  }
  // The server ends with this function, so the endpoint is replaced, and the settings and limits
  // go back to defaults for the next benchmark in the process.
  Analytics::SetEndpoint("");
  Analytics::SetUploadSettings({});
  Analytics::SetLimits({});
  // kIsRate divides the total by the measured time, which UseRealTime makes wall time; the
  // uploader's waiting therefore counts.
  state.counters["events_per_s"] = benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UploadToLocalServer)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The analytics outbox without an uploader: what goes in comes back in order, is on disk when
// LogEvent returns, survives bad files, and stays within its bounds.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/OutboxJson.h"
#include "tests/engine/services/ServicesTestUtil.h"
#include "tests/support/FaultVfs.h"

using engine::AnalyticsLimits;
using engine::Analytics;
using engine::Log;
using Params = std::vector<std::pair<std::string, std::string>>;
using namespace servicestest;

namespace {

// Read from the wall clock, not a steady one, because the result is compared with the times stored
// in the outbox rows, which count from the same epoch.
std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

sqlite3* g_holder = nullptr;  // keeps the "locked" case's lock while the outbox opens

// Analytics and Log are static and outlive a test, so each test starts from a closed outbox, an
// empty run and default limits, and the same state is put back afterwards. A test that sets its
// own limits must do so after SetUp.
class OutboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Analytics::Close();
    Analytics::Clear();
    Analytics::SetLimits({});
    Analytics::SetEndpoint("");
  }
  void TearDown() override {
    // An ASSERT that fails in the locked case leaves the test body before its own close. Closing
    // the holder here releases its lock, so the next test doesn't inherit it.
    if (g_holder) sqlite3_close(g_holder);
    g_holder = nullptr;
    Analytics::Close();
    Analytics::Clear();
    Analytics::SetLimits({});
    Log::SetEcho(true);
  }
  // Rebuilt from the capture on each call, so it counts everything since the last log.Clear(). The
  // "one warning" about dropped events is counted through here too, as it is logged at Error
  // level.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& l : log.lines())
      if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    return out;
  }

  // As fixture members these are built before SetUp and destroyed after TearDown: the outbox is
  // closed while its folder still exists, and the capture already hears whatever SetUp causes to
  // be logged.
  TempDir dir;
  Log::Capture log;
};

TEST_F(OutboxTest, EventsComeBackInOrderWithTheirParameters) {
  ASSERT_TRUE(Analytics::Open(dir.path()));
  const std::vector<std::pair<std::string, Params>> events = {
      {"Levels", {{"started", "12"}}},
      {"Event_transitions", {{"Menu_Events", "Play_Classic_Clicked"}}},
      {"quotes \"and\" \\slashes", {{"a\"b", "line\nbreak"}, {"second", ""}}},
      {"Player SKill", {{"Player_SKill_Stats", "Power At XP_limit of 300"}}},
      {"unicode", {{"země", "ünïcødé ⚽"}}},
      {"no parameters", {}},
  };
  // The two readings bracket the LogEvent calls, so a stored time must lie between them; equal
  // values are allowed because several events can fall in one millisecond.
  std::int64_t before = NowMs();
  std::vector<std::int64_t> seqs;
  for (auto& [name, params] : events) seqs.push_back(Analytics::LogEvent(name, params));
  std::int64_t after = NowMs();
  // A new outbox numbers from 1, so the event at index 0 gets seq 1 and the sixth, "no
  // parameters", gets 6.
  for (std::size_t i = 0; i < seqs.size(); ++i) EXPECT_EQ(seqs[i], static_cast<std::int64_t>(i) + 1);

  auto rows = Analytics::ReadOutbox(dir.path());
  ASSERT_EQ(rows.size(), events.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(events[i].first);
    EXPECT_EQ(rows[i].seq, seqs[i]);
    EXPECT_EQ(rows[i].name, events[i].first);
    // Compared as vectors, so the order of the parameters counts as well as their content: the
    // name with the quote must come back before "second", whose empty value must also survive.
    EXPECT_EQ(rows[i].parameters, events[i].second);
    EXPECT_FALSE(rows[i].sent);
    EXPECT_GE(rows[i].timeMs, before);
    EXPECT_LE(rows[i].timeMs, after);
  }

  // The print-out: one JSON object a line with the same content.
  auto lines = Analytics::OutboxLines(dir.path());
  ASSERT_EQ(lines.size(), events.size());
  // With exceptions off, a malformed line parses to a discarded value. The is_object check then
  // fails with the line printed, where a throw would end the test without it.
  auto first = nlohmann::json::parse(lines[0], nullptr, false);
  ASSERT_TRUE(first.is_object()) << lines[0];
  EXPECT_EQ(first["seq"], 1);
  EXPECT_EQ(first["name"], "Levels");
  EXPECT_EQ(first["parameters"], nlohmann::json({{"started", "12"}}));
  EXPECT_EQ(first["sent"], false);
  EXPECT_TRUE(first["time"].is_string());
  // The Z marks the printed time as UTC.
  EXPECT_EQ(first["time"].get<std::string>().back(), 'Z');
  // This event has a line break inside a value. It must be escaped in the print-out, or one event
  // would spread over two lines, and it must turn back into a real line break when parsed.
  auto third = nlohmann::json::parse(lines[2], nullptr, false);
  EXPECT_EQ(third["parameters"]["a\"b"], "line\nbreak");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(OutboxTest, AnEventIsOnDiskWhenLogEventReturns) {
  ASSERT_TRUE(Analytics::Open(dir.path()));
  std::int64_t seq = Analytics::LogEvent("Levels", {{"win", "3"}});
  ASSERT_GT(seq, 0);
  // A second connection, as after a crash, sees the commit while the game's is still open.
  auto rows = Analytics::ReadOutbox(dir.path());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].seq, seq);
  EXPECT_EQ(rows[0].name, "Levels");
  // The same check again with plain SQLite, so the proof that the row is in the file doesn't rest
  // on Analytics' own reader.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(dir.outbox().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM events WHERE name = 'Levels'", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 1);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(OutboxTest, EventsLoggedBeforeOpenAreWrittenThereInOrder) {
  // Without an open outbox there is no seq to give, so LogEvent returns 0. The event is held in
  // memory and CountOf already sees it.
  EXPECT_EQ(Analytics::LogEvent("early", {{"n", "1"}}), 0);
  EXPECT_EQ(Analytics::LogEvent("early", {{"n", "2"}}), 0);
  EXPECT_EQ(Analytics::CountOf("early"), 2u);
  ASSERT_TRUE(Analytics::Open(dir.path()));
  // Open wrote the two held events as seqs 1 and 2, so the first one logged afterwards gets 3.
  EXPECT_EQ(Analytics::LogEvent("late", {}), 3);
  auto rows = Analytics::ReadOutbox(dir.path());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].parameters, (Params{{"n", "1"}}));
  EXPECT_EQ(rows[1].parameters, (Params{{"n", "2"}}));
  EXPECT_EQ(rows[2].name, "late");

  // Clear starts a run: what was still held in memory goes with it.
  Analytics::Close();
  // Logged while closed, so it exists only in memory. Clear drops it there and leaves the file
  // alone, which is why the reopened outbox still has exactly the three earlier rows.
  Analytics::LogEvent("between runs", {});
  Analytics::Clear();
  EXPECT_EQ(Analytics::CountOf("between runs"), 0u);
  ASSERT_TRUE(Analytics::Open(dir.path()));
  EXPECT_EQ(Analytics::ReadOutbox(dir.path()).size(), 3u);
}

TEST_F(OutboxTest, SeqsKeepGrowingAcrossReopens) {
  ASSERT_TRUE(Analytics::Open(dir.path()));
  Analytics::LogEvent("a", {});
  Analytics::LogEvent("b", {});
  Analytics::Close();
  ASSERT_TRUE(Analytics::Open(dir.path()));
  // The numbering goes on from what the file holds: 1 and 2 were used before the close, so a
  // counter that restarted with the process state would give 1 here.
  EXPECT_EQ(Analytics::LogEvent("c", {}), 3);
  auto rows = Analytics::ReadOutbox(dir.path());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].name, "c");
}

TEST_F(OutboxTest, InstallIdIsMadeOnceAndDiffersBetweenInstalls) {
  ASSERT_TRUE(Analytics::Open(dir.path()));
  std::string id = Analytics::InstallId();
  // The id is 32 lowercase hex digits; find_first_not_of returns npos only when no other character
  // occurs.
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  Analytics::Close();
  ASSERT_TRUE(Analytics::Open(dir.path()));
  EXPECT_EQ(Analytics::InstallId(), id);
  TempDir other;
  // Opened without a Close in between: the id reported must be that of the folder opened last.
  ASSERT_TRUE(Analytics::Open(other.path()));
  EXPECT_NE(Analytics::InstallId(), id);
}

// A bad file is moved aside with one error line, the outbox starts afresh and the game goes on.
struct BadFileCase {
  // Becomes the last part of the test's name, where GoogleTest takes only letters, digits and
  // underscores.
  const char* name;
  // The word between "outbox.db." and the dash in the name of the moved file: "corrupt" makes the
  // test look for names that begin with "outbox.db.corrupt-".
  const char* asidePrefix;
  // Leaves a bad file at the outbox path and Analytics closed, since the test opens it next. An
  // ASSERT that fails in here returns from the lambda alone and the test body goes on.
  std::function<void(const TempDir&)> spoil;
};

class OutboxBadFile : public OutboxTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(OutboxBadFile, IsMovedAsideAndAFreshOutboxStarts) {
  const BadFileCase& c = GetParam();
  c.spoil(dir);
  // The bytes as spoiled, taken before Open can touch them, to compare with the file that was
  // moved aside.
  std::string before = ReadFile(dir.outbox());
  // Some cases open and close a good outbox while spoiling it. Clearing here leaves only the lines
  // of the Open under test to be counted.
  log.Clear();
  EXPECT_TRUE(Analytics::Open(dir.path()));
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("moved it to"), std::string::npos) << errors[0];
  auto aside = FilesStartingWith(dir.path(), std::string("outbox.db.") + c.asidePrefix + "-");
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(ReadFile(dir.path() + "/" + aside[0]), before) << "the bad file was changed before moving it";
  // Seq 1 shows that nothing was carried over: in the version case the old file already held an
  // event with that number.
  EXPECT_EQ(Analytics::LogEvent("after", {}), 1);
  EXPECT_EQ(Analytics::ReadOutbox(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Outbox, OutboxBadFile,
    ::testing::Values(
        BadFileCase{"garbage", "corrupt", [](const TempDir& d) { WriteFile(d.outbox(), std::string(3000, '\x7f')); }},
        BadFileCase{"foreign_database", "corrupt",
                    [](const TempDir& d) { RawExec(d.outbox(), "CREATE TABLE other(x); INSERT INTO other VALUES(1);"); }},
        BadFileCase{"unknown_version", "corrupt",
                    [](const TempDir& d) {
                      ASSERT_TRUE(Analytics::Open(d.path()));
                      Analytics::LogEvent("old", {});
                      Analytics::Close();
                      // The version number alone is changed. Tables and row stay readable, so it
                      // must be the version that gets the file refused.
                      RawExec(d.outbox(), "PRAGMA user_version=7;");
                    }},
        BadFileCase{"torn_pages", "corrupt",
                    [](const TempDir& d) {
                      ASSERT_TRUE(Analytics::Open(d.path()));
                      // 300 values of 200 characters are 60,000 bytes before any overhead, enough
                      // to fill many 4096-byte pages, so the loop below has plenty to damage.
                      for (int i = 0; i < 300; ++i) Analytics::LogEvent("filler", {{"i", std::string(200, 'x')}});
                      Analytics::Close();
                      // The first page stays whole, so the file still begins as a valid database
                      // and the damage shows only in later pages. The loop's bound keeps the eight
                      // replaced bytes inside the string.
                      std::string bytes = ReadFile(d.outbox());
                      // Every b-tree page after the first gets a header no page can have.
                      for (std::size_t at = 4096; at + 8 <= bytes.size(); at += 4096) bytes.replace(at, 8, 8, '\xee');
                      WriteFile(d.outbox(), bytes);
                    }}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(OutboxTest, ATruncatedOutboxKeepsTheUnsentEventsItCanStillReadAndItsInstallId) {
  ASSERT_TRUE(Analytics::Open(dir.path()));
  const std::string id = Analytics::InstallId();
  // The number in front tells the events apart and gives their order; the fixed run of 100 x's
  // behind it shows later whether a value came back whole.
  for (int i = 0; i < 300; ++i) Analytics::LogEvent("filler", {{"i", std::to_string(i) + std::string(100, 'x')}});
  Analytics::Close();
  std::string bytes = ReadFile(dir.outbox());
  // With 4096-byte pages, two thirds of a whole number of pages ends 0, 1365 or 2730 bytes into a
  // page. The added 1000 makes that 1000, 2365 or 3730, so the cut never falls on a page boundary,
  // whatever the file's size.
  WriteFile(dir.outbox(), bytes.substr(0, bytes.size() * 2 / 3 + 1000));  // cut inside a page
  log.Clear();
  ASSERT_TRUE(Analytics::Open(dir.path()));
  EXPECT_EQ(Analytics::InstallId(), id) << "the install keeps its name";
  auto rows = Analytics::ReadOutbox(dir.path());
  // Both bounds matter: no rows would mean nothing was salvaged, and all 300 would mean the cut
  // had destroyed nothing and the test proved nothing.
  ASSERT_GT(rows.size(), 0u);
  EXPECT_LT(rows.size(), 300u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].parameters.size(), 1u);
    // Each salvaged event is one that was logged, whole, in the order it was logged.
    const std::string& v = rows[i].parameters[0].second;
    // The position of the first x is the length of the number, so the difference is the length of
    // the tail: "12" and its x's are 102 characters, minus 2 leaves 100.
    ASSERT_EQ(v.size() - v.find('x'), 100u) << v;
    // std::stoi stops at the first x and gives the logged index. The indexes must rise but needn't
    // be adjacent, as events on lost pages leave holes.
    if (i > 0) EXPECT_LT(std::stoi(rows[i - 1].parameters[0].second), std::stoi(v));
  }
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  // The number in the message has to agree with the rows actually found in the new outbox.
  EXPECT_NE(errors[0].find("salvaged " + std::to_string(rows.size()) + " unsent events"), std::string::npos)
      << errors[0];
}

// Trouble around a good outbox never moves it: events wait in memory and go in once it lets them.
TEST_F(OutboxTest, ALockedOutboxIsLeftAloneAndWrittenOnceTheLockGoes) {
  ASSERT_TRUE(Analytics::Open(dir.path()));
  Analytics::LogEvent("old", {});
  Analytics::Close();
  ASSERT_EQ(sqlite3_open(dir.outbox().c_str(), &g_holder), SQLITE_OK);
  // In exclusive locking mode SQLite keeps its file lock even after a transaction ends. The insert
  // makes the holder a writer, and since it is never committed, the outbox's content stays as it
  // was.
  ASSERT_EQ(sqlite3_exec(g_holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO meta VALUES('holder', 'x');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  log.Clear();
  EXPECT_FALSE(Analytics::Open(dir.path()));
  EXPECT_EQ(Errors().size(), 1u);
  // The event is accepted but held, hence no seq yet.
  EXPECT_EQ(Analytics::LogEvent("while locked", {}), 0);
  EXPECT_TRUE(FilesStartingWith(dir.path(), "outbox.db.").empty()) << "a locked outbox is a good outbox";

  sqlite3_exec(g_holder, "ROLLBACK", nullptr, nullptr, nullptr);
  // The rollback removes the uncommitted row, but in exclusive mode only closing the connection is
  // sure to give up the lock.
  sqlite3_close(g_holder);
  // Cleared so that TearDown doesn't close the same connection again.
  g_holder = nullptr;
  // The next attempt comes after a pause of a second.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // No second Open is needed: this LogEvent makes the next attempt itself. The held event goes in
  // first, so the rows keep the order in which the events were logged.
  EXPECT_GT(Analytics::LogEvent("after", {}), 0);
  auto rows = Analytics::ReadOutbox(dir.path());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "old");
  EXPECT_EQ(rows[1].name, "while locked");
  EXPECT_EQ(rows[2].name, "after");
  // Still the one line from the failed Open: recovering adds no further error.
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(OutboxTest, AFullDiskOrReadOnlyFileKeepsTheOutboxAndItsEvents) {
  struct Case {
    const char* name;
    bool full, readOnly;
  } cases[] = {{"disk full", true, false}, {"read-only", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Analytics::Close();
    Analytics::Clear();
    // Both cases share the fixture's folder, so the second must not find the three events the
    // first one left.
    for (auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e.path());
    ASSERT_TRUE(Analytics::Open(dir.path()));
    Analytics::LogEvent("saved", {});
    Analytics::Close();
    const std::string before = ReadFile(dir.outbox());
    {
      // The faults are confined to this block. The good outbox is written and closed before it
      // starts, and the Open after it has to work normally again.
      testing_support::FaultVfs vfs;
      vfs.full = c.full;
      vfs.readOnly = c.readOnly;
      log.Clear();
      // The result isn't checked, as the promise here is about what follows: both events are held,
      // and the trouble makes one error line however many calls run into it.
      Analytics::Open(dir.path());
      Analytics::LogEvent("held", {});
      Analytics::LogEvent("held", {});
      EXPECT_EQ(Errors().size(), 1u);
      std::vector<std::string> lines;
      std::string error;
      ASSERT_TRUE(Analytics::ReadOutboxLines(dir.path(), &lines, &error)) << error;
      // One line, for "saved": the two held events aren't in the file.
      EXPECT_EQ(lines.size(), 1u) << "printing reads the saved events in trouble too";
      Analytics::Close();
      // Asserted, not just expected, because the next line indexes the second error.
      ASSERT_EQ(Errors().size(), 2u);
      EXPECT_NE(Errors()[1].find("closing with 2 events"), std::string::npos) << "the run's end says what it could not keep";
      EXPECT_EQ(ReadFile(dir.outbox()), before);
      EXPECT_TRUE(FilesStartingWith(dir.path(), "outbox.db.").empty());
    }
    // There is no Clear after the Close above, so the two held events are still in memory and this
    // Open writes them behind the saved one: 1 + 2 = 3 rows.
    ASSERT_TRUE(Analytics::Open(dir.path()));
    auto rows = Analytics::ReadOutbox(dir.path());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "saved");
    EXPECT_EQ(rows[2].name, "held");
  }
}

TEST_F(OutboxTest, AnUnusableDataDirKeepsEventsInMemory) {
  // An ordinary file stands where the folder should be, so no outbox can be made below this path.
  std::string notADir = dir.path() + "/file";
  WriteFile(notADir, "x");
  EXPECT_FALSE(Analytics::Open(notADir));
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_FALSE(Analytics::IsOpen());
  EXPECT_EQ(Analytics::LogEvent("kept", {}), 0);
  EXPECT_EQ(Analytics::CountOf("kept"), 1u);
  // And the next good outbox gets it.
  ASSERT_TRUE(Analytics::Open(dir.path()));
  auto rows = Analytics::ReadOutbox(dir.path());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "kept");
}

TEST_F(OutboxTest, UnsentEventsAreCappedDroppingTheOldestWithOneWarning) {
  // Set before Open, so the caps hold from the first event written.
  Analytics::SetLimits({/*maxSent=*/10, /*maxUnsent=*/5});
  ASSERT_TRUE(Analytics::Open(dir.path()));
  for (int i = 1; i <= 9; ++i) Analytics::LogEvent("e", {{"i", std::to_string(i)}});
  // Nine events against a cap of five: the oldest four go and 5 to 9 stay. Seqs aren't handed out
  // again, so three more events drop 5, 6 and 7 and leave 8 to 12.
  EXPECT_EQ(Seqs(dir.path()), (std::vector<std::int64_t>{5, 6, 7, 8, 9}));
  for (int i = 10; i <= 12; ++i) Analytics::LogEvent("e", {{"i", std::to_string(i)}});
  EXPECT_EQ(Seqs(dir.path()), (std::vector<std::int64_t>{8, 9, 10, 11, 12}));
  EXPECT_EQ(Errors().size(), 1u) << "one warning for the run, not one per dropped event";

  // The cap holds for events held in memory as well, and at the next open.
  Analytics::Close();
  // Eight events are logged while closed, and the file still holds five. Of those thirteen the
  // newest five remain after Open, numbers 16 to 20, so every row from before the close is gone.
  for (int i = 13; i <= 20; ++i) Analytics::LogEvent("e", {{"i", std::to_string(i)}});
  ASSERT_TRUE(Analytics::Open(dir.path()));
  auto rows = Analytics::ReadOutbox(dir.path());
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows.front().parameters, (Params{{"i", "16"}}));
  EXPECT_EQ(rows.back().parameters, (Params{{"i", "20"}}));
}

TEST_F(OutboxTest, OnlyTheNewestSentEventsAreKept) {
  ASSERT_TRUE(Analytics::Open(dir.path()));
  for (int i = 1; i <= 10; ++i) Analytics::LogEvent("e", {});
  Analytics::Close();
  // No uploader runs here, so the rows are marked as sent directly in the file, while the outbox
  // is closed.
  RawExec(dir.outbox(), "UPDATE events SET sent = 1 WHERE seq <= 8;");
  Analytics::SetLimits({/*maxSent=*/3, /*maxUnsent=*/100});
  ASSERT_TRUE(Analytics::Open(dir.path()));
  auto rows = Analytics::ReadOutbox(dir.path());
  // Of the sent rows 1 to 8 the newest three stay, 6, 7 and 8; the unsent 9 and 10 are far below
  // their own cap. That makes five rows, with rows[2] being seq 8 and rows[3] seq 9.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].seq, 6);
  EXPECT_TRUE(rows[2].sent);
  EXPECT_FALSE(rows[3].sent);
  EXPECT_EQ(Analytics::LogEvent("e", {}), 11) << "pruning must not make seqs run back";
}

TEST_F(OutboxTest, PrintingAMissingOrForeignOutbox) {
  // A missing outbox is no error, since nothing may have been logged yet. A database that isn't an
  // outbox is one, reported as a log line by OutboxLines and through the error string by
  // ReadOutboxLines.
  EXPECT_TRUE(Analytics::OutboxLines(dir.path()).empty());
  EXPECT_TRUE(Errors().empty());
  RawExec(dir.outbox(), "CREATE TABLE other(x);");
  EXPECT_TRUE(Analytics::OutboxLines(dir.path()).empty());
  EXPECT_EQ(Errors().size(), 1u);
  std::vector<std::string> lines;
  std::string error;
  EXPECT_FALSE(Analytics::ReadOutboxLines(dir.path(), &lines, &error));
  EXPECT_NE(error.find(dir.outbox()), std::string::npos) << error;
  EXPECT_TRUE(FilesStartingWith(dir.path(), "outbox.db.").empty()) << "printing must not move files";
}

// A first start killed while it made the outbox leaves an empty file, or one without the schema:
// it prints as no events, and the next start takes it into use.
TEST_F(OutboxTest, AnOutboxLeftEmptyByAKillPrintsAsNoEventsAndIsTakenIntoUse) {
  for (bool withHeader : {false, true}) {
    SCOPED_TRACE(withHeader ? "database without tables" : "zero-byte file");
    Analytics::Close();
    Analytics::Clear();
    // The -wal and -shm companions go too; left behind from the first pass, they would sit beside
    // a new database they don't belong to. Removing a file that isn't there is no error.
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(dir.outbox() + end);
    // Switching to WAL mode writes the database header but creates no table, the state between
    // making the file and making its schema.
    if (withHeader) RawExec(dir.outbox(), "PRAGMA journal_mode=WAL;");
    else std::ofstream(dir.outbox()).close();
    std::vector<std::string> lines;
    std::string error;
    EXPECT_TRUE(Analytics::ReadOutboxLines(dir.path(), &lines, &error)) << error;
    EXPECT_TRUE(lines.empty());
    // The log isn't cleared between passes, so in the second pass this also covers the first
    // pass's Open and LogEvent.
    EXPECT_TRUE(Errors().empty());
    Analytics::Open(dir.path());
    Analytics::LogEvent("after_kill", {});
    auto rows = Analytics::ReadOutbox(dir.path());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "after_kill");
    EXPECT_TRUE(FilesStartingWith(dir.path(), "outbox.db.").empty()) << "an empty outbox is ours, not moved aside";
  }
}

TEST_F(OutboxTest, RecentKeepsTheRunsEventsBounded) {
  // The first ten events are "old" and exactly kRecentLimit "new" ones follow, just enough to push
  // every old one out. No outbox is open, so this is the in-memory list alone.
  for (std::size_t i = 0; i < Analytics::kRecentLimit + 10; ++i) Analytics::LogEvent(i < 10 ? "old" : "new", {});
  EXPECT_EQ(Analytics::Recent().size(), Analytics::kRecentLimit);
  EXPECT_EQ(Analytics::CountOf("old"), 0u);
  EXPECT_EQ(Analytics::Recent().back().name, "new");
}

// Entries of a full Recent() are reused for new events: nothing of the old event may show through,
// neither there nor in the outbox.
TEST_F(OutboxTest, ReusedEntriesCarryOnlyTheNewEvent) {
  ASSERT_TRUE(Analytics::Open(dir.path()));
  const std::string longValue(200, 'v');
  // Fills the list exactly, so the next two events have to take over entries. Those hold a long
  // name and three parameters, so anything not reset would show up in the short events that
  // replace them.
  for (std::size_t i = 0; i < Analytics::kRecentLimit; ++i)
    Analytics::LogEvent("a_rather_long_event_name_" + std::to_string(i), {{"one", longValue}, {"two", "2"}, {"three", "3"}});
  Analytics::LogEvent("short", {{"k", "v"}});
  Analytics::LogAttribution("ad_revenue", {});
  const auto& recent = Analytics::Recent();
  ASSERT_EQ(recent.size(), Analytics::kRecentLimit);
  // Indexed from the end because two events were logged after the fill: "short" is last but one
  // and the attribution is last.
  EXPECT_EQ(recent[recent.size() - 2].name, "short");
  EXPECT_EQ(recent[recent.size() - 2].parameters, (Params{{"k", "v"}}));
  // LogAttribution goes through the same list and outbox as an ordinary event, told apart by the
  // prefix on its name.
  EXPECT_EQ(recent.back().name, "attribution:ad_revenue");
  EXPECT_TRUE(recent.back().parameters.empty());
  const auto rows = Analytics::ReadOutbox(dir.path());
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2].name, "short");
  EXPECT_EQ(rows[rows.size() - 2].parameters, (Params{{"k", "v"}}));
  EXPECT_EQ(rows.back().name, "attribution:ad_revenue");
  EXPECT_TRUE(rows.back().parameters.empty());
}

// The parameters column written by hand reads exactly as the JSON library writes it, for plain
// text, escapes, every UTF-8 length, bad bytes and repeated names.
TEST(OutboxJsonParams, WrittenAsTheJsonLibraryWritesThem) {
  using View = std::pair<std::string_view, std::string_view>;
  // The "ctl" value is given its length, 7, because it contains a zero byte that would otherwise
  // end it: three control bytes, the zero and "end".
  const std::vector<std::vector<View>> cases = {
      {},
      {{"value", "0.000123"}, {"currency", "USD"}},
      {{"quote\"back\\slash", "tab\tnew\nline\rcr\bbs\fff"}},
      {{"ctl", std::string_view("\x01\x1f\x7f\0end", 7)}},
      {{"utf8", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbf"}},
      {{"bad", "\xff"}, {"overlong", "\xc0\x80"}},
      {{"surrogate", "\xed\xa0\x80"}, {"cut", "\xe2\x82"}, {"high", "\xf4\x90\x80\x80"}},
      {{"dup", "first"}, {"other", "x"}, {"dup", "last"}},
  };
  std::string kept(500, '#');  // a buffer that held a longer text before
  for (const auto& c : cases) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // Assigning by name gives the rule for repeats: the first place and the last value win. The
    // "dup" case therefore becomes {"dup":"last","other":"x"}.
    for (const auto& [k, v] : c) j[std::string(k)] = std::string(v);
    // No indentation, no escaping of valid non-ASCII text, and invalid UTF-8 replaced by U+FFFD;
    // the library's default would throw on the bad bytes.
    const std::string expected = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The buffer is shared by all cases, so each call must overwrite the text before it. The first
    // case has to shrink 500 characters to "{}".
    engine::OutboxJson::WriteParams(kept, c);
    EXPECT_EQ(kept, expected);
  }
}

}  // namespace

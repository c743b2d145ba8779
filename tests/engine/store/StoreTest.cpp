/*
 * Checks what a store promises in ordinary use: values come back exactly, with their type, both
 * while buffered and after the file is reopened. Writes and deletes collect in memory until
 * CommitIfDirty, Save or the destructor puts them in the file, so tests read the same keys before
 * and after such a step. Note that s = Open() creates the new store before the old one is
 * destroyed, so pending writes have to be saved first. The last test covers the default folder and
 * changes environment variables.
 */
#include "engine/store/Store.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestUtil.h"

using engine::Log;
using engine::Store;
using engine::StoreEntry;
using engine::StoreType;
using storetest::TempDir;

namespace {

// Echo is a process-wide switch, so TearDown turns it back on, even after a failed ASSERT. Each
// call of Open() returns a separate Store on the same folder.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  std::unique_ptr<Store> Open() { return Store::Open(dir.path()); }
  TempDir dir;
};

using Value = std::variant<int, float, std::string>;

struct Case {
  std::string key;
  Value value;
};

// Awkward keys and values: limits, signed zero, non-finite floats, bytes SQL would choke on.
std::vector<Case> AwkwardCases() {
  using F = std::numeric_limits<float>;
  using I = std::numeric_limits<int>;
  // The explicit lengths 3 and 7 keep the bytes after an embedded NUL, where a plain literal would
  // stop. The split in the UTF-8 string ends the \x9f escape; joined to the next letter it would
  // be read as \x9fe. The value's C++ type picks the variant alternative, so 0 is held as an int
  // and -0.0f as a float.
  return {
      {"int.min", I::min()},
      {"int.max", I::max()},
      {"int.zero", 0},
      {"int.minus1", -1},
      {"float.tenth", 0.1f},
      {"float.negzero", -0.0f},
      {"float.denorm", F::denorm_min()},
      {"float.max", F::max()},
      {"float.lowest", F::lowest()},
      {"float.inf", F::infinity()},
      {"float.-inf", -F::infinity()},
      {"float.nan", F::quiet_NaN()},
      {"str.empty", std::string()},
      {"str.sql", std::string("'); DROP TABLE kv; --")},
      {"str.nul", std::string("a\0b", 3)},
      {"str.utf8", std::string("Gr\xc3\xbc\xc3\x9f" "e \xe2\x9a\xbd")},
      {"str.big", std::string(200000, 'x')},
      {"", std::string("empty key")},
      {std::string("key\0nul", 7), 7},
      {"key'\"; DELETE FROM kv; --", 8},
  };
}

bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a)) {
    // Bit-exact; any NaN matches NaN (SQLite keeps no NaN payload).
    float g = std::get<float>(b);
    if (std::isnan(*f)) return std::isnan(g);
    // 0.0f == -0.0f is true, so == would miss a lost sign; the bits differ, 0x00000000 against
    // 0x80000000.
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(g);
  }
  return a == b;
}

// The like argument only selects the getter by its type. The defaults occur in no test case, so a
// missing or mistyped value cannot pass for the expected one.
Value Read(const Store& s, const std::string& key, const Value& like) {
  switch (like.index()) {
    case 0: return s.GetInt(key, 12345);
    case 1: return s.GetFloat(key, 123.5f);
    default: return s.GetString(key, "<default>");
  }
}

void ExpectAll(const Store& s, const std::vector<Case>& cases, const char* when) {
  for (const auto& c : cases) {
    EXPECT_TRUE(s.HasKey(c.key)) << when << ": " << c.key;
    EXPECT_TRUE(SameValue(Read(s, c.key, c.value), c.value)) << when << ": " << c.key;
  }
}

void Write(Store& s, const Case& c) {
  if (auto* i = std::get_if<int>(&c.value)) s.SetInt(c.key, *i);
  if (auto* f = std::get_if<float>(&c.value)) s.SetFloat(c.key, *f);
  if (auto* str = std::get_if<std::string>(&c.value)) s.SetString(c.key, *str);
}

TEST_F(StoreTest, ValuesRoundTripExactlyBeforeCommitAndAfterReopen) {
  auto cases = AwkwardCases();
  {
    auto s = Open();
    ASSERT_FALSE(s->InMemory());
    EXPECT_EQ(s->path(), dir.db());
    for (const auto& c : cases) Write(*s, c);
    ExpectAll(*s, cases, "buffered");
    EXPECT_TRUE(s->CommitIfDirty());
    ExpectAll(*s, cases, "committed");
  }
  auto s = Open();
  ExpectAll(*s, cases, "reopened");

  std::vector<StoreEntry> entries = s->Entries();
  ASSERT_EQ(entries.size(), cases.size());
  // Entries() lists keys in byte order, the empty key first, so the expected list is sorted the
  // same way.
  std::sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return a.key < b.key; });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(entries[i].key, cases[i].key);
    // StoreType has to be numbered from 0 in the order of the variant's alternatives.
    EXPECT_EQ(static_cast<std::size_t>(entries[i].type), entries[i].value.index());
    EXPECT_TRUE(SameValue(entries[i].value, cases[i].value)) << cases[i].key;
  }
}

// Types are not converted on reading: the int 5 read as a float gives the default -1, not 5.0.
TEST_F(StoreTest, ValueOfAnotherTypeReadsAsDefault) {
  auto s = Open();
  s->SetInt("i", 5);
  s->SetFloat("f", 2.5f);
  s->SetString("s", "text");
  // Each row: the key, then what GetInt / GetFloat / GetString return with defaults -1 / -1 / "d".
  struct Row {
    const char* key;
    int i;
    float f;
    const char* str;
  } rows[] = {
      {"i", 5, -1.0f, "d"},
      {"f", -1, 2.5f, "d"},
      {"s", -1, -1.0f, "text"},
      {"missing", -1, -1.0f, "d"},
  };
  auto check = [&](const char* when) {
    for (const auto& r : rows) {
      EXPECT_EQ(s->GetInt(r.key, -1), r.i) << when << " " << r.key;
      EXPECT_EQ(s->GetFloat(r.key, -1.0f), r.f) << when << " " << r.key;
      EXPECT_EQ(s->GetString(r.key, "d"), r.str) << when << " " << r.key;
    }
  };
  check("buffered");
  s->Save();
  s = Open();
  check("reopened");

  // Writing another type replaces the value and its type.
  s->SetString("i", "now text");
  EXPECT_EQ(s->GetInt("i", -1), -1);
  // Destroying the store commits the pending text first. With s = Open() alone, the new store
  // would read the file while the old one still held the change.
  s.reset();
  s = Open();
  EXPECT_EQ(s->GetString("i"), "now text");
  EXPECT_EQ(s->GetInt("i", -1), -1);
}

TEST_F(StoreTest, DeletesAndRewritesInOneFrameKeepTheLastWrite) {
  auto s = Open();
  EXPECT_FALSE(s->HasKey("a"));
  s->SetInt("a", 1);
  s->SetInt("b", 1);
  EXPECT_TRUE(s->HasKey("a"));
  s->Save();

  // Both keys are in the file by now, so these deletes and rewrites have to override committed
  // rows, not just cancel buffered ones.
  s->DeleteKey("a");
  EXPECT_FALSE(s->HasKey("a"));
  EXPECT_EQ(s->GetInt("a", 9), 9);
  s->SetInt("a", 2);      // deleted then written again: 2 wins
  s->SetInt("b", 2);
  s->DeleteKey("b");      // written then deleted: gone, though committed before
  s->SetInt("c", 3);
  s->DeleteKey("c");      // never committed, written and deleted
  s->DeleteKey("never");  // deleting a missing key is harmless
  EXPECT_TRUE(s->CommitIfDirty());
  s = Open();
  EXPECT_EQ(s->GetInt("a"), 2);
  EXPECT_FALSE(s->HasKey("b"));
  EXPECT_FALSE(s->HasKey("c"));
  EXPECT_FALSE(s->HasKey("never"));
}

TEST_F(StoreTest, ToppingUpSpareRecordsKeepsEveryKeyAndItsValue) {
  auto s = Open();
  // Keys named as the spare records' placeholders, and more new keys than there are spares.
  for (int i = 0; i < 80; ++i) s->SetInt(std::to_string(i), i);
  s->SetString("pending", "unsaved");
  // Called twice in a row with 81 writes unsaved: neither call may drop a buffered value or let a
  // placeholder show up as an entry.
  s->KeepSpareRecords();
  s->KeepSpareRecords();
  for (int i = 0; i < 80; ++i) EXPECT_EQ(s->GetInt(std::to_string(i), -1), i) << i;
  for (int i = 80; i < 120; ++i) s->SetInt(std::to_string(i), i);  // taken from the fresh spares
  // The 80 + 40 integers and the one string make 121; a visible spare would raise the count.
  EXPECT_EQ(s->Entries().size(), 121u);
  EXPECT_TRUE(s->CommitIfDirty());
  s = Open();
  EXPECT_EQ(s->Entries().size(), 121u);
  EXPECT_EQ(s->GetInt("0", -1), 0);
  EXPECT_EQ(s->GetInt("119", -1), 119);
  EXPECT_EQ(s->GetString("pending"), "unsaved");
}

TEST_F(StoreTest, CommitIfDirtyCommitsOnlyAfterChanges) {
  auto s = Open();
  EXPECT_FALSE(s->CommitIfDirty());
  s->SetInt("x", 1);
  EXPECT_TRUE(s->CommitIfDirty());
  EXPECT_FALSE(s->CommitIfDirty());
  s->Save();  // nothing to do; must not make the next frame commit
  EXPECT_FALSE(s->CommitIfDirty());
  s->DeleteKey("x");
  EXPECT_TRUE(s->CommitIfDirty());
  EXPECT_FALSE(s->CommitIfDirty());
}

TEST_F(StoreTest, DestructorCommitsPendingWrites) {
  // The temporary store dies at the end of the statement, so only its destructor can have saved
  // the value.
  Open()->SetString("quit", "saved");
  EXPECT_EQ(Open()->GetString("quit"), "saved");
}

TEST_F(StoreTest, FailedCommitIsLoggedOnceAndRetriedLater) {
  auto s = Open();
  s->SetInt("kept", 1);
  s->Save();

  // Another connection holds the write lock, as a second game instance might.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.db().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, before anything is written, so the store's
  // commits fail until the ROLLBACK.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  Log::Capture log;
  s->SetInt("kept", 2);
  s->SetString("new", "value");
  // Attempt one fails here. The next call returns false without trying, as the pause is on; Save
  // ignores the pause and is attempt two. That gives the 2 in the message checked below, with
  // still just one error line.
  EXPECT_FALSE(s->CommitIfDirty());
  EXPECT_FALSE(s->CommitIfDirty()) << "a failed save pauses the next frames' attempts";
  s->Save();
  EXPECT_EQ(log.lines().size(), 1u) << "one line per run of failures";
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  EXPECT_TRUE(log.ContainsPart("saving " + dir.db() + " failed")) << log.lines()[0].text;
  EXPECT_EQ(s->GetInt("kept"), 2) << "reads keep seeing the buffered writes";

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  s->Save();  // an explicit save does not wait out the pause
  EXPECT_FALSE(s->CommitIfDirty()) << "nothing left to write";
  EXPECT_TRUE(log.ContainsPart("after 2 failed attempts"));
  s = Open();
  EXPECT_EQ(s->GetInt("kept"), 2);
  EXPECT_EQ(s->GetString("new"), "value");
}

TEST_F(StoreTest, ActiveFallsBackToADetachedStoreThatDropsWrites) {
  auto before = Open();
  Store::SetCurrent(before.get());  // a store was open: the next loss of it is told afresh
  Store::SetCurrent(nullptr);
  before.reset();
  Log::Capture log;
  Store::Active().SetInt("coins", 10);
  const char* told = "No store is open: saved values read as their defaults and writes are dropped";
  EXPECT_EQ(log.Count(told), 1u);
  EXPECT_EQ(Store::Active().GetInt("coins", 7), 7);
  EXPECT_FALSE(Store::Active().HasKey("coins"));
  EXPECT_FALSE(Store::Active().CommitIfDirty());
  EXPECT_TRUE(Store::Active().Entries().empty());
  EXPECT_EQ(log.Count(told), 1u) << "once, not for every write";

  auto s = Open();
  Store::SetCurrent(s.get());
  EXPECT_EQ(&Store::Active(), s.get());
  EXPECT_EQ(log.Count(told), 1u);
  Store::Active().SetInt("coins", 10);
  EXPECT_EQ(s->GetInt("coins"), 10);
  // SetCurrent was given a plain pointer to a store owned here, so destruction has to clear it;
  // otherwise Active() would refer to a dead object.
  s.reset();
  EXPECT_EQ(Store::Current(), nullptr) << "a destroyed store must not stay current";
  EXPECT_EQ(Store::Active().GetInt("coins", 7), 7);
  EXPECT_EQ(log.Count(told), 2u) << "the store went missing again";
}

// The environment belongs to the whole process, so both variables are put back after the test.
class DefaultDataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      // Copied into a string, as the pointer from getenv may go stale once setenv runs. nullopt
      // means unset, which is kept apart from set but empty.
      saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  void TearDown() override {
    for (auto& [name, v] : saved_) Set(name, v);
  }
  static void Set(const std::string& name, const std::optional<std::string>& v) {
    if (v) {
      setenv(name.c_str(), v->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultDataDirTest, FollowsXdgThenHomeThenWorkingDir) {
  using O = std::optional<std::string>;
  // An empty variable counts as unset. For HOME this matters because joining an empty value would
  // give /.local/share at the root of the file system.
  struct Row {
    O xdg, home;
    std::string expected;
  } rows[] = {
      {"/x/data", "/home/p", "/x/data/kickabout"},
      {"", "/home/p", "/home/p/.local/share/kickabout"},
      {"relative/dir", "/home/p", "/home/p/.local/share/kickabout"},  // XDG: relative is invalid
      {std::nullopt, "/home/p", "/home/p/.local/share/kickabout"},
      {std::nullopt, "", "./kickabout-data"},
      {std::nullopt, std::nullopt, "./kickabout-data"},
  };
  for (const auto& r : rows) {
    Set("XDG_DATA_HOME", r.xdg);
    Set("HOME", r.home);
    EXPECT_EQ(Store::DefaultDataDir(), r.expected) << r.xdg.value_or("<unset>") << " / "
                                                   << r.home.value_or("<unset>");
  }
}

}  // namespace

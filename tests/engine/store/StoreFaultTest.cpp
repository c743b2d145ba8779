// A full disk or a read-only file must never cost the player a saved value: the file stays as it
// is, what it holds is played, changes wait in memory and are written once the fault is gone.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestUtil.h"
#include "tests/support/FaultVfs.h"

using engine::Log;
using engine::Store;
using storetest::FilesStartingWith;
using storetest::RawExec;
using storetest::ReadFile;
using storetest::TempDir;
using testing_support::FaultVfs;
namespace fs = std::filesystem;

namespace {

// Each test gets a scratch folder of its own, with log echo switched off while it runs and back on
// afterwards.
class StoreFaultTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  // Leaves a file with three committed values behind. There is no explicit save: the store goes
  // out of scope at the closing brace and its destructor commits what is pending.
  void MakeSavedProgress() {
    auto s = Store::Open(dir.path());
    s->SetInt("_levelNumber", 7);
    s->SetInt("_coins", 120);
    s->SetString("_playerName", "ria");
  }
  // Damaged files set aside are recognised by this name prefix, so an empty result means the store
  // did not take a faulty disk for a corrupt file.
  std::vector<std::string> Asides() const { return FilesStartingWith(dir.path(), "store.db.corrupt-"); }
  // Adds up the comparisons as 0 or 1, so lines of other levels in the capture do not count.
  std::size_t Errors(const Log::Capture& log) const {
    std::size_t n = 0;
    for (const auto& l : log.lines()) n += l.level == engine::LogLevel::Error;
    return n;
  }

  TempDir dir;
};

// One kind of trouble: a label for failure messages, a step that shapes the healthy file, and a
// switch that turns the fault on or off.
struct Fault {
  const char* name;
  std::function<void()> prepare;  // run before the fault is switched on
  std::function<void(FaultVfs&, bool on)> set;
};

TEST_F(StoreFaultTest, FaultsKeepTheFilePlayTheSavedProgressAndWriteOnceTheyAreGone) {
  auto full = [](FaultVfs& v, bool on) { v.full = on; };
  auto readOnly = [](FaultVfs& v, bool on) { v.readOnly = on; };
  Fault cases[] = {
      {"disk full", [] {}, full},
      // A file without WAL must switch to it at open, which writes.
      {"disk full before the switch to WAL", [&] { RawExec(dir.db(), "PRAGMA journal_mode=DELETE;"); }, full},
      {"read-only file", [] {}, readOnly},
  };
  for (const Fault& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so it is emptied first; otherwise a case would start from the
    // values the previous one saved.
    for (auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    MakeSavedProgress();
    c.prepare();
    // Taken after prepare, because changing the journal mode rewrites part of the file and an
    // earlier copy would not match.
    const std::string before = ReadFile(dir.db());

    FaultVfs vfs;
    // Switched on before Open, so that opening and reading have to cope with the fault too, not
    // just saving.
    c.set(vfs, true);
    Log::Capture log;
    auto s = Store::Open(dir.path());
    EXPECT_EQ(s->GetInt("_levelNumber"), 7);
    EXPECT_EQ(s->GetInt("_coins"), 120);
    EXPECT_EQ(s->GetString("_playerName"), "ria");
    s->SetInt("_levelNumber", 8);
    s->SetInt("_coins", 135);
    s->DeleteKey("_playerName");
    // Five explicit saves and one frame commit all meet the fault, which gives the limit on error
    // lines below something to catch.
    for (int i = 0; i < 5; ++i) s->Save();
    EXPECT_FALSE(s->CommitIfDirty());
    EXPECT_EQ(s->GetInt("_levelNumber"), 8) << "changes stay readable while they wait";
    EXPECT_LE(Errors(log), 2u) << "one line for the trouble, not one per attempt";
    EXPECT_GE(Errors(log), 1u);
    EXPECT_TRUE(Asides().empty());
    EXPECT_EQ(ReadFile(dir.db()), before) << "the file must not change while it is in trouble";

    // The same store object recovers here: it still holds 8, 135 and the deletion in memory, and
    // the next save has to write them without a reopen.
    c.set(vfs, false);
    s->Save();
    // Closed before reopening, so the values checked below come from the file and not from this
    // store's memory.
    s.reset();
    auto again = Store::Open(dir.path());
    EXPECT_TRUE(again->Writable());
    EXPECT_EQ(again->GetInt("_levelNumber"), 8);
    EXPECT_EQ(again->GetInt("_coins"), 135);
    EXPECT_FALSE(again->HasKey("_playerName"));
  }
}

// With nothing to load and nowhere to write, the store still opens, reports itself as not writable
// and keeps the 3 in memory until a later save succeeds.
TEST_F(StoreFaultTest, NoFileAndAFolderThatCannotBeWrittenStartsEmptyAndSavesLater) {
  FaultVfs vfs;
  vfs.readOnly = true;
  Log::Capture log;
  auto s = Store::Open(dir.path());
  EXPECT_FALSE(s->Writable());
  s->SetInt("_coins", 3);
  s->Save();
  // Either no file or one of zero bytes is accepted; what must not exist is a file with content.
  EXPECT_FALSE(fs::exists(dir.db()) && fs::file_size(dir.db()) > 0);
  vfs.readOnly = false;
  s->Save();
  EXPECT_TRUE(s->Writable());
  s.reset();
  EXPECT_EQ(Store::Open(dir.path())->GetInt("_coins"), 3);
}

TEST_F(StoreFaultTest, ReadingForPrintNeverChangesOrMovesAnything) {
  MakeSavedProgress();
  const std::string before = ReadFile(dir.db());
  {
    FaultVfs vfs;
    // Both faults are on, so an attempt to write during a read-only open would run into them.
    vfs.full = true;
    vfs.readOnly = true;
    std::string error;
    auto s = Store::OpenReadOnly(dir.path(), &error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->GetInt("_levelNumber"), 7);
    EXPECT_EQ(s->Entries().size(), 3u);
    // Setting and saving on a read-only store must leave no trace on disk: the bytes are compared
    // below and the level still reads 7.
    s->SetInt("_levelNumber", 1);
    s->Save();
  }
  // Compared before the ordinary Open on the next line, since that one is allowed to write.
  EXPECT_EQ(ReadFile(dir.db()), before);
  EXPECT_EQ(Store::Open(dir.path())->GetInt("_levelNumber"), 7);

  // A file that is not a store is reported, and left where it is.
  storetest::WriteFile(dir.db(), "not a store at all, but somebody's file");
  std::string error;
  // The refusal has to name the file in its error text and must not set it aside, unlike a repair
  // that would move it away.
  EXPECT_EQ(Store::OpenReadOnly(dir.path(), &error), nullptr);
  EXPECT_NE(error.find(dir.db()), std::string::npos) << error;
  EXPECT_EQ(ReadFile(dir.db()), "not a store at all, but somebody's file");
  EXPECT_TRUE(Asides().empty());

  // No file at all reads as an empty store and creates nothing.
  fs::remove(dir.db());
  auto empty = Store::OpenReadOnly(dir.path(), &error);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->Entries().empty());
  EXPECT_FALSE(fs::exists(dir.db()));
}

}  // namespace

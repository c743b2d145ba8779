// The store beside other connections to its file (another copy of the game, a tool holding a
// lock), and a store damaged on disk: nothing the player saved is taken for corrupt, overwritten
// or thrown away while it can still be read.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestUtil.h"

using engine::Log;
using engine::Store;
using storetest::FilesStartingWith;
using storetest::ReadFile;
using storetest::TempDir;
using storetest::WriteFile;
namespace fs = std::filesystem;

namespace {

class StoreSharingTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  std::vector<std::string> Asides() const { return FilesStartingWith(dir.path(), "store.db.corrupt-"); }

  void SaveProgress(int level, int coins) {
    auto s = Store::Open(dir.path());
    s->SetInt("_levelNumber", level);
    s->SetInt("_coins", coins);
  }

  // Another program holding the file in exclusive locking mode, so no other connection can
  // even read it, until Release.
  void Hold() {
    ASSERT_EQ(sqlite3_open(dir.db().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  void Release() {
    sqlite3_close(holder);
    holder = nullptr;
  }

  TempDir dir;
  sqlite3* holder = nullptr;
};

TEST_F(StoreSharingTest, CopiesOpeningOneNewFileTogetherAllGetTheSameGoodFile) {
  // Each round starts on a new folder: every opener sees an empty file, and only one may lay
  // down the schema; the others must find it made, not take the file for corrupt.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    TempDir fresh;
    Log::Capture log;
    std::atomic<int> ready{0};
    std::vector<std::thread> copies;
    std::atomic<int> writable{0};
    for (int c = 0; c < 4; ++c) {
      copies.emplace_back([&, c] {
        ++ready;
        while (ready < 4) std::this_thread::yield();
        auto s = Store::Open(fresh.path());
        writable += s->Writable();
        s->SetInt("copy" + std::to_string(c), c + 1);
        s->Save();
      });
    }
    for (auto& t : copies) t.join();
    EXPECT_EQ(writable, 4) << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_TRUE(FilesStartingWith(fresh.path(), "store.db.corrupt-").empty());
    auto s = Store::Open(fresh.path());
    for (int c = 0; c < 4; ++c) EXPECT_EQ(s->GetInt("copy" + std::to_string(c)), c + 1) << "every copy's save is kept";
  }
}

TEST_F(StoreSharingTest, ALockThatLiftsDuringTheOpenIsWaitedFor) {
  SaveProgress(11, 163);
  Hold();
  std::thread lifter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    Release();
  });
  Log::Capture log;
  auto s = Store::Open(dir.path());
  lifter.join();
  EXPECT_TRUE(s->Writable());
  EXPECT_EQ(s->GetInt("_levelNumber"), 11) << "the run goes on from the saved level";
  s->SetInt("_levelNumber", 12);
  s.reset();
  EXPECT_EQ(Store::Open(dir.path())->GetInt("_levelNumber"), 12) << "and its progress is saved";
  EXPECT_TRUE(Asides().empty());
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
}

TEST_F(StoreSharingTest, ALockHeldThroughTheOpenNeverLetsABlankRunOverwriteTheSavedOne) {
  SaveProgress(11, 163);
  Hold();
  Log::Capture log;
  auto s = Store::Open(dir.path());
  EXPECT_EQ(s->GetInt("_levelNumber"), 0) << "nothing could be read";
  EXPECT_EQ(log.lines().size(), 1u) << "said once";
  s->SetInt("_levelNumber", 1);  // play from the blank state
  s->SetInt("_coins", 20);
  s->Save();                    // still locked: tried, nothing written
  EXPECT_EQ(log.lines().size(), 1u);
  Release();
  s->Save();  // the next try reads the file: what it holds wins
  EXPECT_EQ(s->GetInt("_levelNumber"), 11);
  EXPECT_EQ(s->GetInt("_coins"), 163);
  s->SetInt("_coins", 183);
  s.reset();
  auto again = Store::Open(dir.path());
  EXPECT_EQ(again->GetInt("_levelNumber"), 11);
  EXPECT_EQ(again->GetInt("_coins"), 183) << "changes after the file was read are saved";
  EXPECT_TRUE(Asides().empty());
}

TEST_F(StoreSharingTest, ATruncatedStoreGivesBackEveryRowStillReadableAndNothingWrong) {
  std::map<std::string, std::string> saved;
  {
    auto s = Store::Open(dir.path());
    for (int i = 0; i < 300; ++i) {
      std::string key = "_key" + std::to_string(1000 + i);
      saved[key] = std::string(40, static_cast<char>('a' + i % 26)) + std::to_string(i);
      s->SetString(key, saved[key]);
    }
  }
  const std::string whole = ReadFile(dir.db());
  ASSERT_GT(whole.size(), 5u * 4096);
  struct Cut {
    std::size_t at;
    bool someBack;  // page 1 (the schema) and at least one whole leaf survive
  };
  const Cut cuts[] = {{99, false}, {4096 + 2048, false}, {whole.size() / 2, true}, {whole.size() - 4096, true},
                      {whole.size() - 1, true}};
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.at);
    for (const auto& name : FilesStartingWith(dir.path(), "store.db")) fs::remove(dir.path() + "/" + name);
    WriteFile(dir.db(), whole.substr(0, cut.at));
    Log::Capture log;
    auto s = Store::Open(dir.path());
    ASSERT_TRUE(s->Writable());
    std::vector<std::string> asides;
    for (const auto& a : Asides())
      if (!a.ends_with("-wal") && !a.ends_with("-shm")) asides.push_back(a);
    if (asides.empty()) {
      // A cut inside space the file does not use leaves a sound store: everything is there.
      EXPECT_EQ(s->Entries().size(), saved.size());
      continue;
    }
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(ReadFile(dir.path() + "/" + asides[0]), whole.substr(0, cut.at)) << "kept aside byte for byte";
    std::size_t back = 0;
    for (const auto& e : s->Entries()) {
      ASSERT_TRUE(saved.count(e.key)) << e.key;
      EXPECT_EQ(std::get<std::string>(e.value), saved[e.key]) << "a salvaged key has its saved value";
      ++back;
    }
    if (cut.someBack) EXPECT_GT(back, 0u);
    ASSERT_EQ(log.lines().size(), 1u) << "one line says what happened";
    std::printf("cut at %zu of %zu bytes: %zu of %zu keys salvaged\n", cut.at, whole.size(), back, saved.size());
    if (back > 0) {
      EXPECT_TRUE(log.ContainsPart("salvaged " + std::to_string(back) + " keys")) << log.lines()[0].text;
      EXPECT_TRUE(log.ContainsPart("lost")) << log.lines()[0].text;
    }
    // The salvaged keys are in the new file, not only in memory.
    s.reset();
    EXPECT_EQ(Store::Open(dir.path())->Entries().size(), back);
  }
}

TEST_F(StoreSharingTest, AFolderPathStartingWithTwoSlashesIsReadAsThatFolder) {
  SaveProgress(5, 40);
  std::string error;
  auto s = Store::OpenReadOnly("/" + dir.path(), &error);
  ASSERT_NE(s, nullptr) << error;
  EXPECT_EQ(s->GetInt("_levelNumber"), 5);
}

}  // namespace

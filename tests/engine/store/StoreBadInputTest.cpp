/*
 * Gives Store::Open files and folders it cannot use and checks that a working store still comes
 * back. An unusable file has to be renamed aside with its bytes kept, reported in one error line
 * and replaced by an empty store; a locked file or a folder that cannot be created gives an
 * in-memory store instead. Tests prepare the bad state on disk and then open, since the open
 * decides. Stores commit when destroyed, so scopes and resets settle when data reaches the file.
 */
#include <algorithm>
#include <filesystem>
#include <functional>

#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestUtil.h"

using engine::Log;
using engine::Store;
using storetest::FilesStartingWith;
using storetest::RawExec;
using storetest::ReadFile;
using storetest::TempDir;
using storetest::WriteFile;
namespace fs = std::filesystem;

namespace {

// store.db.corrupt-YYYYMMDD-HHMMSS, with -N after it when that name was taken.
bool IsAsideName(const std::string& name) {
  const std::string head = "store.db.corrupt-";
  if (name.compare(0, head.size(), head) != 0) return false;
  auto digits = [&](std::size_t from, std::size_t count) {
    if (from + count > name.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
      if (name[i] < '0' || name[i] > '9') return false;
    return true;
  };
  // The head is 17 characters and the stamp is 8 + 1 + 6 = 15, so a plain aside name ends at 32;
  // anything after that must be a dash and a number.
  std::size_t at = head.size();
  if (!digits(at, 8) || at + 8 >= name.size() || name[at + 8] != '-' || !digits(at + 9, 6)) return false;
  at += 15;
  if (at == name.size()) return true;
  // A bare trailing dash is refused while -2 is accepted: digits() returns true for a count of 0,
  // so the size check has to rule that out.
  return name[at] == '-' && at + 1 < name.size() && digits(at + 1, name.size() - at - 1);
}


class StoreBadInputTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  std::vector<std::string> Asides() const { return FilesStartingWith(dir.path(), "store.db.corrupt-"); }
  // Moved-aside database files, without their -wal/-shm side files.
  std::vector<std::string> AsideDbs() const {
    std::vector<std::string> out;
    for (auto& a : Asides()) {
      if (!a.ends_with("-wal") && !a.ends_with("-shm")) out.push_back(a);
    }
    return out;
  }

  // A real store with enough data to span several pages.
  void MakeStore() {
    // Nothing is saved explicitly: s commits as it is destroyed on return. Key k1 gets 'b' a
    // hundred times ('a' + 1 % 26), which the lock test reads back.
    auto s = Store::Open(dir.path());
    for (int i = 0; i < 200; ++i) {
      std::string key = "k";
      key += std::to_string(i);
      s->SetString(key, std::string(100, static_cast<char>('a' + i % 26)));
    }
  }

  // The fresh store saves and reopens without another move-aside.
  void ExpectFreshStoreWorks() {
    std::size_t before = Asides().size();
    {
      auto s = Store::Open(dir.path());
      EXPECT_FALSE(s->InMemory());
      EXPECT_FALSE(s->HasKey("k1")) << "the fresh store starts empty";
      s->SetInt("after", 42);
    }
    // Capturing starts once the first store is gone, so a line here comes from reopening a file
    // the store wrote itself.
    Log::Capture log;
    auto s = Store::Open(dir.path());
    EXPECT_EQ(s->GetInt("after"), 42);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
    EXPECT_EQ(Asides().size(), before);
  }

  TempDir dir;
};

struct BadFile {
  const char* name;
  std::function<void()> make;
};

// The text lacks SQLite's header string. Every line starts with the same 15 characters, by which
// the side-file test recognises this file.
void Garbage(const std::string& path) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += "not a database " + std::to_string(i) + "\n";
  WriteFile(path, bytes);
}

TEST_F(StoreBadInputTest, UnusableFileIsMovedAsideLoggedAndReplaced) {
  const std::string db = dir.db();
  BadFile cases[] = {
      {"garbage", [&] { Garbage(db); }},
      {"foreign sqlite schema",
       [&] { RawExec(db, "CREATE TABLE users(id INTEGER, name TEXT); INSERT INTO users VALUES(1,'a');"); }},
      {"our id, wrong columns",
       [&] {
         RawExec(db, "CREATE TABLE kv(a, b); PRAGMA application_id=1262568015; PRAGMA user_version=1;");
       }},
      {"damaged pages",
       [&] {
         MakeStore();
         std::string bytes = ReadFile(db);
         ASSERT_GT(bytes.size(), 8192u);
         // Starting at 4096 leaves the first page, with header and schema, intact, so the damage
         // shows only once later pages are read. Every seventh byte becomes the low byte of i *
         // 31: 0 at 4096, 217 at 4103.
         for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
         WriteFile(db, bytes);
       }},
      {"a directory", [&] { fs::create_directory(db); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the folder so the exact counts below see this case alone.
    for (auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    c.make();
    // Taken before the open, which renames the file. A directory has no bytes to compare.
    const bool isFile = fs::is_regular_file(db);
    const std::string original = isFile ? ReadFile(db) : "";

    Log::Capture log;
    auto s = Store::Open(dir.path());
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->InMemory());
    auto asides = AsideDbs();
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_TRUE(IsAsideName(asides[0])) << asides[0];
    const std::string aside = dir.path() + "/" + asides[0];
    if (isFile) {
      EXPECT_TRUE(ReadFile(aside) == original) << "the old file must be kept byte for byte";
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(log.ContainsPart(db) && log.ContainsPart(aside)) << log.lines()[0].text;
    s.reset();
    ExpectFreshStoreWorks();
  }
}

TEST_F(StoreBadInputTest, SideFilesMoveWithTheFileAndRepeatedMovesNeverOverwrite) {
  Garbage(dir.db());
  WriteFile(dir.db() + "-wal", "first wal");
  // The returned store is a temporary that closes at the end of the statement, so the next
  // WriteFile replaces a file this test no longer holds open.
  Store::Open(dir.path());
  WriteFile(dir.db(), "second garbage file, same second");
  Store::Open(dir.path());

  auto asides = Asides();
  ASSERT_EQ(asides.size(), 3u) << "two files and one wal";
  std::vector<std::string> contents;
  for (const auto& a : asides) contents.push_back(ReadFile(dir.path() + "/" + a));
  EXPECT_EQ(std::count(contents.begin(), contents.end(), "second garbage file, same second"), 1);
  // The wal is named after the file it belonged to.
  auto wal = std::find_if(asides.begin(), asides.end(), [](const std::string& a) { return a.ends_with("-wal"); });
  ASSERT_NE(wal, asides.end());
  EXPECT_EQ(ReadFile(dir.path() + "/" + *wal), "first wal");
  // Dropping the four characters of -wal gives the database's name; its first 15 characters show
  // it is the first garbage file, not the second.
  EXPECT_EQ(ReadFile(dir.path() + "/" + wal->substr(0, wal->size() - 4)).substr(0, 15), "not a database ");
  ExpectFreshStoreWorks();
}

TEST_F(StoreBadInputTest, UnwritableDataDirKeepsTheGameRunningInMemory) {
  // A regular file where a parent directory should be: no user can create the dir.
  WriteFile(dir.path() + "/file", "x");
  Log::Capture log;
  auto s = Store::Open(dir.path() + "/file/data");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->InMemory());
  EXPECT_EQ(s->path(), "");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  EXPECT_TRUE(log.ContainsPart(dir.path() + "/file/data"));
  s->SetInt("coins", 5);
  EXPECT_EQ(s->GetInt("coins"), 5);
  // False although a write is pending, because there is no file to commit to; the value must
  // survive this call and the Save.
  EXPECT_FALSE(s->CommitIfDirty());
  s->Save();
  EXPECT_EQ(s->GetInt("coins"), 5);
}

TEST_F(StoreBadInputTest, StoreLockedByAnotherProcessIsNotMovedAside) {
  MakeStore();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.db().c_str(), &other), SQLITE_OK);
  // In exclusive locking mode SQLite keeps the lock after COMMIT until the connection closes, so
  // the store cannot even read the file.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  {
    Log::Capture log;
    auto s = Store::Open(dir.path());
    EXPECT_TRUE(s->InMemory());
    EXPECT_TRUE(Asides().empty()) << "a busy store is still a good store";
    EXPECT_EQ(log.lines().size(), 1u);
  }
  sqlite3_close(other);
  auto s = Store::Open(dir.path());
  EXPECT_FALSE(s->InMemory());
  EXPECT_EQ(s->GetString("k1"), std::string(100, 'b'));
}

TEST_F(StoreBadInputTest, JunkRowsReadAsDefaultsAndCanBeOverwritten) {
  {
    auto s = Store::Open(dir.path());
    s->SetInt("good", 1);
  }
  // Columns are key, type tag and value; tags 1, 2 and 3 stand for int, float and string. The rows
  // break this by tag, by value type or by range.
  RawExec(dir.db(),
          "INSERT INTO kv VALUES('tag99', 99, 5);"
          "INSERT INTO kv VALUES('tagtext', 'int', 5);"
          "INSERT INTO kv VALUES('int.text', 1, 'five');"
          "INSERT INTO kv VALUES('int.huge', 1, 1099511627776);"
          "INSERT INTO kv VALUES('int.low', 1, -1099511627776);"
          "INSERT INTO kv VALUES('int.real', 1, 2.5);"
          "INSERT INTO kv VALUES('float.text', 2, 'x');"
          "INSERT INTO kv VALUES('string.int', 3, 12);"
          "INSERT INTO kv VALUES('string.null', 3, NULL);");
  // int.huge and int.low are absent, since integers out of range are clamped, not treated as junk.
  const char* junk[] = {"tag99", "tagtext", "int.text", "int.real", "float.text", "string.int",
                        "string.null"};
  Log::Capture log;
  auto s = Store::Open(dir.path());
  EXPECT_TRUE(Asides().empty());
  EXPECT_FALSE(log.ContainsPart("moved"));
  EXPECT_EQ(s->GetInt("good"), 1);
  for (const char* key : junk) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(s->HasKey(key));
    EXPECT_EQ(s->GetInt(key, -7), -7);
    EXPECT_EQ(s->GetFloat(key, -7.0f), -7.0f);
    EXPECT_EQ(s->GetString(key, "d"), "d");
  }
  // A count that outgrew the int range keeps its end of it: coins never drop to 0 on reading.
  EXPECT_EQ(s->GetInt("int.huge"), std::numeric_limits<int>::max());
  EXPECT_EQ(s->GetInt("int.low"), std::numeric_limits<int>::min());
  // These are good, int.huge and int.low; the seven junk rows are not listed.
  ASSERT_EQ(s->Entries().size(), 3u);
  EXPECT_EQ(s->Entries()[0].key, "good");
  EXPECT_TRUE(log.ContainsPart("read as their defaults")) << "junk is an error worth a line";

  s->SetInt("int.text", 3);
  s->DeleteKey("tag99");
  s.reset();
  s = Store::Open(dir.path());
  EXPECT_EQ(s->GetInt("int.text"), 3);
  EXPECT_EQ(s->Entries().size(), 4u);
}

}  // namespace

#include "engine/store/Store.h"

#include "engine/core/Engine.h"
#include "engine/sqlitefile/SqliteFile.h"

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

using sqlite::AsideName;
using sqlite::ColumnText;
using sqlite::Exists;
using sqlite::LooksLikeSqlite;
using sqlite::QueryInt;
using sqlite::QuickCheck;
using sqlite::Stmt;

constexpr const char* kFileName = "store.db";
// Another game instance holding the write lock should stall a frame only briefly; at start a
// busy file is waited for longer, since playing from a blank state would be worse.
constexpr int kBusyTimeoutMs = 100;
constexpr int kOpenBusyTimeoutMs = 3000;

// Type tags as stored in the file; never renumber.
constexpr int kTagInt = 1;
constexpr int kTagFloat = 2;
constexpr int kTagString = 3;

using Value = std::variant<int, float, std::string>;
using sqlite::FileResult;
using sqlite::FileStatus;

// Marks the file as ours, so a foreign SQLite database is never mistaken for a store. The value
// column has no declared type so SQLite keeps what was bound (REAL stays REAL).
const sqlite::FileKind kStoreFile{
    "store", 0x4b41424f, 1,
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
    "SELECT key, type, value FROM kv LIMIT 0", nullptr, {}};

FileResult Fail(sqlite3* db, int rc, const std::string& what) { return sqlite::Failure(db, rc, what); }

// A stored row as a value: unknown tags and values that do not fit their tag give nullopt.
std::optional<Value> RowValue(sqlite3_stmt* s) {
  int keyType = sqlite3_column_type(s, 0);
  int valueType = sqlite3_column_type(s, 2);
  if (!(keyType == SQLITE_TEXT || keyType == SQLITE_BLOB) || sqlite3_column_type(s, 1) != SQLITE_INTEGER)
    return std::nullopt;
  switch (sqlite3_column_int64(s, 1)) {
    case kTagInt:
      if (valueType == SQLITE_INTEGER) {
        // A count that outgrew the int range keeps its end of it rather than reading as 0.
        std::int64_t i = sqlite3_column_int64(s, 2);
        return static_cast<int>(std::clamp<std::int64_t>(i, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
      }
      return std::nullopt;
    case kTagFloat:
      if (valueType == SQLITE_FLOAT) return static_cast<float>(sqlite3_column_double(s, 2));
      // SQLite stores NaN as NULL.
      if (valueType == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
      return std::nullopt;
    case kTagString:
      if (valueType == SQLITE_TEXT || valueType == SQLITE_BLOB) return ColumnText(s, 2);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// Failed saves are tried again after a pause that doubles up to a minute, and said again at most
// once a minute, so a full disk neither stalls frames nor floods the log.
constexpr std::chrono::milliseconds kFirstRetry{1000};
constexpr std::chrono::milliseconds kLongestRetry{60000};
constexpr std::chrono::milliseconds kRepeatErrorAfter{60000};
// Records made when a store is, for keys first written in the middle of play, and the room
// their keys get.
constexpr std::size_t kSpareRecords = 32;
constexpr std::size_t kSpareKeyCapacity = 64;

using MonotonicClock = std::chrono::steady_clock;

}  // namespace

// Looks keys up by view as well as by string.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view k) const noexcept { return std::hash<std::string_view>{}(k); }
};

struct Store::Impl {
  std::string path;  // empty: memory only
  bool discard = false;  // the detached store behind Active(): drops every write
  sqlite3* db = nullptr;
  Stmt begin, commit, rollback, upsert, remove;
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values;
  // Buffered writes by key; nullopt is a delete.
  std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>> pending;
  // Records made up front and taken back from cleared writes: a key written for the first time
  // in the middle of play takes one of these instead of allocating.
  std::vector<decltype(values)::node_type> spareValues;
  std::vector<decltype(pending)::node_type> sparePending;
  int failedCommits = 0;
  // The file this store belongs to, also while it cannot be written (path is set only once a
  // writable connection is open).
  std::string file;
  bool writable = false;
  // False when the file exists but could not be read: then nothing is ever written to it this
  // run, since the changes in memory were made without what it holds.
  bool fileRead = true;
  MonotonicClock::time_point nextTry{};
  std::chrono::milliseconds retryDelay = kFirstRetry;
  std::optional<MonotonicClock::time_point> lastErrorLine;
  bool failureSaid = false;

  Impl() {
    MakeSpares(values, spareValues);
    MakeSpares(pending, sparePending);
  }
  ~Impl() { Close(); }
  // Tops the spares up to kSpareRecords, and the map's buckets up to room for that many more keys.
  template <class Map>
  static void MakeSpares(Map& map, std::vector<typename Map::node_type>& spares) {
    spares.reserve(kSpareRecords);
    map.reserve(map.size() + kSpareRecords);
    for (std::size_t i = 0; spares.size() < kSpareRecords; ++i) {
      auto [placeholder, fresh] = map.try_emplace(std::to_string(i));
      if (!fresh) continue;  // a stored key of that name stays
      auto node = map.extract(placeholder);
      node.key().clear();
      node.key().reserve(kSpareKeyCapacity);
      spares.push_back(std::move(node));
    }
  }
  // Sets map[key] = v, the record for a new key taken from the spares while there are any.
  template <class Map, class V>
  static void Put(Map& map, std::vector<typename Map::node_type>& spares, std::string_view key, V&& v) {
    auto it = map.find(key);
    if (it != map.end()) {
      it->second = std::forward<V>(v);
    } else if (!spares.empty()) {
      auto node = std::move(spares.back());
      spares.pop_back();
      node.key().assign(key);
      node.mapped() = std::forward<V>(v);
      map.insert(std::move(node));
    } else {
      map.try_emplace(std::string(key), std::forward<V>(v));
    }
  }
  template <class Map>
  static void Recycle(Map& map, typename Map::iterator it, std::vector<typename Map::node_type>& spares) {
    auto node = map.extract(it);
    if (spares.size() < spares.capacity()) spares.push_back(std::move(node));
  }
  void ClearPending() {
    while (!pending.empty()) Recycle(pending, pending.begin(), sparePending);
  }

  void Close() {
    begin.Finalize();
    commit.Finalize();
    rollback.Finalize();
    upsert.Finalize();
    remove.Finalize();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    writable = false;
  }

  FileResult OpenFile(const std::string& file, int openBusyMs = kBusyTimeoutMs);
  FileResult OpenFileForReading(const std::string& file);
  bool Reopen();
  void Failed(const std::string& what);
  FileResult Prepare();
  std::string Salvage(const fs::path& aside);
  void Load();
  bool Commit(bool force);
  void Write(std::string_view key, std::optional<Value> v) {
    if (discard) return;
    if (v) {
      Put(values, spareValues, key, *v);
    } else if (auto it = values.find(key); it != values.end()) {
      Recycle(values, it, spareValues);
    }
    Put(pending, sparePending, key, std::move(v));
  }
  template <class T>
  const T* Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
  }
};

FileResult Store::Impl::OpenFile(const std::string& file, int openBusyMs) {
  Close();
  FileResult r = sqlite::OpenWritable(file, kStoreFile, openBusyMs, kBusyTimeoutMs, &db);
  if (r.ok()) r = Prepare();
  if (!r.ok()) {
    Close();
    return r;
  }
  path = file;
  writable = true;
  Load();
  return r;
}

// For a file that cannot be written: read what it holds without changing a byte of it.
FileResult Store::Impl::OpenFileForReading(const std::string& file) {
  Close();
  bool empty = false;
  FileResult r = sqlite::OpenReadable(file, kStoreFile, kOpenBusyTimeoutMs, &db, &empty);
  if (r.ok() && !empty) {
    Stmt probe;
    int rc = probe.Prepare(db, "SELECT key, type, value FROM kv LIMIT 0");
    if (rc != SQLITE_OK) r = Fail(db, rc, "wrong schema");
  }
  if (!r.ok()) {
    Close();
    return r;
  }
  if (!empty) Load();
  return r;
}

// A writable connection in place of a read-only one (or none); the file's values are read again
// and the changes made meanwhile laid over them. A file that could not even be read at start (a
// lock held by another program) is read now, and what it holds wins: the changes made meanwhile
// were made without it and would overwrite the player's progress.
bool Store::Impl::Reopen() {
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  if (!fileRead) {
    values.clear();
    if (!OpenFile(file).ok()) return false;
    fileRead = true;
    Log::Error("store: " + file + " can be read now; playing on from what it holds (" + std::to_string(pending.size()) +
               " changes made without it are dropped)");
    ClearPending();
    return true;
  }
  if (!OpenFile(file).ok()) return false;
  for (auto& [key, v] : pending) {
    if (v) {
      values.insert_or_assign(key, *v);
    } else {
      values.erase(key);
    }
  }
  return true;
}

FileResult Store::Impl::Prepare() {
  struct {
    Stmt* stmt;
    const char* sql;
  } all[] = {
      {&begin, "BEGIN IMMEDIATE"},
      {&commit, "COMMIT"},
      {&rollback, "ROLLBACK"},
      {&upsert, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)"},
      {&remove, "DELETE FROM kv WHERE key = ?1"},
  };
  for (auto& s : all) {
    int rc = s.stmt->Prepare(db, s.sql);
    if (rc != SQLITE_OK) return Fail(db, rc, std::string("cannot prepare ") + s.sql);
  }
  return {FileStatus::Ok, {}};
}

// Rows with an unknown tag or a value that does not fit its tag are skipped: they read as
// defaults, and the next write of that key replaces them.
void Store::Impl::Load() {
  Stmt st;
  if (st.Prepare(db, "SELECT key, type, value FROM kv") != SQLITE_OK) return;
  int skipped = 0;
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    if (std::optional<Value> v = RowValue(st.get())) {
      values.insert_or_assign(ColumnText(st.get(), 0), std::move(*v));
    } else {
      ++skipped;
    }
  }
  if (rc != SQLITE_DONE) Log::Error("store: reading " + path + " stopped early: " + sqlite::Error(db, rc));
  if (skipped > 0) {
    Log::Error("store: " + path + ": " + std::to_string(skipped) +
               " entries hold a value of the wrong kind or size and read as their defaults");
  }
}

// Every row of a damaged file set aside that can still be read goes into this (fresh) store;
// returns what to say about it.
std::string Store::Impl::Salvage(const fs::path& aside) {
  sqlite::Salvaged got = sqlite::Salvage(
      aside.string(), kStoreFile, "SELECT key, type, value FROM kv ORDER BY key",
      "SELECT key, type, value FROM kv ORDER BY key DESC", [&](sqlite3_stmt* s) {
        std::optional<Value> v = RowValue(s);
        if (v) Write(ColumnText(s, 0), std::move(*v));
        return v.has_value();
      });
  if (got.rows == 0 && got.unreadable == 0) return "";
  Commit(/*force=*/true);
  return "; salvaged " + std::to_string(got.rows) + " keys from it, " + std::to_string(got.unreadable) +
         " unreadable" + (got.damaged ? ", and a damaged part with an unknown number of keys is lost" : "");
}

void Store::Impl::Failed(const std::string& what) {
  ++failedCommits;
  const auto now = MonotonicClock::now();
  nextTry = now + retryDelay;
  retryDelay = std::min(retryDelay * 2, kLongestRetry);
  if (!lastErrorLine || now - *lastErrorLine >= kRepeatErrorAfter) {
    lastErrorLine = now;
    failureSaid = true;
    Log::Error("store: saving " + file + " failed (" + what + "); keeping " + std::to_string(pending.size()) +
               " changes in memory and trying again");
  }
}

bool Store::Impl::Commit(bool force) {
  // A file that could not be read is never written over; it is tried again now and then (its
  // trouble was said at open) and read once it lets us.
  if (!fileRead) {
    const auto now = MonotonicClock::now();
    if (file.empty() || (!force && now < nextTry)) return false;
    if (!Reopen()) {
      nextTry = now + retryDelay;
      retryDelay = std::min(retryDelay * 2, kLongestRetry);
    }
    return false;
  }
  if (pending.empty()) return false;
  if (file.empty()) {
    ClearPending();  // memory only: nowhere to write
    return false;
  }
  if (!force && MonotonicClock::now() < nextTry) return false;
  if (!writable && !Reopen()) {
    Failed("the file cannot be written");
    return false;
  }
  int rc = begin.Run();
  std::string failedAt = "begin";
  if (rc == SQLITE_OK) {
    for (auto& [key, v] : pending) {
      Stmt& st = v ? upsert : remove;
      sqlite3_bind_text(st.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (v) {
        if (auto* i = std::get_if<int>(&*v)) {
          sqlite3_bind_int(st.get(), 2, kTagInt);
          sqlite3_bind_int(st.get(), 3, *i);
        } else if (auto* f = std::get_if<float>(&*v)) {
          sqlite3_bind_int(st.get(), 2, kTagFloat);
          sqlite3_bind_double(st.get(), 3, static_cast<double>(*f));
        } else {
          const std::string& s = std::get<std::string>(*v);
          sqlite3_bind_int(st.get(), 2, kTagString);
          sqlite3_bind_text(st.get(), 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
      }
      rc = st.Run();
      if (rc != SQLITE_OK) {
        failedAt = "write of \"" + key + "\"";
        break;
      }
    }
    if (rc == SQLITE_OK) {
      failedAt = "commit";
      rc = commit.Run();
    }
  }
  if (rc != SQLITE_OK) {
    std::string error = sqlite::Error(db, rc);
    if (!sqlite3_get_autocommit(db)) rollback.Run();
    Failed("at " + failedAt + ": " + error);
    return false;
  }
  // On a nearly full disk saves can fail and succeed by turns: the pair of lines comes at most
  // once a minute.
  if (failedCommits > 0 && failureSaid) {
    Log::Info("store: saved " + path + " after " + std::to_string(failedCommits) + " failed attempts");
  }
  failedCommits = 0;
  failureSaid = false;
  retryDelay = kFirstRetry;
  ClearPending();
  return true;
}

namespace {
Store* g_withoutEngine = nullptr;  // the current store while no engine runs (tools, store tests)
}

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Store::~Store() {
  if (g_withoutEngine == this) g_withoutEngine = nullptr;
  // A store set as current but owned elsewhere must not stay current once gone. (One the
  // engine owns is already out of its slot when it is destroyed.)
  if (Engine::HasCurrent() && Engine::Current().SystemPtr<Store>() == this)
    Engine::Current().AddSystem(std::shared_ptr<Store>());
  impl_->Commit(/*force=*/true);
}

std::unique_ptr<Store> Store::Open(const std::string& dir) {
  auto impl = std::make_unique<Impl>();
  fs::path file = fs::path(dir) / kFileName;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec && !fs::is_directory(dir)) {
    Log::Error("store: cannot create data dir " + dir + ": " + ec.message() +
               "; progress will not be saved this run");
    return std::unique_ptr<Store>(new Store(std::move(impl)));
  }
  impl->file = file.string();

  FileResult r = impl->OpenFile(file.string(), kOpenBusyTimeoutMs);
  if (r.status == FileStatus::Unavailable || r.status == FileStatus::Locked) {
    // Trouble around the file, not in it: play from what it holds and save when it lets us.
    impl->fileRead = !Exists(file);
    FileResult read = impl->fileRead ? FileResult{FileStatus::Ok, {}} : impl->OpenFileForReading(file.string());
    if (read.ok()) {
      impl->fileRead = true;
      Log::Error("store: cannot write " + file.string() + " (" + r.reason +
                 "); playing from what it holds and keeping changes in memory until it can be written");
    } else {
      // Read it as soon as it lets us; nothing is written over it before then.
      Log::Error("store: cannot open " + file.string() + " (" + r.reason + "; " + read.reason +
                 "); the file is left as it is and tried again until it can be read");
    }
    impl->nextTry = MonotonicClock::now() + impl->retryDelay;
    return std::unique_ptr<Store>(new Store(std::move(impl)));
  }
  if (r.status == FileStatus::Invalid && Exists(file)) {
    std::string error;
    std::optional<fs::path> aside = sqlite::MoveAside(file, &error);
    if (!aside) {
      Log::Error("store: " + file.string() + " is unusable (" + r.reason + ") and " + error +
                 "; progress will not be saved this run");
      impl->file.clear();
      return std::unique_ptr<Store>(new Store(std::move(impl)));
    }
    const std::string why = r.reason;
    r = impl->OpenFile(file.string());
    const std::string salvaged = r.ok() ? impl->Salvage(*aside) : "";
    Log::Error("store: " + file.string() + " is unusable (" + why + "); moved it to " + aside->string() +
               " and started a fresh store" + salvaged);
  }
  if (!r.ok()) {
    Log::Error("store: cannot open " + file.string() + " (" + r.reason +
               "); progress will not be saved this run");
    impl->file.clear();
  }
  return std::unique_ptr<Store>(new Store(std::move(impl)));
}

std::unique_ptr<Store> Store::OpenReadOnly(const std::string& dir, std::string* error) {
  auto impl = std::make_unique<Impl>();
  fs::path file = fs::path(dir) / kFileName;
  if (!Exists(file)) return std::unique_ptr<Store>(new Store(std::move(impl)));
  FileResult r = impl->OpenFileForReading(file.string());
  if (!r.ok()) {
    if (error) *error = "cannot read " + file.string() + " (" + r.reason + ")";
    return nullptr;
  }
  impl->path = file.string();
  // Nothing is ever written through this store.
  impl->discard = true;
  return std::unique_ptr<Store>(new Store(std::move(impl)));
}

std::string Store::DefaultDataDir() {
  // XDG says a relative path in these variables is to be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "kickabout").string();
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return (fs::path(home) / ".local/share/kickabout").string();
  return "./kickabout-data";
}

namespace {
std::atomic<bool> g_toldDetached{false};
}  // namespace

Store* Store::Current() {
  return Engine::HasCurrent() ? Engine::Current().SystemPtr<Store>() : g_withoutEngine;
}
void Store::SetCurrent(Store* store) {
  if (store) g_toldDetached = false;
  if (Engine::HasCurrent())
    Engine::Current().AddSystem(std::shared_ptr<Store>(store, [](Store*) {}));  // not owned
  else
    g_withoutEngine = store;
}
Store& Store::Install(Engine& engine, std::unique_ptr<Store> store) {
  Store& installed = *store;
  g_toldDetached = false;
  engine.AddSystem(std::shared_ptr<Store>(std::move(store)));
  return installed;
}

Store& Store::Active() {
  if (Store* current = Current()) return *current;
  static Store detached = [] {
    auto impl = std::make_unique<Impl>();
    impl->discard = true;
    return Store(std::move(impl));
  }();
  // Said once each time the store goes missing, so a write that goes nowhere is never silent.
  if (!g_toldDetached.exchange(true))
    Log::Info("No store is open: saved values read as their defaults and writes are dropped");
  return detached;
}

int Store::GetInt(std::string_view key, int def) const {
  const int* v = impl_->Find<int>(key);
  return v ? *v : def;
}

float Store::GetFloat(std::string_view key, float def) const {
  const float* v = impl_->Find<float>(key);
  return v ? *v : def;
}

std::string Store::GetString(std::string_view key, const std::string& def) const {
  const std::string* v = impl_->Find<std::string>(key);
  return v ? *v : def;
}

void Store::SetInt(std::string_view key, int value) { impl_->Write(key, Value(value)); }
void Store::SetFloat(std::string_view key, float value) { impl_->Write(key, Value(value)); }
void Store::SetString(std::string_view key, const std::string& value) {
  impl_->Write(key, Value(value));
}
bool Store::HasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }
void Store::DeleteKey(std::string_view key) { impl_->Write(key, std::nullopt); }

void Store::Save() { impl_->Commit(/*force=*/true); }
bool Store::CommitIfDirty() { return impl_->Commit(/*force=*/false); }

void Store::KeepSpareRecords() {
  Impl::MakeSpares(impl_->values, impl_->spareValues);
  Impl::MakeSpares(impl_->pending, impl_->sparePending);
}

std::vector<StoreEntry> Store::Entries() const {
  std::vector<StoreEntry> out;
  out.reserve(impl_->values.size());
  for (const auto& [key, v] : impl_->values) {
    out.push_back({key, static_cast<StoreType>(v.index()), v});
  }
  std::sort(out.begin(), out.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
  return out;
}

std::string Store::path() const { return impl_->path; }
bool Store::InMemory() const { return impl_->db == nullptr; }
bool Store::Writable() const { return impl_->writable; }

}  // namespace engine

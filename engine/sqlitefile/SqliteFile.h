#pragma once
// The one way the engine keeps a SQLite file of its own (the store and the analytics outbox):
// opening a writable or a read-only connection, checking that the file is ours (application id,
// schema version, integrity), WAL, waiting for a busy file, laying down the schema of a new file
// under the write lock, setting a bad file aside untouched and salvaging the rows it still has.
// Engine-internal: game code never includes this.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine::sqlite {

inline std::string Error(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

class Stmt {
 public:
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(s_); }
  int Prepare(sqlite3* db, const char* sql) {
    sqlite3_finalize(s_);
    s_ = nullptr;
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr);
  }
  sqlite3_stmt* get() const { return s_; }
  // Steps to completion and resets, so the statement is ready for its next use.
  int Run() {
    int rc = sqlite3_step(s_);
    while (rc == SQLITE_ROW) rc = sqlite3_step(s_);
    Reset();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  void Reset() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  void Finalize() {
    sqlite3_finalize(s_);
    s_ = nullptr;
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

// Runs a statement returning one integer (pragmas); rc is set on failure.
inline std::optional<std::int64_t> QueryInt(sqlite3* db, const char* sql, int& rc) {
  Stmt st;
  rc = st.Prepare(db, sql);
  if (rc != SQLITE_OK) return std::nullopt;
  rc = sqlite3_step(st.get());
  if (rc != SQLITE_ROW) return std::nullopt;
  rc = SQLITE_OK;
  return sqlite3_column_int64(st.get(), 0);
}

// A text or blob column as bytes.
inline std::string ColumnText(sqlite3_stmt* st, int col) {
  const void* p = sqlite3_column_type(st, col) == SQLITE_BLOB ? sqlite3_column_blob(st, col)
                                                                : sqlite3_column_text(st, col);
  int n = sqlite3_column_bytes(st, col);
  return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

// SQLite's quick integrity check. Returns the code of a check that could not run, else SQLITE_OK
// with *problem empty for a sound file or holding the first problem the check found.
inline int QuickCheck(sqlite3* db, std::string* problem) {
  Stmt check;
  int rc = check.Prepare(db, "PRAGMA quick_check");
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return rc;
  std::string first = ColumnText(check.get(), 0);
  *problem = first == "ok" ? std::string() : std::move(first);
  return SQLITE_OK;
}

// Codes that say the file itself is bad. Everything else (full disk, read-only file or folder,
// permissions, locks, I/O errors, memory) is trouble around a file that may be perfectly good,
// and such a file must never be moved aside or rewritten.
inline bool IsCorruption(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_ERROR:  // a missing table or column: not our schema
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_FORMAT:
    case SQLITE_RANGE:
      return true;
    default:
      return false;
  }
}

// "file:<path>?<query>" with the characters a URI gives meaning to escaped. An absolute path
// goes behind an empty authority ("file://" + path), so a path starting with "//" is not read
// as a host name.
inline std::string FileUri(const std::string& path, const char* query) {
  std::string uri = !path.empty() && path[0] == '/' ? "file://" : "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + query;
}

// Opens a database without writing to it: first read-only (sees the WAL, may create the -shm),
// then, when not even that works (a read-only folder with no -shm), as immutable, which reads
// the main file alone. The second misses commits still in a -wal, which a clean exit never leaves.
inline int OpenForReading(const std::string& path, sqlite3** db) {
  int rc = SQLITE_CANTOPEN;
  // Without a -wal beside it (a clean exit leaves none) the main file holds every commit and is
  // read as it is, so reading leaves no -wal or -shm behind either.
  std::error_code ec;
  const bool wal = std::filesystem::exists(path + "-wal", ec);
  const char* first = wal ? "mode=ro" : "immutable=1";
  const char* second = wal ? "immutable=1" : "mode=ro";
  for (const char* query : {first, second}) {
    rc = sqlite3_open_v2(FileUri(path, query).c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                         nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(*db, 1);
      // The open is lazy: read the schema now so a failure falls through to the next form.
      rc = sqlite3_exec(*db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) return rc;
    }
    sqlite3_close_v2(*db);
    *db = nullptr;
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || IsCorruption(rc)) break;
  }
  return rc;
}

inline bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// <file>.<why>-YYYYMMDD-HHMMSS[-N], such that neither it nor its side files exist yet.
inline std::filesystem::path AsideName(const std::filesystem::path& file, const char* why) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = file.string() + "." + why + "-" + stamp;
  for (int n = 0;; ++n) {
    std::string name = n == 0 ? base : base + "-" + std::to_string(n);
    if (!Exists(name) && !Exists(name + "-wal") && !Exists(name + "-shm")) return name;
  }
}

// Checked before SQLite sees the file: SQLite may delete or rewrite a -wal beside a file it
// cannot read, and a file set aside should keep everything it had.
inline bool LooksLikeSqlite(const std::string& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the NUL
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return true;  // missing or unreadable: SQLite reports it
  char head[sizeof kMagic] = {};
  std::size_t got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return got == 0 || (got == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0);
}

// Ok; Invalid: the file is not a good one of ours and may be moved aside; Locked: another
// connection holds it; Unavailable: other trouble around a file that may be good (full disk,
// read-only file or folder, permissions, I/O, out of descriptors). Only Invalid ever moves a file.
enum class FileStatus { Ok, Invalid, Locked, Unavailable };

struct FileResult {
  FileStatus status = FileStatus::Invalid;
  std::string reason;
  bool ok() const { return status == FileStatus::Ok; }
};

// The status a failed call's code stands for, with what was being done and SQLite's words.
FileResult Failure(sqlite3* db, int rc, const std::string& what);

// What makes a file one of ours.
struct FileKind {
  const char* noun;  // "store", "outbox": used in reasons
  int applicationId;
  int schemaVersion;
  // The schema, every statement IF NOT EXISTS; run inside the transaction that makes a new file.
  const char* createSql;
  // A query that prepares on every good file of this kind: checked before anything writes.
  const char* probeSql;
  // Per-connection settings after the switch to WAL (may be null).
  const char* pragmas;
  // Further writes inside the creating transaction (may be empty); returns a SQLite code.
  std::function<int(sqlite3*)> onCreate;
};

// A read-write connection to file, created when missing: checks it is a regular SQLite file of
// this kind before anything writes, runs the quick integrity check, switches to WAL and lays
// down the schema of a new file. Whether the file is new is decided under the write lock, so
// two processes opening one new file both end with the same good file. A busy file is waited
// for up to openBusyMs; the connection keeps busyMs afterwards.
FileResult OpenWritable(const std::string& file, const FileKind& kind, int openBusyMs, int busyMs, sqlite3** db);
// A read-only connection that writes nothing beside the file either, when the folder does not
// let it: *empty is set for a file whose maker was stopped before laying down its schema.
FileResult OpenReadable(const std::string& file, const FileKind& kind, int busyMs, sqlite3** db, bool* empty);

// Moves file and its -wal and -shm to a timestamped name beside it; the name moved to, or
// nullopt with *error set (the file then stays where it was).
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string* error);

// What a salvage of a damaged file found.
struct Salvaged {
  int rows = 0;        // rows handed to the caller
  int unreadable = 0;  // rows read but refused by the caller
  bool damaged = false;  // part of the table could not be read at all
};
// Reads every row of a damaged file that can still be read, without writing to it: the query
// in order, and once it stops at damage, the reverse query from the other end up to the same
// place. row() returns false for a row it cannot use. Only a file of this kind is salvaged.
Salvaged Salvage(const std::string& file, const FileKind& kind, const char* forwardSql, const char* backwardSql,
                 const std::function<bool(sqlite3_stmt*)>& row);

}  // namespace engine::sqlite

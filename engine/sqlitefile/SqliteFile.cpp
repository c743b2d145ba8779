#include "engine/sqlitefile/SqliteFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <system_error>

namespace engine::sqlite {
namespace fs = std::filesystem;

FileResult Failure(sqlite3* db, int rc, const std::string& what) {
  FileStatus s = IsCorruption(rc) ? FileStatus::Invalid : FileStatus::Unavailable;
  const int primary = rc & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) s = FileStatus::Locked;
  // Out of descriptors or memory, or a file or folder we may not touch, says nothing about the file.
  const int err = db ? sqlite3_system_errno(db) : 0;
  if (s == FileStatus::Invalid &&
      (err == EMFILE || err == ENFILE || err == ENOMEM || err == EINTR || err == EACCES || err == EROFS))
    s = FileStatus::Unavailable;
  return {s, what + ": " + Error(db, rc)};
}

namespace {

struct Header {
  std::int64_t appId = 0, version = 0, tables = 0;
  bool fresh() const { return appId == 0 && version == 0 && tables == 0; }
};

// One statement, so the three come from one moment even while another process makes the file.
FileResult ReadHeader(sqlite3* db, Header* h) {
  Stmt st;
  int rc = st.Prepare(db,
                      "SELECT (SELECT application_id FROM pragma_application_id),"
                      " (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)");
  if (rc == SQLITE_OK) rc = sqlite3_step(st.get());
  if (rc != SQLITE_ROW) return Failure(db, rc, "cannot read header");
  *h = {sqlite3_column_int64(st.get(), 0), sqlite3_column_int64(st.get(), 1), sqlite3_column_int64(st.get(), 2)};
  return {FileStatus::Ok, {}};
}

// Checked before anything writes: a file that is not ours is moved aside untouched.
FileResult CheckOurs(const Header& h, const FileKind& kind) {
  if (h.appId != kind.applicationId)
    return {FileStatus::Invalid, std::string("not ") + (kind.noun[0] == 'o' ? "an " : "a ") + kind.noun +
                                     " file (foreign database)"};
  if (h.version != kind.schemaVersion)
    return {FileStatus::Invalid, std::string("unknown ") + kind.noun + " version " + std::to_string(h.version)};
  return {FileStatus::Ok, {}};
}

FileResult CheckFileBeforeOpening(const std::string& file) {
  std::error_code ec;
  if (Exists(file) && !fs::is_regular_file(file, ec)) return {FileStatus::Invalid, "not a regular file"};
  if (fs::is_regular_file(file, ec) && !LooksLikeSqlite(file)) return {FileStatus::Invalid, "not a SQLite file"};
  return {FileStatus::Ok, {}};
}

FileResult OpenWritableOn(sqlite3* db, const FileKind& kind) {
  std::string problem;
  int rc = QuickCheck(db, &problem);
  if (rc != SQLITE_OK) return Failure(db, rc, "integrity check failed");
  if (!problem.empty()) return {FileStatus::Invalid, "integrity check failed: " + problem};

  Header h;
  FileResult r = ReadHeader(db, &h);
  if (!r.ok()) return r;
  if (!h.fresh()) {
    if (!(r = CheckOurs(h, kind)).ok()) return r;
    Stmt probe;
    rc = probe.Prepare(db, kind.probeSql);
    if (rc != SQLITE_OK) return Failure(db, rc, "wrong schema");
  }

  // WAL + synchronous=NORMAL: a commit is in the WAL (the OS's page cache) when COMMIT returns,
  // so a killed process keeps it; only a power cut can lose the newest ones.
  Stmt wal;
  rc = wal.Prepare(db, "PRAGMA journal_mode=WAL");
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(wal.get());
    if (rc == SQLITE_ROW) {
      std::string got = ColumnText(wal.get(), 0);
      if (got != "wal") return {FileStatus::Unavailable, "cannot switch to WAL (journal mode stays " + got + ")"};
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) return Failure(db, rc, "cannot switch to WAL");
  wal.Finalize();
  rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && kind.pragmas) rc = sqlite3_exec(db, kind.pragmas, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Failure(db, rc, "cannot set up the connection");
  if (!h.fresh()) return {FileStatus::Ok, {}};

  // Looked new: look again under the write lock, since another process may have made it meanwhile.
  rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Failure(db, rc, std::string("cannot create the ") + kind.noun);
  auto rollback = [&](FileResult res) {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return res;
  };
  if (!(r = ReadHeader(db, &h)).ok()) return rollback(r);
  if (!h.fresh()) {
    if (!(r = CheckOurs(h, kind)).ok()) return rollback(r);
    return rollback({FileStatus::Ok, {}});  // made by someone else in the meantime: nothing to do
  }
  // Schema, marks and the creator's own rows in one transaction: a kill during creation leaves
  // either nothing or a whole file.
  rc = sqlite3_exec(db, kind.createSql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    std::string marks = "PRAGMA application_id=" + std::to_string(kind.applicationId) +
                        "; PRAGMA user_version=" + std::to_string(kind.schemaVersion) + ";";
    rc = sqlite3_exec(db, marks.c_str(), nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK && kind.onCreate) rc = kind.onCreate(db);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // A schema statement that fails on a file nobody else has is not the file's fault.
    FileResult fail = Failure(db, rc, std::string("cannot create the ") + kind.noun);
    if (fail.status == FileStatus::Invalid) fail.status = FileStatus::Unavailable;
    return rollback(fail);
  }
  return {FileStatus::Ok, {}};
}

}  // namespace

namespace {
FileResult OpenWritableOnce(const std::string& file, const FileKind& kind, int openBusyMs, int busyMs, sqlite3** out) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    FileResult r = Failure(db, rc, "cannot open");
    sqlite3_close_v2(db);
    return r;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, openBusyMs);
  // Until the file is known to be ours, closing must not checkpoint (and so rewrite) it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // SQLite quietly falls back to read-only; a connection that cannot write is no writer.
  if (sqlite3_db_readonly(db, "main") == 1) {
    sqlite3_close_v2(db);
    return {FileStatus::Unavailable, "cannot open for writing"};
  }
  FileResult r = OpenWritableOn(db, kind);
  if (!r.ok()) {
    sqlite3_close_v2(db);
    return r;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(db, busyMs);
  *out = db;
  return r;
}
}  // namespace

FileResult OpenWritable(const std::string& file, const FileKind& kind, int openBusyMs, int busyMs, sqlite3** out) {
  *out = nullptr;
  FileResult r = CheckFileBeforeOpening(file);
  if (!r.ok()) return r;
  // Some lock waits (the switch to WAL while another connection starts on the file) come back
  // busy at once instead of waiting: those are tried again until the open's time is up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(openBusyMs);
  std::chrono::milliseconds pause{5};
  for (;;) {
    r = OpenWritableOnce(file, kind, openBusyMs, busyMs, out);
    if (r.status != FileStatus::Locked || std::chrono::steady_clock::now() + pause > deadline) return r;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(200));
  }
}

FileResult OpenReadable(const std::string& file, const FileKind& kind, int busyMs, sqlite3** out, bool* empty) {
  *out = nullptr;
  if (empty) *empty = false;
  FileResult r = CheckFileBeforeOpening(file);
  if (!r.ok()) return r;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return {FileStatus::Invalid, std::string("no ") + kind.noun + " file"};
  sqlite3* db = nullptr;
  int rc = OpenForReading(file, &db);
  if (rc != SQLITE_OK) return Failure(nullptr, rc, "cannot read");
  sqlite3_busy_timeout(db, busyMs);
  Header h;
  r = ReadHeader(db, &h);
  if (r.ok() && h.fresh()) {
    if (empty) *empty = true;
  } else if (r.ok()) {
    r = CheckOurs(h, kind);
  }
  if (!r.ok()) {
    sqlite3_close_v2(db);
    return r;
  }
  *out = db;
  return r;
}

std::optional<fs::path> MoveAside(const fs::path& file, std::string* error) {
  fs::path aside = AsideName(file, "corrupt");
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    if (error) *error = "cannot be moved to " + aside.string() + ": " + ec.message();
    return std::nullopt;
  }
  // Side files belong to the old file; a fresh one must not pick them up.
  for (const char* side : {"-wal", "-shm"}) {
    fs::path from = file.string() + side;
    if (Exists(from)) {
      fs::rename(from, aside.string() + side, ec);
      if (ec) fs::remove(from, ec);
    }
  }
  return aside;
}

namespace {
// A file cut inside a page would hand back that page's rows with zeros where the cut bytes were:
// such a file is read from a copy in memory cut to its whole pages (without its WAL, which
// cannot be trusted beside it either). A file of whole pages is read in place, WAL and all.
bool OpenForSalvage(const std::string& file, sqlite3** db) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  std::string bytes;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  if (bytes.size() < 100) return false;
  std::size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return false;
  if (bytes.size() % pageSize == 0) {
    return sqlite3_open_v2(FileUri(file, "mode=ro").c_str(), db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
  }
  bytes.resize(bytes.size() / pageSize * pageSize);
  if (bytes.empty()) return false;
  bytes[18] = bytes[19] = 1;  // a copy in memory has no WAL
  if (sqlite3_open_v2(":memory:", db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) return false;
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  if (!copy) return false;
  std::memcpy(copy, bytes.data(), bytes.size());
  return sqlite3_deserialize(*db, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                             static_cast<sqlite3_int64>(bytes.size()),
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK;
}
}  // namespace

Salvaged Salvage(const std::string& file, const FileKind& kind, const char* forwardSql, const char* backwardSql,
                 const std::function<bool(sqlite3_stmt*)>& row) {
  Salvaged got;
  sqlite3* db = nullptr;
  if (!LooksLikeSqlite(file) || !OpenForSalvage(file, &db)) {
    sqlite3_close_v2(db);
    got.damaged = true;
    return got;
  }
  sqlite3_extended_result_codes(db, 1);
  // A file shorter than its header says is refused whole unless the schema is taken as it is;
  // on a read-only connection this changes nothing on disk.
  sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
  Header h;
  // Rows are taken only from a file that says it is ours: a foreign database's rows mean nothing here.
  if (!ReadHeader(db, &h).ok() || !CheckOurs(h, kind).ok()) {
    got.damaged = true;
    sqlite3_close_v2(db);
    return got;
  }
  auto scan = [&](const char* sql) {
    Stmt st;
    if (st.Prepare(db, sql) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
      if (row(st.get()))
        ++got.rows;
      else
        ++got.unreadable;
    }
    return rc == SQLITE_DONE;
  };
  if (!scan(forwardSql)) {
    got.damaged = true;
    scan(backwardSql);
  }
  sqlite3_close_v2(db);
  return got;
}

}  // namespace engine::sqlite

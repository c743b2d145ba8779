#include "engine/services/Outbox.h"
#include "engine/store/internal/SqliteFile.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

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

// Marks the file as ours ("KAOB"), so a foreign database is never taken for an outbox.
constexpr int kApplicationId = 0x4b414f42;
constexpr int kSchemaVersion = 1;

enum class OpenStatus { Ok, Invalid, Locked, Unavailable };

struct OpenResult {
  OpenStatus status = OpenStatus::Invalid;
  std::string reason;
};

// Only a bad file is Invalid; a full disk, a read-only file, a lock or an I/O error is trouble
// around a file that may hold events still to be sent, and it is left alone.
OpenResult Fail(sqlite3* db, int rc, const std::string& what) {
  int primary = rc & 0xff;
  OpenStatus s = sqlite::IsCorruption(rc) ? OpenStatus::Invalid : OpenStatus::Unavailable;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) s = OpenStatus::Locked;
  return {s, what + ": " + sqlite::Error(db, rc)};
}

void BindText(sqlite3_stmt* st, int i, const std::string& s) {
  sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

// The install id names this install to the analytics back end, so it comes from the OS's
// random source rather than the game's seeded one.
std::string NewInstallId() {
  std::array<std::uint32_t, 4> words{};
  try {
    std::random_device rd;
    for (auto& w : words) w = rd();
  } catch (...) {
    // No random device: the clock and an address still keep two installs apart.
    std::seed_seq seq{static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()),
                      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&words))};
    std::mt19937 gen(seq);
    for (auto& w : words) w = gen();
  }
  char buf[33];
  std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", words[0], words[1], words[2], words[3]);
  return buf;
}

enum class Mode { Writer, Peer, ReadOnly };

}  // namespace

struct Outbox::Impl {
  std::string path;
  std::string installId;
  sqlite3* db = nullptr;
  Stmt begin, commit, rollback, insert, readAll, readUnsent, markSent, pruneSent, dropUnsent, countUnsent;
  std::function<void(int)> walListener;
  // A reader found a file the game made but was stopped before it laid down the outbox (a kill at
  // the first start): it holds no events.
  bool empty = false;

  ~Impl() { Close(); }

  void Close() {
    for (Stmt* s : {&begin, &commit, &rollback, &insert, &readAll, &readUnsent, &markSent, &pruneSent, &dropUnsent,
                    &countUnsent})
      s->Finalize();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  OpenResult Open(const std::string& file, Mode mode, int busyTimeoutMs);
  OpenResult Validate(Mode mode);
  OpenResult Prepare(Mode mode);
  bool Exec(const char* sql, std::string* error);
  void RollbackIfOpen() {
    if (db && !sqlite3_get_autocommit(db)) rollback.Run();
  }

  static int OnWal(void* arg, sqlite3*, const char*, int pages) {
    auto* self = static_cast<Impl*>(arg);
    if (self->walListener) self->walListener(pages);
    return SQLITE_OK;
  }
};

bool Outbox::Impl::Exec(const char* sql, std::string* error) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  if (error) *error = sqlite::Error(db, rc);
  return false;
}

OpenResult Outbox::Impl::Open(const std::string& file, Mode mode, int busyTimeoutMs) {
  Close();
  std::error_code ec;
  if (Exists(file) && !fs::is_regular_file(file, ec)) return {OpenStatus::Invalid, "not a regular file"};
  if (fs::is_regular_file(file, ec) && !LooksLikeSqlite(file)) return {OpenStatus::Invalid, "not a SQLite file"};
  if (mode != Mode::Writer && !fs::is_regular_file(file, ec)) return {OpenStatus::Invalid, "no outbox file"};
  int flags = SQLITE_OPEN_NOMUTEX;
  flags |= mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (mode == Mode::Writer) flags |= SQLITE_OPEN_CREATE;
  // Printing must work in a folder that cannot be written too.
  int rc = mode == Mode::ReadOnly ? sqlite::OpenForReading(file, &db) : sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    OpenResult r = Fail(db, rc, "cannot open");
    int err = db ? sqlite3_system_errno(db) : 0;
    if (err == EMFILE || err == ENFILE || err == ENOMEM || err == EINTR || err == EACCES || err == EROFS)
      r.status = OpenStatus::Unavailable;
    Close();
    return r;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busyTimeoutMs);
  // Until the file is known to be ours, closing must not checkpoint (and so rewrite) it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (mode != Mode::ReadOnly && sqlite3_db_readonly(db, "main") == 1) {
    Close();
    return {OpenStatus::Unavailable, "cannot open for writing"};
  }
  OpenResult r = Validate(mode);
  if (r.status == OpenStatus::Ok && !empty) r = Prepare(mode);
  if (r.status != OpenStatus::Ok) {
    Close();
    return r;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  path = file;
  return r;
}

OpenResult Outbox::Impl::Validate(Mode mode) {
  int rc = SQLITE_OK;
  if (mode == Mode::Writer) {
    std::string problem;
    rc = QuickCheck(db, &problem);
    if (rc != SQLITE_OK) return Fail(db, rc, "integrity check failed");
    if (!problem.empty()) return {OpenStatus::Invalid, "integrity check failed: " + problem};
  }
  auto appId = QueryInt(db, "PRAGMA application_id", rc);
  if (!appId) return Fail(db, rc, "cannot read header");
  auto version = QueryInt(db, "PRAGMA user_version", rc);
  if (!version) return Fail(db, rc, "cannot read header");
  auto tables = QueryInt(db, "SELECT count(*) FROM sqlite_schema", rc);
  if (!tables) return Fail(db, rc, "cannot read schema");

  const bool fresh = *tables == 0 && *appId == 0 && *version == 0;
  if (fresh && mode == Mode::ReadOnly) {
    empty = true;
    return {OpenStatus::Ok, {}};
  }
  if (fresh && mode != Mode::Writer) return {OpenStatus::Invalid, "empty outbox file"};
  if (!fresh) {
    // Checked before anything writes: a file that is not ours is moved aside untouched.
    if (*appId != kApplicationId) return {OpenStatus::Invalid, "not an outbox file (foreign database)"};
    if (*version != kSchemaVersion) return {OpenStatus::Invalid, "unknown outbox version " + std::to_string(*version)};
  }
  if (mode == Mode::ReadOnly) return {OpenStatus::Ok, {}};

  // WAL + synchronous=NORMAL: a commit is in the WAL (the OS's page cache) when COMMIT returns,
  // so a killed process keeps it; only a power cut can lose the newest ones. (synchronous is a
  // setting of each connection, so the uploader's connection sets it too.)
  if (mode == Mode::Writer) {
    Stmt wal;
    rc = wal.Prepare(db, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(wal.get());
      if (rc == SQLITE_ROW) {
        std::string got = ColumnText(wal.get(), 0);
        if (got != "wal") return {OpenStatus::Unavailable, "cannot switch to WAL (journal mode stays " + got + ")"};
        rc = SQLITE_OK;
      }
    }
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot switch to WAL");
  }
  // Events are appended at one end and read in batches from the other, so a small page cache
  // serves; SQLite's default (2 MB) would fill as the outbox grows and hold that for the run.
  rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=4194304; PRAGMA cache_size=-256", nullptr,
                    nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot set synchronous");

  if (fresh) {
    // Schema, install id and marks in one transaction: a kill during creation leaves either
    // nothing or a whole outbox.
    static_assert(kApplicationId == 1262571330 && kSchemaVersion == 1, "update the literals below");
    rc = sqlite3_exec(db,
                      "BEGIN IMMEDIATE;"
                      "CREATE TABLE meta(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
                      "CREATE TABLE events(seq INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
                      " params TEXT NOT NULL, time INTEGER NOT NULL, install_id TEXT NOT NULL,"
                      " sent INTEGER NOT NULL DEFAULT 0);"
                      "CREATE INDEX events_unsent ON events(seq) WHERE sent = 0;"
                      "PRAGMA application_id=1262571330;"
                      "PRAGMA user_version=1;",
                      nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      Stmt put;
      rc = put.Prepare(db, "INSERT INTO meta(key, value) VALUES('install_id', ?1)");
      std::string id = NewInstallId();
      if (rc == SQLITE_OK) {
        BindText(put.get(), 1, id);
        rc = put.Run();
      }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      OpenResult r = Fail(db, rc, "cannot create the outbox");
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return r;
    }
  }
  return {OpenStatus::Ok, {}};
}

OpenResult Outbox::Impl::Prepare(Mode mode) {
  struct {
    Stmt* stmt;
    const char* sql;
    bool writes;
  } all[] = {
      {&begin, "BEGIN IMMEDIATE", true},
      {&commit, "COMMIT", true},
      {&rollback, "ROLLBACK", true},
      {&insert, "INSERT INTO events(name, params, time, install_id) VALUES(?1, ?2, ?3, ?4)", true},
      {&readAll,
       "SELECT seq, name, params, time, install_id, sent FROM events WHERE seq > ?1 ORDER BY seq LIMIT ?2", false},
      {&readUnsent,
       "SELECT seq, name, params, time, install_id, sent FROM events WHERE sent = 0 AND seq > ?1 ORDER BY seq LIMIT ?2",
       false},
      {&markSent, "UPDATE events SET sent = 1 WHERE seq BETWEEN ?1 AND ?2 AND sent = 0", true},
      {&pruneSent,
       "DELETE FROM events WHERE sent = 1 AND seq <= "
       "(SELECT seq FROM events WHERE sent = 1 ORDER BY seq DESC LIMIT 1 OFFSET ?1)",
       true},
      {&dropUnsent, "DELETE FROM events WHERE seq IN (SELECT seq FROM events WHERE sent = 0 ORDER BY seq LIMIT ?1)",
       true},
      {&countUnsent, "SELECT count(*) FROM events WHERE sent = 0", false},
  };
  for (auto& s : all) {
    if (s.writes && mode == Mode::ReadOnly) continue;
    int rc = s.stmt->Prepare(db, s.sql);
    if (rc != SQLITE_OK) return Fail(db, rc, std::string("wrong schema (") + s.sql + ")");
  }
  Stmt id;
  int rc = id.Prepare(db, "SELECT value FROM meta WHERE key = 'install_id'");
  if (rc != SQLITE_OK) return Fail(db, rc, "wrong schema (meta)");
  rc = sqlite3_step(id.get());
  if (rc == SQLITE_ROW) {
    installId = ColumnText(id.get(), 0);
  } else if (rc != SQLITE_DONE) {
    return Fail(db, rc, "cannot read the install id");
  }
  if (installId.empty()) return {OpenStatus::Invalid, "the outbox has no install id"};
  return {OpenStatus::Ok, {}};
}

Outbox::Outbox(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Outbox::~Outbox() = default;

std::unique_ptr<Outbox> Outbox::OpenForWriting(const std::string& dir, int busyTimeoutMs, std::string* notice,
                                               std::string* error) {
  auto impl = std::make_unique<Impl>();
  fs::path file = fs::path(dir) / kFileName;
  OpenResult r = impl->Open(file.string(), Mode::Writer, busyTimeoutMs);
  if (r.status == OpenStatus::Invalid && Exists(file)) {
    fs::path aside = AsideName(file, "corrupt");
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
      if (error) *error = file.string() + " is unusable (" + r.reason + ") and cannot be moved to " + aside.string() +
                          ": " + ec.message();
      return nullptr;
    }
    // The side files belong to the old file; a fresh outbox must not pick them up.
    for (const char* side : {"-wal", "-shm"}) {
      fs::path from = file.string() + side;
      if (Exists(from)) {
        fs::rename(from, aside.string() + side, ec);
        if (ec) fs::remove(from, ec);
      }
    }
    if (notice) *notice = file.string() + " is unusable (" + r.reason + "); moved it to " + aside.string() +
                          " and started a fresh outbox";
    r = impl->Open(file.string(), Mode::Writer, busyTimeoutMs);
  }
  if (r.status != OpenStatus::Ok) {
    if (error) *error = "cannot open " + file.string() + " (" + r.reason + ")";
    return nullptr;
  }
  // Checkpoints are left to a listener (the outbox worker thread) so no commit on the game's
  // thread ever copies the WAL back; until one is set SQLite checkpoints as usual.
  return std::unique_ptr<Outbox>(new Outbox(std::move(impl)));
}

std::unique_ptr<Outbox> Outbox::OpenPeer(const std::string& file, int busyTimeoutMs, std::string* error) {
  auto impl = std::make_unique<Impl>();
  OpenResult r = impl->Open(file, Mode::Peer, busyTimeoutMs);
  if (r.status != OpenStatus::Ok) {
    if (error) *error = "cannot open " + file + " (" + r.reason + ")";
    return nullptr;
  }
  return std::unique_ptr<Outbox>(new Outbox(std::move(impl)));
}

std::unique_ptr<Outbox> Outbox::OpenReadOnly(const std::string& file, std::string* error) {
  auto impl = std::make_unique<Impl>();
  OpenResult r = impl->Open(file, Mode::ReadOnly, 1000);
  if (r.status != OpenStatus::Ok) {
    if (error) *error = "cannot read " + file + " (" + r.reason + ")";
    return nullptr;
  }
  return std::unique_ptr<Outbox>(new Outbox(std::move(impl)));
}

const std::string& Outbox::path() const { return impl_->path; }
const std::string& Outbox::installId() const { return impl_->installId; }

bool Outbox::Append(const NewEvent* events, std::size_t count, std::int64_t* seqs, std::string* error) {
  Impl& m = *impl_;
  if (!m.insert.get()) {
    if (error) *error = "read-only connection";
    return false;
  }
  if (count == 0) return true;
  int rc = m.begin.Run();
  const char* failedAt = "begin";
  for (std::size_t i = 0; rc == SQLITE_OK && i < count; ++i) {
    sqlite3_stmt* st = m.insert.get();
    BindText(st, 1, events[i].name);
    BindText(st, 2, events[i].params);
    sqlite3_bind_int64(st, 3, events[i].timeMs);
    BindText(st, 4, m.installId);
    rc = m.insert.Run();
    failedAt = "insert";
    if (rc == SQLITE_OK && seqs) seqs[i] = sqlite3_last_insert_rowid(m.db);
  }
  if (rc == SQLITE_OK) {
    failedAt = "commit";
    rc = m.commit.Run();
  }
  if (rc != SQLITE_OK) {
    if (error) *error = std::string(failedAt) + ": " + sqlite::Error(m.db, rc);
    m.RollbackIfOpen();
    return false;
  }
  return true;
}

bool Outbox::Read(bool unsentOnly, std::int64_t afterSeq, int limit, std::vector<OutboxEvent>* out,
                  std::string* error) {
  if (impl_->empty) return true;
  Stmt& q = unsentOnly ? impl_->readUnsent : impl_->readAll;
  sqlite3_stmt* st = q.get();
  sqlite3_bind_int64(st, 1, afterSeq);
  sqlite3_bind_int64(st, 2, limit < 0 ? -1 : limit);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    OutboxEvent e;
    e.seq = sqlite3_column_int64(st, 0);
    e.name = ColumnText(st, 1);
    e.params = ColumnText(st, 2);
    e.timeMs = sqlite3_column_int64(st, 3);
    e.installId = ColumnText(st, 4);
    e.sent = sqlite3_column_int64(st, 5) != 0;
    out->push_back(std::move(e));
  }
  std::string err = rc == SQLITE_DONE ? std::string() : sqlite::Error(impl_->db, rc);
  q.Reset();
  if (!err.empty()) {
    if (error) *error = err;
    return false;
  }
  return true;
}

bool Outbox::MarkSent(std::int64_t first, std::int64_t last, std::int64_t* changed, std::string* error) {
  sqlite3_stmt* st = impl_->markSent.get();
  if (!st) {
    if (error) *error = "read-only connection";
    return false;
  }
  sqlite3_bind_int64(st, 1, first);
  sqlite3_bind_int64(st, 2, last);
  int rc = impl_->markSent.Run();
  if (rc != SQLITE_OK) {
    if (error) *error = sqlite::Error(impl_->db, rc);
    return false;
  }
  if (changed) *changed = sqlite3_changes64(impl_->db);
  return true;
}

std::int64_t Outbox::PruneSent(std::int64_t keep, std::string* error) {
  sqlite3_stmt* st = impl_->pruneSent.get();
  if (!st) return -1;
  sqlite3_bind_int64(st, 1, keep < 0 ? 0 : keep);
  int rc = impl_->pruneSent.Run();
  if (rc != SQLITE_OK) {
    if (error) *error = sqlite::Error(impl_->db, rc);
    return -1;
  }
  return sqlite3_changes64(impl_->db);
}

std::int64_t Outbox::DropOldestUnsent(std::int64_t count, std::string* error) {
  sqlite3_stmt* st = impl_->dropUnsent.get();
  if (!st) return -1;
  if (count <= 0) return 0;
  sqlite3_bind_int64(st, 1, count);
  int rc = impl_->dropUnsent.Run();
  if (rc != SQLITE_OK) {
    if (error) *error = sqlite::Error(impl_->db, rc);
    return -1;
  }
  return sqlite3_changes64(impl_->db);
}

std::int64_t Outbox::CountUnsent(std::string* error) {
  Stmt& q = impl_->countUnsent;
  int rc = sqlite3_step(q.get());
  std::int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(q.get(), 0) : -1;
  if (rc != SQLITE_ROW && error) *error = sqlite::Error(impl_->db, rc);
  q.Reset();
  return n;
}

bool Outbox::Checkpoint(std::string* error) {
  int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // BUSY only means someone else is checkpointing or reading the old end; the next one catches up.
  if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY) return true;
  if (error) *error = sqlite::Error(impl_->db, rc);
  return false;
}

void Outbox::SetWalListener(std::function<void(int pages)> fn) {
  impl_->walListener = std::move(fn);
  if (impl_->walListener) {
    sqlite3_wal_hook(impl_->db, &Impl::OnWal, impl_.get());
  } else {
    sqlite3_wal_autocheckpoint(impl_->db, 1000);
  }
}

}  // namespace engine

/*
 * Keeps analytics events in an SQLite file until they are sent. Opening picks a mode, opens the
 * connection, compiles the statements once and reads the install id; the public methods then bind
 * and run those statements. The seq number orders everything: readers page by it, sent marks cover
 * a range of it, and pruning and dropping start at its low end. A writer that finds the file
 * unusable moves it aside and copies what can still be read into a fresh one. Read-only
 * connections leave the write statements null, and the write methods test for that.
 */
#include "engine/services/Outbox.h"
#include "engine/sqlitefile/SqliteFile.h"

#include <algorithm>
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

using sqlite::FileResult;
using sqlite::FileStatus;
using OpenResult = FileResult;
using OpenStatus = FileStatus;

OpenResult Fail(sqlite3* db, int rc, const std::string& what) { return sqlite::Failure(db, rc, what); }

// SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the string must stay alive
// and unchanged until the statement has run.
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
  // Four words of eight hex digits plus the terminator make 33. The zero padding keeps the length
  // fixed: 0x1a prints as 0000001a.
  char buf[33];
  std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", words[0], words[1], words[2], words[3]);
  return buf;
}

enum class Mode { Writer, Peer, ReadOnly };

// Marks the file as ours ("KAOB"), so a foreign database is never taken for an outbox. A new
// file gets its install id in the transaction that makes it; a salvaged outbox keeps its old one.
sqlite::FileKind OutboxKind(std::string installId) {
  // AUTOINCREMENT never hands out a seq again, even after its row is deleted, so a remembered
  // position or range cannot come to mean a newer event. The partial index holds unsent rows only,
  // which keeps finding them cheap however many sent rows are kept. A negative cache_size counts
  // KiB, so -256 is 256 KiB.
  return {"outbox", 0x4b414f42, 1,
          "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
          "CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
          " params TEXT NOT NULL, time INTEGER NOT NULL, install_id TEXT NOT NULL,"
          " sent INTEGER NOT NULL DEFAULT 0);"
          "CREATE INDEX IF NOT EXISTS events_unsent ON events(seq) WHERE sent = 0;",
          "SELECT e.seq, e.name, e.params, e.time, e.install_id, e.sent, m.key, m.value FROM events e, meta m LIMIT 0",
          // Events are appended at one end and read in batches from the other, so a small page
          // cache serves; SQLite's default (2 MB) would fill as the outbox grows and hold that.
          "PRAGMA journal_size_limit=4194304; PRAGMA cache_size=-256",
          [id = std::move(installId)](sqlite3* db) {
            // OR IGNORE leaves an install id already in the table as it is. An empty id from the
            // caller means a new one is drawn.
            Stmt put;
            int rc = put.Prepare(db, "INSERT OR IGNORE INTO meta(key, value) VALUES('install_id', ?1)");
            std::string value = id.empty() ? NewInstallId() : id;
            if (rc == SQLITE_OK) {
              BindText(put.get(), 1, value);
              rc = put.Run();
            }
            return rc;
          }};
}

}  // namespace

// Owns the connection and its compiled statements. It lives behind a unique_ptr, so its address
// stays the same when ownership moves; the WAL hook relies on that, as it holds a raw pointer to
// it.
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

  // Statements go before the connection: sqlite3_close_v2 would otherwise keep it half alive until
  // the last one is finalized. Nulling db lets Open and the destructor both call this.
  void Close() {
    for (Stmt* s : {&begin, &commit, &rollback, &insert, &readAll, &readUnsent, &markSent, &pruneSent, &dropUnsent,
                    &countUnsent})
      s->Finalize();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  OpenResult Open(const std::string& file, Mode mode, int busyTimeoutMs, const std::string& installIdIfNew = {});
  OpenResult Prepare(Mode mode);
  bool Exec(const char* sql, std::string* error);
  // Autocommit is off only inside a transaction. A failed BEGIN never opened one, and SQLite ends
  // one by itself after some errors, such as a full disk; a ROLLBACK would then be an error of its
  // own.
  void RollbackIfOpen() {
    if (db && !sqlite3_get_autocommit(db)) rollback.Run();
  }

  // SQLite calls this on the committing thread, right after a commit to the WAL, with the log's
  // present size in pages. A listener should therefore be quick. Any result but SQLITE_OK would be
  // reported as an error of the commit.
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

// On failure the connection is closed again and the reason returned.
OpenResult Outbox::Impl::Open(const std::string& file, Mode mode, int busyTimeoutMs, const std::string& installIdIfNew) {
  Close();
  OpenResult r;
  if (mode == Mode::Writer) {
    r = sqlite::OpenWritable(file, OutboxKind(installIdIfNew), busyTimeoutMs, busyTimeoutMs, &db);
  } else if (mode == Mode::ReadOnly) {
    // Printing must work in a folder that cannot be written too.
    r = sqlite::OpenReadable(file, OutboxKind({}), busyTimeoutMs, &db, &empty);
  } else {
    // A further connection to a file the writer has made and checked: nothing to create or check.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {OpenStatus::Invalid, "no outbox file"};
    // Without the CREATE flag a missing file is an error, not a new empty database. NOMUTEX drops
    // the connection's own lock, so two threads must not use this connection at the same time.
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      // The message is read from db before Close, and Close is needed because SQLite usually
      // returns a handle even when opening fails.
      r = Fail(db, rc, "cannot open");
      Close();
      return r;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // synchronous is a setting of each connection.
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA cache_size=-256", nullptr, nullptr, nullptr);
    r = rc == SQLITE_OK ? OpenResult{OpenStatus::Ok, {}} : Fail(db, rc, "cannot set up the connection");
  }
  // An empty file has no tables to compile against, so its statements stay null and Read answers
  // from the flag instead.
  if (r.ok() && !empty) r = Prepare(mode);
  if (!r.ok()) {
    Close();
    return r;
  }
  path = file;
  return r;
}

OpenResult Outbox::Impl::Prepare(Mode mode) {
  // BEGIN IMMEDIATE takes the write lock at the start, so a competing writer is met there, under
  // the busy timeout, and not halfway through a batch.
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
  // Compiling checks table and column names, so a file with another layout is refused at opening
  // and not at its first use.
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
  // Append stamps this id on the events it writes, so an outbox without one cannot be used.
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
  // Only a file judged invalid is moved aside. Other failures leave it where it is and are
  // reported through error.
  if (r.status == OpenStatus::Invalid && Exists(file)) {
    const std::string why = r.reason;
    std::string moveError;
    std::optional<fs::path> aside = sqlite::MoveAside(file, &moveError);
    if (!aside) {
      if (error) *error = file.string() + " is unusable (" + r.reason + ") and " + moveError;
      return nullptr;
    }
    // The unsent events and the install id that can still be read go into the fresh outbox.
    std::string oldId;
    // Read on its own before the events, because the fresh file needs the old id at the moment it
    // is made. If none is found, oldId stays empty and a new id is drawn.
    sqlite::Salvage(aside->string(), OutboxKind({}), "SELECT value FROM meta WHERE key = 'install_id'",
                    "SELECT value FROM meta WHERE key = 'install_id'", [&](sqlite3_stmt* st) {
                      oldId = ColumnText(st, 0);
                      return !oldId.empty();
                    });
    std::vector<std::pair<std::int64_t, NewEvent>> bySeq;
    sqlite::Salvaged got = sqlite::Salvage(
        aside->string(), OutboxKind({}), "SELECT name, params, time, seq FROM events WHERE sent = 0 ORDER BY seq",
        "SELECT name, params, time, seq FROM events WHERE sent = 0 ORDER BY seq DESC", [&](sqlite3_stmt* st) {
          // SQLite columns can hold values of other types than declared, more so in a damaged
          // file. A row whose name is not text or whose time is not an integer is rejected.
          if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 2) != SQLITE_INTEGER) return false;
          bySeq.push_back({sqlite3_column_int64(st, 3),
                           NewEvent{ColumnText(st, 0), ColumnText(st, 1), sqlite3_column_int64(st, 2)}});
          return true;
        });
    // The scan from the far end came in newest first.
    std::sort(bySeq.begin(), bySeq.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<NewEvent> events;
    for (auto& [seq, e] : bySeq) events.push_back(std::move(e));
    r = impl->Open(file.string(), Mode::Writer, busyTimeoutMs, oldId);
    std::string salvaged;
    if (r.ok() && (got.rows > 0 || got.unreadable > 0)) {
      std::string err;
      // Append belongs to Outbox, so impl is lent to a temporary one and taken back before that is
      // destroyed. The events get new seq numbers in their old order, and one transaction writes
      // either all of them or none.
      Outbox fresh(std::move(impl));
      bool kept = fresh.Append(events.data(), events.size(), nullptr, &err);
      impl = std::move(fresh.impl_);
      salvaged = kept ? "; salvaged " + std::to_string(got.rows) + " unsent events, " +
                            std::to_string(got.unreadable) + " unreadable" +
                            (got.damaged ? ", and a damaged part with an unknown number is lost" : "")
                      : "; the " + std::to_string(got.rows) + " unsent events it still had cannot be written: " + err;
    }
    if (notice) *notice = file.string() + " is unusable (" + why + "); moved it to " + aside->string() +
                          " and started a fresh outbox" + salvaged;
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

// Writes the batch in one transaction, so either all events are stored or none. seqs, when given,
// needs room for count entries; after a failure it may already hold numbers of rows that were
// rolled back.
bool Outbox::Append(const NewEvent* events, std::size_t count, std::int64_t* seqs, std::string* error) {
  Impl& m = *impl_;
  if (!m.insert.get()) {
    if (error) *error = "read-only connection";
    return false;
  }
  if (count == 0) return true;
  int rc = m.begin.Run();
  const char* failedAt = "begin";
  // The first error ends the loop, and a failed begin skips it altogether; failedAt then names the
  // step for the message.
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
    // The message is built before the rollback, which would replace the connection's last error.
    if (error) *error = std::string(failedAt) + ": " + sqlite::Error(m.db, rc);
    m.RollbackIfOpen();
    return false;
  }
  return true;
}

// Adds to out without clearing it, and rows read before an error stay there. To page, pass the
// last seq received: with events 41 to 43, afterSeq 40 and limit 2 give 41 and 42, and the next
// call with 42 gives 43.
bool Outbox::Read(bool unsentOnly, std::int64_t afterSeq, int limit, std::vector<OutboxEvent>* out,
                  std::string* error) {
  if (impl_->empty) return true;
  Stmt& q = unsentOnly ? impl_->readUnsent : impl_->readAll;
  sqlite3_stmt* st = q.get();
  sqlite3_bind_int64(st, 1, afterSeq);
  // SQLite takes a negative LIMIT as no limit.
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
  // Until it is reset, the statement cannot be bound again, and one stopped midway would keep its
  // read transaction open.
  q.Reset();
  if (!err.empty()) {
    if (error) *error = err;
    return false;
  }
  return true;
}

// Both ends are included. Rows already sent are not counted: for 5 to 9 with 5 sent earlier and
// the rest unsent, changed is 4.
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

// Keeps the newest keep sent events. With sent events 1 to 5 and keep 2, the subquery counts down
// from 5, skips two and finds 3, so 1 to 3 are deleted. With no more than keep sent events it
// finds nothing, the comparison is null and no row goes. Unsent events are left alone whatever
// their seq.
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
  // This also guards the LIMIT below: a negative count would mean no limit and delete all the
  // unsent events.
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
  // count(*) gives exactly one row, even for an empty table, so any other result is a failure and
  // returns -1.
  std::int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(q.get(), 0) : -1;
  if (rc != SQLITE_ROW && error) *error = sqlite::Error(impl_->db, rc);
  q.Reset();
  return n;
}

bool Outbox::Checkpoint(std::string* error) {
  // PASSIVE copies what it can without waiting for readers or writers. The mask in the test below
  // reduces an extended code to its basic one: SQLITE_BUSY_RECOVERY is 261, and 261 & 0xff is 5,
  // SQLITE_BUSY.
  int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // BUSY only means someone else is checkpointing or reading the old end; the next one catches up.
  if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY) return true;
  if (error) *error = sqlite::Error(impl_->db, rc);
  return false;
}

void Outbox::SetWalListener(std::function<void(int pages)> fn) {
  impl_->walListener = std::move(fn);
  if (impl_->walListener) {
    // SQLite's automatic checkpoint uses this same single hook, so setting a listener switches it
    // off. From then on the WAL is copied back only when someone calls Checkpoint, and without
    // that it keeps growing.
    sqlite3_wal_hook(impl_->db, &Impl::OnWal, impl_.get());
  } else {
    // An empty function puts the automatic checkpoint back, at 1000 pages, and so replaces the
    // hook.
    sqlite3_wal_autocheckpoint(impl_->db, 1000);
  }
}

}  // namespace engine

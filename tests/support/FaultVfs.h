#pragma once
// A SQLite VFS that wraps the real one and fails on purpose, so tests can show what the store and
// the outbox do on a full disk or a read-only file without a real small filesystem, and as root
// too (root ignores file modes). While a FaultVfs exists it is the default VFS of the process.
//
//   full:     every write returns SQLITE_FULL ("database or disk is full");
//   readOnly: every file opens read-only and new files cannot be made, like a file (or folder)
//             without write permission.
// Header-only, so test programs that link SQLite need nothing else.
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <stdexcept>

namespace testing_support {

class FaultVfs {
 public:
  std::atomic<bool> full{false};
  std::atomic<bool> readOnly{false};
  std::atomic<int> writesRefused{0};

  FaultVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    if (!real_) throw std::runtime_error("no default SQLite VFS");
    Self() = this;
    vfs_ = *real_;
    vfs_.zName = "ka-fault";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.pNext = nullptr;
    vfs_.xOpen = &Open;
    vfs_.xDelete = &Delete;
    sqlite3_vfs_register(&vfs_, /*makeDflt=*/1);
  }
  ~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
    Self() = nullptr;
  }
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

 private:
  struct File {
    sqlite3_file base;
    FaultVfs* owner;
    // The real VFS's file follows.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static FaultVfs*& Self() {
    static FaultVfs* self = nullptr;
    return self;
  }
  static File* F(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* R(sqlite3_file* f) { return F(f)->Real(); }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FaultVfs*>(vfs->pAppData);
    File* f = F(file);
    f->base.pMethods = nullptr;
    f->owner = self;
    if (self->readOnly && (flags & SQLITE_OPEN_READWRITE)) {
      // Temporary files live elsewhere; a database, journal or WAL beside the store cannot be written.
      const bool onDisk = flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL);
      if (onDisk) {
        if (flags & SQLITE_OPEN_CREATE) {
          // Without write permission an absent file cannot be made; an existing one opens read-only.
          flags &= ~SQLITE_OPEN_CREATE;
        }
        flags = (flags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
      }
    }
    int rc = self->real_->xOpen(self->real_, name, f->Real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    static const sqlite3_io_methods methods = Methods(f->Real()->pMethods->iVersion);
    f->base.pMethods = &methods;
    return SQLITE_OK;
  }

  static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    auto* self = static_cast<FaultVfs*>(vfs->pAppData);
    if (self->readOnly) return SQLITE_IOERR_DELETE;
    return self->real_->xDelete(self->real_, name, syncDir);
  }

  static sqlite3_io_methods Methods(int version) {
    sqlite3_io_methods m{};
    m.iVersion = version < 3 ? version : 3;
    m.xClose = [](sqlite3_file* f) {
      int rc = R(f)->pMethods->xClose(R(f));
      f->pMethods = nullptr;
      return rc;
    };
    m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return R(f)->pMethods->xRead(R(f), p, n, at); };
    m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
      FaultVfs* o = F(f)->owner;
      if (o->full) {
        ++o->writesRefused;
        return SQLITE_FULL;
      }
      return R(f)->pMethods->xWrite(R(f), p, n, at);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return R(f)->pMethods->xTruncate(R(f), size); };
    m.xSync = [](sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); };
    m.xLock = [](sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); };
    m.xUnlock = [](sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); };
    m.xSectorSize = [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); };
    if (m.iVersion >= 2) {
      m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
        return R(f)->pMethods->xShmMap(R(f), page, size, extend, p);
      };
      m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
      };
      m.xShmBarrier = [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); };
      m.xShmUnmap = [](sqlite3_file* f, int del) { return R(f)->pMethods->xShmUnmap(R(f), del); };
    }
    if (m.iVersion >= 3) {
      // No memory-mapped reads: every page goes through xRead, and the fault stays visible.
      m.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** p) {
        *p = nullptr;
        return SQLITE_OK;
      };
      m.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
    }
    return m;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace testing_support

#pragma once
// One copy of the game per data folder: an advisory lock on <dir>/kickabout.lock, held for the
// run. The kernel lifts it when the process ends in any way (a kill too), so a dead copy never
// blocks the next one. The file also holds the holder's pid, for the refusal line.
#include <memory>
#include <string>

namespace app {

class DataDirLock {
 public:
  static constexpr const char* kFileName = "kickabout.lock";
  static constexpr int kInUseExitCode = 4;

  // Takes the lock. Null with *holderPid set (0 when unknown) when another process holds it.
  // A folder where the lock file cannot be made at all (read-only) gives a lock that holds nothing:
  // nothing can be written there either, so two copies cannot overwrite each other.
  static std::unique_ptr<DataDirLock> Take(const std::string& dir, long* holderPid);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace app

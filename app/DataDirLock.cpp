/*
 * Take opens or creates the lock file, tries a non-blocking flock on it and gives the open
 * descriptor to the returned object, whose destructor closes it. When no file could be opened, the
 * object carries -1 instead.
 */
#include "app/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace app {

std::unique_ptr<DataDirLock> DataDirLock::Take(const std::string& dir, long* holderPid) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string file = (std::filesystem::path(dir) / kFileName).string();
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);  // a lock file left read-only still locks
  if (fd < 0) return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) break;  // a file system without locks: go on unguarded
    char buf[32] = {};
    // The last byte of buf stays zero, so strtol finds an end; an empty file gives 0.
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    *holderPid = n > 0 ? std::strtol(buf, nullptr, 10) : 0;
    ::close(fd);
    return nullptr;
  }
  const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
  // The old pid is wiped only after the lock step, so a refused copy leaves the holder's pid
  // readable.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor lifts the lock
}

}  // namespace app

#pragma once
// Shared bits of the services tests: a temp data dir, raw SQLite access to look at or spoil an
// outbox behind the code's back, and a bounded wait for the uploader.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Analytics.h"
#include "tests/support/ScratchDir.h"

namespace servicestest {
namespace fs = std::filesystem;
using scratch::FilesStartingWith;
using scratch::RawExec;
using scratch::ReadFile;
using scratch::WriteFile;

using TempDir = scratch::DataDir;

// Seqs in the outbox, oldest first.
inline std::vector<std::int64_t> Seqs(const std::string& dataDir, bool unsentOnly = false) {
  std::vector<std::int64_t> out;
  for (auto& r : engine::Analytics::ReadOutbox(dataDir))
    if (!unsentOnly || !r.sent) out.push_back(r.seq);
  return out;
}

// Polls (handing uploader lines to the log) until pred holds or the bound runs out.
inline bool WaitFor(const std::function<bool()>& pred, double seconds = 10) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (std::chrono::steady_clock::now() < until) {
    engine::Analytics::Poll();
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  engine::Analytics::Poll();
  return pred();
}

}  // namespace servicestest

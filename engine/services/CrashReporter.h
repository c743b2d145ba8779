#pragma once
// Crash reports: once collection is on, a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// writes a short report into <data dir>/crash_report.txt — the signal, the build version and a
// backtrace — using only async-signal-safe calls, then lets the signal end the process as it
// would have. The next start takes the report (once: the file is removed) to send it on.
// In a web page there are no signals: the page's abort and error handlers write the same report,
// with the reason and the JavaScript stack, and save it with the rest of the data folder.
#include <optional>
#include <string>

namespace engine {

struct CrashReport {
  std::string signal;   // "SIGSEGV"
  std::string version;  // the build that crashed
  std::string build;    // its build id (hex), empty when it carried none
  std::string backtrace;  // one frame a line
};

class CrashReporter {
 public:
  static constexpr const char* kFileName = "crash_report.txt";

  // Where reports go and which build this is; call before switching collection on.
  static void Configure(const std::string& dataDir, const std::string& version, const std::string& buildId = "");
  // Installs (or removes) the fatal-signal handlers.
  static void SetCollectionEnabled(bool enabled);
  static bool CollectionEnabled();
  // The report the last run left, removed from the data folder; nothing when there is none.
  // A report that cannot be read is removed with one error line.
  static std::optional<CrashReport> TakePendingReport();
};

}  // namespace engine

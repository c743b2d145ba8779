#include "engine/services/CrashReporter.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
#define BACKWARD_HAS_DW 1
#include <backward.hpp>
#endif

namespace engine {
namespace {

// Everything the handler needs is prepared beforehand: it may not allocate.
char g_path[4096] = {};
char g_version[64] = {};
char g_build[96] = {};
bool g_enabled = false;

constexpr std::size_t kMaxFieldBytes = 200;

#if !defined(__EMSCRIPTEN__)
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 48;
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

// write may accept only part of the text, so this loops over the rest; an error or a zero result
// drops what is left.
void WriteText(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t n = write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

void OnFatalSignal(int sig) {
  int fd = open(g_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    WriteText(fd, "signal ");
    WriteText(fd, SignalName(sig));
    WriteText(fd, "\nversion ");
    WriteText(fd, g_version);
    WriteText(fd, "\nbuild ");
    WriteText(fd, g_build);
    WriteText(fd, "\nbacktrace\n");
    // Function names, files and lines read from the binary's debug data (libdw). That reading
    // allocates, which a handler should not; the raw frames below are written first in case it
    // fails, as backward's own handler does.
    void* frames[kMaxFrames];
    int count = backtrace(frames, kMaxFrames);
    WriteText(fd, "raw\n");
    backtrace_symbols_fd(frames, count, fd);
    WriteText(fd, "symbols\n");
#ifdef __EMSCRIPTEN__
    close(fd);
#else
    if (FILE* out = fdopen(fd, "w")) {
      backward::StackTrace st;
      st.load_here(kMaxFrames);
      st.skip_n_firsts(2);  // this handler and the signal trampoline
      backward::Printer printer;
      printer.color_mode = backward::ColorMode::never;
      printer.address = true;
      printer.snippet = false;
      printer.print(st, out);
      std::fclose(out);
    } else {
      close(fd);
    }
#endif
  }
  // The default action ends the process with the same signal (and a core, where enabled).
  signal(sig, SIG_DFL);
  raise(sig);
}
#endif

}  // namespace

void CrashReporter::Configure(const std::string& dataDir, const std::string& version, const std::string& buildId) {
  std::string path = dataDir + "/" + kFileName;
  std::strncpy(g_path, path.c_str(), sizeof g_path - 1);
  std::strncpy(g_version, version.c_str(), sizeof g_version - 1);
  std::strncpy(g_build, buildId.c_str(), sizeof g_build - 1);
}

#if defined(__EMSCRIPTEN__)
// A page has no fatal signals: a trap or an abort of the game's code reaches the page's error
// handlers (the shell page's `onAbort` and `error` listeners), which call the function set here
// with the reason. It writes the same report, with the JavaScript stack as the backtrace, and
// saves the data folder so the report outlives the page.
EM_JS(void, ka_crash_report_handler, (const char* pathText, const char* versionText, int on), {
  var path = UTF8ToString(pathText);
  var version = UTF8ToString(versionText);
  Module["kaCrashReport"] = on ? function(what) {
    try {
      var reason = String(what || "abort").split("\n")[0];
      FS.writeFile(path, "signal " + reason + "\nversion " + version + "\nbacktrace\n" + (new Error().stack || "") + "\n");
      if (Module["kaSaveData"]) Module["kaSaveData"]();
    } catch (e) {}
  } : null;
});

void CrashReporter::SetCollectionEnabled(bool enabled) {
  if (enabled == g_enabled || !g_path[0]) return;
  ka_crash_report_handler(g_path, g_version, enabled ? 1 : 0);
  g_enabled = enabled;
}
#else
void CrashReporter::SetCollectionEnabled(bool enabled) {
  if (enabled == g_enabled || !g_path[0]) return;
  std::size_t i = 0;
  if (enabled) {
    // backtrace loads libgcc on its first call, which is not safe inside a handler: call it now.
    void* warm[1];
    backtrace(warm, 1);
    struct sigaction sa {};
    sa.sa_handler = &OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    for (int sig : kSignals) sigaction(sig, &sa, &g_previous[i++]);
  } else {
    for (int sig : kSignals) sigaction(sig, &g_previous[i++], nullptr);
  }
  g_enabled = enabled;
}
#endif

bool CrashReporter::CollectionEnabled() { return g_enabled; }

std::optional<CrashReport> CrashReporter::TakePendingReport() {
  if (!g_path[0]) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::exists(g_path, ec)) return std::nullopt;
  std::ifstream in(g_path);
  std::string line;
  CrashReport r;
  bool inTrace = false;
  while (std::getline(in, line)) {
    if (inTrace) {
      r.backtrace += line + "\n";
    } else if (line.rfind("signal ", 0) == 0) {
      // The file is outside text: its fields are kept to what a report needs.
      r.signal = line.substr(7, kMaxFieldBytes);
    } else if (line.rfind("version ", 0) == 0) {
      r.version = line.substr(8, kMaxFieldBytes);
    } else if (line.rfind("build ", 0) == 0) {
      r.build = line.substr(6, kMaxFieldBytes);
    } else if (line == "backtrace") {
      inTrace = true;
    }
  }
  std::filesystem::remove(g_path, ec);
  if (r.signal.empty()) {
    Log::Error(std::string("crash report ") + g_path + " cannot be read; removed");
    return std::nullopt;
  }
  return r;
}

}  // namespace engine

/*
 * Sends each line that passes the on/off check through Write, which hands it to the live captures,
 * then stderr, then the run log and the plain file. Settings, open streams and the list of
 * captures sit in one process-wide state. Captures get the raw text; the other outputs get a
 * shortened, escaped form when it needs one. The run log counts its bytes and starts over at its
 * limit.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace engine {
namespace {
struct LogState {
  bool enabled = true;
  bool echo = true;
  bool echoErrorsOnly = false;
  std::unique_ptr<std::ofstream> file;
  std::unique_ptr<std::ofstream> runLog;
  std::string runLogPath;
  std::uintmax_t runLogMax = 0, runLogBytes = 0;
  std::vector<Log::Capture*> captures;
};
LogState& State() {
  // Built on first use, so logging works even while other statics are still being constructed.
  static LogState s;
  return s;
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled; }
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetEchoErrorsOnly(bool errorsOnly) { State().echoErrorsOnly = errorsOnly; }

namespace {
// Moves the current run log aside as the previous one and starts an empty file.
bool StartRunLog(LogState& s) {
  // Closing the stream first flushes it into the file being set aside. runLog then stays null
  // unless the new file opens.
  s.runLog.reset();
  std::error_code ec;
  if (std::filesystem::exists(s.runLogPath, ec)) std::filesystem::rename(s.runLogPath, s.runLogPath + ".1", ec);
  auto f = std::make_unique<std::ofstream>(s.runLogPath, std::ios::trunc);
  if (!*f) return false;
  s.runLog = std::move(f);
  s.runLogBytes = 0;
  return true;
}
}  // namespace

bool Log::SetRunLog(const std::string& path, std::uintmax_t maxBytes) {
  auto& s = State();
  s.runLog.reset();
  s.runLogPath = path;
  s.runLogMax = maxBytes;
  if (path.empty()) return true;
  return StartRunLog(s);
}

bool Log::SetFile(const std::string& path) {
  auto& s = State();
  // The old file is closed before the new one is tried, so a failed open leaves none.
  s.file.reset();
  if (path.empty()) return true;
  auto f = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*f) return false;
  s.file = std::move(f);
  return true;
}

namespace {
// "2027-01-05T07:20:01.123Z " for the files: a line says when it was written, in UTC.
struct Stamp {
  char text[32];
  Stamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  }
};
}  // namespace

std::string Log::Timestamp() { return std::string(Stamp().text, 24); }

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  if (level == LogLevel::Info && !s.enabled) return;
  // Captures are filled before the escaping and the echo settings apply, so they also hold lines
  // stderr never shows.
  for (Capture* c : s.captures) c->lines_.push_back({level, std::string(text)});
  const char* prefix = level == LogLevel::Error ? "error: " : "";
  // Text from outside (a stored name, a crash report, a server's reply) may hold a terminal's
  // escapes or run to megabytes: what is written is one printable line of bounded length.
  thread_local std::string shown;
  if (text.size() > kMaxLineBytes || std::any_of(text.begin(), text.end(), [](char ch) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7f;
      })) {
    shown.clear();
    // The limit counts input bytes, before escaping turns one into four. A plain text of 8200
    // bytes keeps 8192 and ends in " ... (8 more bytes)".
    AppendPrintable(shown, text.substr(0, kMaxLineBytes));
    if (text.size() > kMaxLineBytes) shown += " ... (" + std::to_string(text.size() - kMaxLineBytes) + " more bytes)";
    text = shown;
  }
  if (s.echo && (level == LogLevel::Error || !s.echoErrorsOnly)) {
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  if (!s.runLog && !s.file) return;
  const Stamp stamp;
  if (s.runLog) {
    *s.runLog << stamp.text << prefix << text << '\n';
    s.runLog->flush();
    // Stamp, prefix, text and newline: an error "lost" adds 25 + 7 + 4 + 1 = 37.
    s.runLogBytes += std::char_traits<char>::length(stamp.text) + std::char_traits<char>::length(prefix) + text.size() + 1;
    // A maximum of 0 means no limit. After a failed restart runLog is null, so later lines skip
    // this block until SetRunLog opens one.
    if (s.runLogMax > 0 && s.runLogBytes >= s.runLogMax && !StartRunLog(s)) s.runLogPath.clear();
  }
  if (s.file) {
    *s.file << stamp.text << prefix << text << '\n';
    s.file->flush();
  }
}

void Log::WriteParts(LogLevel level, std::initializer_list<std::string_view> parts) {
  if (level == LogLevel::Info && !State().enabled) return;
  // Kept apart from the buffer in Write, which may fill its own while still reading this one.
  thread_local std::string line;
  line.clear();
  for (std::string_view p : parts) line += p;
  Write(level, line);
}

Log::Capture::Capture() { State().captures.push_back(this); }
Log::Capture::~Capture() {
  auto& c = State().captures;
  // Removal is by address, so captures may end in any order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> Log::Capture::texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}
bool Log::Capture::Contains(std::string_view text) const { return Count(text) > 0; }
bool Log::Capture::ContainsPart(std::string_view part) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}
// Compares the whole raw text and ignores the level, so equal info and error lines both count.
std::size_t Log::Capture::Count(std::string_view text) const {
  return static_cast<std::size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

void Log::AppendPrintable(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.reserve(out.size() + text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      // The high four bits give the first digit, the low four the second: a newline, 0x0a, becomes
      // \x0a.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
}

}  // namespace engine

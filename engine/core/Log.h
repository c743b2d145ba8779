#pragma once
// The engine log: ordinary and error lines to stderr (all of them, or errors only), optionally to
// a file and to a size-bounded run log, and capturable so tests can read exactly what the game wrote.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);
  // One line of several parts, joined in a buffer kept between lines, so a line written in the
  // middle of play allocates nothing (a line built with + does).
  template <class... Rest>
  static void Info(std::string_view first, std::string_view second, const Rest&... rest) {
    WriteParts(LogLevel::Info, {first, second, std::string_view(rest)...});
  }
  template <class... Rest>
  static void Error(std::string_view first, std::string_view second, const Rest&... rest) {
    WriteParts(LogLevel::Error, {first, second, std::string_view(rest)...});
  }

  // The game can switch the log off and on; errors are written regardless.
  static void SetEnabled(bool enabled);
  static bool Enabled();
  // Echo to stderr (on by default; tests turn it off to keep their output readable).
  static void SetEcho(bool echo);
  // With errors only, ordinary lines stay off stderr (they still reach the files and captures).
  static void SetEchoErrorsOnly(bool errorsOnly);
  // The files (SetFile, SetRunLog) start every line with the wall-clock time in UTC,
  // "2027-01-05T07:20:01.123Z "; stderr and captures carry the text alone.
  static std::string Timestamp();  // now, in that form without the trailing space
  // Also append every line to this file; an empty path closes it. Returns false when it cannot open.
  static bool SetFile(const std::string& path);
  // The run log: a fresh file at path, the one found there moved to path + ".1" first; once it
  // grows past maxBytes it is moved there too and a new one begun, so at most about twice
  // maxBytes are kept. An empty path closes it. Returns false when it cannot open.
  static bool SetRunLog(const std::string& path, std::uintmax_t maxBytes);

  // Appends text from outside the game (a file, an option, a recording) with its control
  // characters written as \xNN, so it can never break a log line in two or forge another.
  static void AppendPrintable(std::string& out, std::string_view text);
  // A written line is at most this long (the rest is counted, not written), with control
  // characters shown as \xNN; captures keep the text as it was logged.
  static constexpr std::size_t kMaxLineBytes = 8192;

  // Everything logged while a Capture is alive is kept in it (nesting is allowed).
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> texts() const;
    bool Contains(std::string_view text) const;        // a line equal to text
    bool ContainsPart(std::string_view part) const;    // a line containing part
    std::size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

   private:
    friend class Log;
    std::vector<LogLine> lines_;
  };

 private:
  static void Write(LogLevel level, std::string_view text);
  static void WriteParts(LogLevel level, std::initializer_list<std::string_view> parts);
};

}  // namespace engine

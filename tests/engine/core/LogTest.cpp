/*
 * Drives the logger through its static calls and compares what lands in the run file, on stderr
 * and in a Log::Capture. The logger's settings are shared by the whole program, so the RunLog
 * fixture gives each test a temporary folder and puts the settings back afterwards. File text is
 * mostly compared through Unstamped, which insists on a time at the start of each line and strips
 * it. The tests of joining and escaping need no file and stand outside the fixture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/BuildId.h"
#include "engine/core/Log.h"

using engine::Log;

namespace {
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The file's text with each line's time taken off, once each line is seen to start with one.
std::string Unstamped(const std::string& path) {
  // Matches 25 characters: 24 of time, ending in Z, and the space after them.
  static const std::regex kStamp(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z )");
  std::istringstream in(Read(path));
  std::string line, out;
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, kStamp)) {
      // A non-fatal failure, because an ASSERT cannot be used in a function that returns a value;
      // the line is kept whole so the caller's comparison shows it too.
      ADD_FAILURE() << "no time at the start of '" << line << "'";
      out += line + "\n";
      continue;
    }
    out += line.substr(m.length()) + "\n";
  }
  return out;
}

class RunLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/kickabout-log-XXXXXX";
    dir = mkdtemp(tmpl);
    path = dir + "/run.log";
  }
  void TearDown() override {
    // TearDown runs even after a failed ASSERT has left the test early, so tests may change these
    // settings without restoring them.
    Log::SetRunLog("", 0);
    Log::SetEchoErrorsOnly(false);
    Log::SetEcho(true);
    std::filesystem::remove_all(dir);
  }
  std::string dir, path;
};
}  // namespace

TEST_F(RunLog, KeepsThePreviousRunBesideTheNewOne) {
  Log::SetEcho(false);
  ASSERT_TRUE(Log::SetRunLog(path, 1 << 20));
  Log::Info("first run");
  ASSERT_TRUE(Log::SetRunLog(path, 1 << 20));
  Log::Error("second run");
  EXPECT_EQ(Unstamped(path), "error: second run\n");
  EXPECT_EQ(Unstamped(path + ".1"), "first run\n");
}

TEST_F(RunLog, StaysWithinTwiceItsBoundOnALongRun) {
  Log::SetEcho(false);
  const std::uintmax_t bound = 1000;
  ASSERT_TRUE(Log::SetRunLog(path, bound));
  // Each line takes up to 48 bytes with its stamp, nearly 24000 in all, so the bound of 1000 is
  // passed many times over.
  for (int i = 0; i < 500; ++i) Log::Info("line " + std::to_string(i) + " of a long run");
  // file_size throws if path.1 does not exist, so this also needs the file to have rolled over.
  std::uintmax_t kept = std::filesystem::file_size(path) + std::filesystem::file_size(path + ".1");
  EXPECT_LE(kept, 2 * bound);
  EXPECT_NE(Unstamped(path).find("line 499 of a long run\n"), std::string::npos);  // the newest lines survive
}

TEST_F(RunLog, AQuietConsoleShowsOnlyErrorsWhileTheFileGetsEverything) {
  ASSERT_TRUE(Log::SetRunLog(path, 1 << 20));
  Log::SetEchoErrorsOnly(true);
  ::testing::internal::CaptureStderr();
  Log::Info("chatter");
  Log::Error("something broke");
  std::string console = ::testing::internal::GetCapturedStderr();
  // The console line has the same prefix as the file's but no time, so it is compared directly.
  EXPECT_EQ(console, "error: something broke\n");
  EXPECT_EQ(Unstamped(path), "chatter\nerror: something broke\n");
}

TEST_F(RunLog, FileLinesCarryTheTimeAndTheBuildIsNamed) {
  Log::SetEcho(false);
  Log::Capture capture;
  ASSERT_TRUE(Log::SetRunLog(path, 1 << 20));
  const std::string before = Log::Timestamp();
  Log::Info("kick-off");
  const std::string after = Log::Timestamp();
  const std::string line = Read(path);
  // Guards the substr calls below, which throw when the start lies past the end.
  ASSERT_GE(line.size(), 25u);
  const std::string stamp = line.substr(0, 24);
  EXPECT_LE(before, stamp);  // the form sorts as the time does
  EXPECT_LE(stamp, after);
  EXPECT_EQ(line.substr(24), " kick-off\n");
  EXPECT_EQ(capture.texts(), std::vector<std::string>{"kick-off"});  // tests read the text alone
  // The linker's build id of this very program, as hex.
  EXPECT_TRUE(std::regex_match(engine::BuildId::Hex(), std::regex("[0-9a-f]{16,}"))) << engine::BuildId::Hex();
}

TEST_F(RunLog, AFolderThatCannotHoldItIsRefused) {
  EXPECT_FALSE(Log::SetRunLog(dir + "/missing/run.log", 1 << 20));
  Log::SetEcho(false);
  Log::Info("still logs");  // and nothing breaks
}

// A line of parts reads as the parts joined, each line on its own (the joining buffer is reused).
TEST(LogParts, JoinsThePartsOfEachLine) {
  Log::SetEcho(false);
  Log::Capture cap;
  const std::string longPart(300, 'x');
  Log::Info("First element is in the UI layer: ", std::string("UI"));
  Log::Info("a", longPart, std::string_view("b"), "c");
  // Shorter than the line before it, so anything left over in the joining buffer would show after
  // "short one".
  Log::Error("short ", "one");
  // Switching the log off drops Info but not Error, so one of the next two lines is captured,
  // making four.
  Log::SetEnabled(false);
  Log::Info("dropped ", "line");
  Log::Error("kept ", "error");
  // Restored before the ASSERT below, which returns on failure; no fixture does it here.
  Log::SetEnabled(true);
  Log::SetEcho(true);
  ASSERT_EQ(cap.lines().size(), 4u);
  EXPECT_EQ(cap.lines()[0].text, "First element is in the UI layer: UI");
  EXPECT_EQ(cap.lines()[1].text, "a" + longPart + "bc");
  EXPECT_EQ(cap.lines()[2].text, "short one");
  EXPECT_EQ(cap.lines()[2].level, engine::LogLevel::Error);
  EXPECT_EQ(cap.lines()[3].text, "kept error");
}

TEST(LogPrintable, ControlCharactersAreWrittenAsHexAndTheRestKept) {
  // The NUL case passes its length, 3 + 1 + 4 = 8, because a string made from the bare literal
  // would end at the NUL.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain text", "plain text"},
      {"two\nlines", "two\\x0alines"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"tab\tand del\x7f", "tab\\x09and del\\x7f"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"caf\xc3\xa9 stays UTF-8", "caf\xc3\xa9 stays UTF-8"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Starts non-empty to show that the text is appended and does not replace what is there.
    std::string out = "> ";
    Log::AppendPrintable(out, c.in);
    EXPECT_EQ(out, "> " + c.out) << c.in;
  }
}

// Outside text reaches the log as one printable line of bounded length, on the console and in
// the file alike.
TEST_F(RunLog, OutsideTextIsWrittenAsOneBoundedPrintableLine) {
  // The bound is far above the line's size, so the line stays in path and is not moved to path.1
  // before it is read.
  ASSERT_TRUE(Log::SetRunLog(path, 64 << 20));
  const std::string huge = "name \x1b[31mred\x1b[0m\n" + std::string(3 * Log::kMaxLineBytes, 'x');
  ::testing::internal::CaptureStderr();
  Log::Error(huge);
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string file = Read(path);
  for (const std::string& out : {err, file}) {
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one line";
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "no raw escape";
    EXPECT_NE(out.find("name \\x1b[31mred"), std::string::npos);
    // The 200 spare bytes leave room for the time, the prefix and the note about the cut.
    EXPECT_LT(out.size(), Log::kMaxLineBytes + 200);
    EXPECT_NE(out.find("more bytes)"), std::string::npos) << "the cut is said";
  }
}

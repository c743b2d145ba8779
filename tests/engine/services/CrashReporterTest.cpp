// A real fatal signal in a child process writes the report; the next start takes it once.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "engine/services/CrashReporter.h"
#include "tests/engine/services/ServicesTestUtil.h"

namespace {

using engine::CrashReporter;

// The child crashes on purpose: no core file for it.
void NoCoreFile() {
  rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

class CrashReports : public ::testing::Test {
 protected:
  ~CrashReports() override { CrashReporter::SetCollectionEnabled(false); }
  std::string ReportPath() const { return dir.path() + "/" + CrashReporter::kFileName; }
  servicestest::TempDir dir;
};

TEST_F(CrashReports, AFatalSignalLeavesAReportThatTheNextStartTakesOnce) {
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE}) {
    SCOPED_TRACE(sig);
    CrashReporter::Configure(dir.path(), "1.2.3", "0123abcd");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      NoCoreFile();
      CrashReporter::SetCollectionEnabled(true);
      raise(sig);
      _exit(0);  // not reached: the signal ends the child
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the crash still ends the process";
    EXPECT_EQ(WTERMSIG(status), sig);
    ASSERT_TRUE(std::filesystem::exists(ReportPath()));
    auto report = CrashReporter::TakePendingReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->signal, sig == SIGSEGV ? "SIGSEGV" : sig == SIGABRT ? "SIGABRT" : "SIGFPE");
    EXPECT_EQ(report->version, "1.2.3");
    EXPECT_EQ(report->build, "0123abcd");
    EXPECT_FALSE(report->backtrace.empty());
    // Function names, not only addresses: this very test is among the frames.
    EXPECT_NE(report->backtrace.find("AFatalSignalLeavesAReportThatTheNextStartTakesOnce"), std::string::npos) << report->backtrace;
    EXPECT_FALSE(std::filesystem::exists(ReportPath()));
    EXPECT_FALSE(CrashReporter::TakePendingReport());
  }
}

TEST_F(CrashReports, WithCollectionOffNothingIsWrittenAndAnUnreadableReportIsDropped) {
  CrashReporter::Configure(dir.path(), "1.2.3");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    NoCoreFile();
    raise(SIGILL);  // one the sanitizers leave alone, so nothing but the default action runs
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_FALSE(std::filesystem::exists(ReportPath()));
  servicestest::WriteFile(ReportPath(), "not a report");
  EXPECT_FALSE(CrashReporter::TakePendingReport());
  EXPECT_FALSE(std::filesystem::exists(ReportPath()));
}

}  // namespace

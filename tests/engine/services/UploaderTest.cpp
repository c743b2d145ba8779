// The uploader against a local HTTP server: events are marked sent only on a 2xx answer,
// failures are retried, nothing is lost, and a restart in the middle of an upload sends again
// only what had not been confirmed.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "tests/engine/services/LocalHttpServer.h"
#include "tests/engine/services/ServicesTestUtil.h"

using engine::Analytics;
using engine::Log;
using namespace servicestest;

namespace {

// Both ends are included: Range(6, 12) holds seven numbers. It is empty when first is greater than
// last.
std::vector<std::int64_t> Range(std::int64_t first, std::int64_t last) {
  std::vector<std::int64_t> v;
  for (std::int64_t i = first; i <= last; ++i) v.push_back(i);
  return v;
}

// Every seq in the posted batches, in the order they arrived.
std::vector<std::int64_t> SeqsIn(const std::vector<std::string>& bodies) {
  std::vector<std::int64_t> out;
  for (auto& b : bodies) {
    // With exceptions off, a body that does not parse gives a discarded value, which is not an
    // array. It then counts as a test failure and is skipped instead of ending the test with an
    // exception.
    auto j = nlohmann::json::parse(b, nullptr, false);
    EXPECT_TRUE(j.is_array()) << b;
    if (!j.is_array()) continue;
    // An event without a seq becomes -1, which no expected range contains, so it cannot go
    // unnoticed.
    for (auto& e : j) out.push_back(e.value("seq", std::int64_t{-1}));
  }
  return out;
}

// For checks on which events arrived and how often, leaving the order of arrival out. Duplicates
// stay in, so an event sent twice still fails the comparison.
std::vector<std::int64_t> Sorted(std::vector<std::int64_t> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Analytics is static and outlives each test, so SetUp and TearDown both close it and put its
// limits, endpoint and settings back. Tests change their own copy of settings and must pass it to
// SetUploadSettings again for it to take effect.
class UploaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Analytics::Close();
    Analytics::Clear();
    Analytics::SetLimits({});
    Analytics::SetEndpoint("");
    // Small enough that the usual 12 events need several requests: 5, 5 and 2 when all of them are
    // already waiting.
    settings.batchSize = 5;
    settings.flushIntervalSeconds = 0;
    settings.requestTimeoutSeconds = 2;
    settings.connectTimeoutSeconds = 1;
    // Retries wait between 10 and 50 milliseconds, so several fit easily into the 10 seconds
    // WaitFor allows.
    settings.backoffInitialSeconds = 0.01;
    settings.backoffMaxSeconds = 0.05;
    Analytics::SetUploadSettings(settings);
  }
  void TearDown() override {
    // Closing comes first, so the outbox is no longer in use when the fixture's dir is destroyed
    // after TearDown.
    Analytics::Close();
    Analytics::SetEndpoint("");
    Analytics::SetUploadSettings({});
    Analytics::SetLimits({});
    Analytics::Clear();
    Log::SetEcho(true);
  }
  void LogEvents(int n) {
    // In a fresh outbox the event with "win" equal to i gets seq i + 1, because i starts at 0 and
    // seqs at 1.
    for (int i = 0; i < n; ++i) ASSERT_GT(Analytics::LogEvent("Levels", {{"win", std::to_string(i)}}), 0);
  }
  std::size_t Unsent() const { return Seqs(dir.path(), /*unsentOnly=*/true).size(); }
  bool AllSent(std::size_t expected) const {
    auto rows = Analytics::ReadOutbox(dir.path());
    // Both halves are needed: the count alone would accept unsent rows, and all_of alone is true
    // for an empty outbox.
    return rows.size() == expected && std::all_of(rows.begin(), rows.end(), [](auto& r) { return r.sent; });
  }
  // An empty part is found in any text, so ErrorsContaining("") counts all error lines.
  std::size_t ErrorsContaining(const std::string& part) const {
    std::size_t n = 0;
    for (auto& l : log.lines())
      if (l.level == engine::LogLevel::Error && l.text.find(part) != std::string::npos) ++n;
    return n;
  }

  engine::UploadSettings settings;
  TempDir dir;
  Log::Capture log;
};

TEST_F(UploaderTest, UploadsEveryEventOnceInBatchesAndMarksItSent) {
  LocalHttpServer server([](int) { return Reply::Ok; });
  ASSERT_TRUE(server.ok());
  ASSERT_TRUE(Analytics::Open(dir.path()));
  LogEvents(12);  // waiting before the endpoint is known
  ASSERT_TRUE(Analytics::SetEndpoint(server.url()));
  ASSERT_TRUE(WaitFor([&] { return AllSent(12); }));

  auto bodies = server.okBodies();
  std::vector<std::int64_t> received = SeqsIn(bodies);
  // Compared without sorting, so this also checks that the batches were posted in order.
  EXPECT_EQ(received, Range(1, 12)) << "each once, oldest first";
  for (auto& b : bodies) EXPECT_LE(nlohmann::json::parse(b).size(), 5u);
  auto first = nlohmann::json::parse(bodies.at(0))[0];
  EXPECT_EQ(first["name"], "Levels");
  EXPECT_EQ(first["parameters"], nlohmann::json({{"win", "0"}}));
  EXPECT_EQ(first["install_id"], Analytics::InstallId());
  EXPECT_TRUE(first["time"].is_string());
  EXPECT_TRUE(first["time_ms"].is_number_integer());

  // Events logged while uploading follow.
  LogEvents(3);
  ASSERT_TRUE(WaitFor([&] { return AllSent(15); }));
  EXPECT_EQ(Sorted(SeqsIn(server.okBodies())), Range(1, 15));
  auto stats = Analytics::GetUploadStats();
  EXPECT_EQ(stats.eventsSent, 15);
  EXPECT_EQ(stats.failedAttempts, 0);
  EXPECT_EQ(stats.lastStatus, 200);
  EXPECT_EQ(ErrorsContaining(""), 0u);
}

// Whatever goes wrong, nothing is marked sent until a 2xx answer, and then everything is.
class UploaderFailure : public UploaderTest, public ::testing::WithParamInterface<Reply> {};

TEST_P(UploaderFailure, LeavesEventsUnsentAndRetriesUntilAnOkAnswer) {
  // The handler reads mode at each request, so the same server at the same address can recover
  // later. It is atomic because the switch may come while a request is being answered.
  std::atomic<Reply> mode{GetParam()};
  LocalHttpServer server([&](int) { return mode.load(); });
  ASSERT_TRUE(server.ok());
  settings.requestTimeoutSeconds = 0.3;  // how long a hanging server is waited for
  Analytics::SetUploadSettings(settings);
  ASSERT_TRUE(Analytics::Open(dir.path()));
  ASSERT_TRUE(Analytics::SetEndpoint(server.url()));
  LogEvents(7);
  // A third request means that two attempts have already failed, which is what the check on
  // failedAttempts below relies on.
  ASSERT_TRUE(WaitFor([&] { return server.requests() >= 3; })) << "the uploader did not retry";
  EXPECT_EQ(Unsent(), 7u);
  EXPECT_GE(Analytics::GetUploadStats().failedAttempts, 2);
  // The game's thread is never held up by a failing upload.
  EXPECT_GT(Analytics::LogEvent("during", {}), 0);

  mode = Reply::Ok;
  // The seven events from before plus "during".
  ASSERT_TRUE(WaitFor([&] { return AllSent(8); }));
  // Failed posts carried some of these events too. Only bodies answered with Ok are counted, and
  // there each event must appear once.
  EXPECT_EQ(Sorted(SeqsIn(server.okBodies())), Range(1, 8));
  EXPECT_EQ(ErrorsContaining("upload to " + server.url() + " failed"), 1u) << "one line per run of failures";
  // Waits instead of checking at once, because uploader lines reach the log only through Poll and
  // this one may come after the rows are marked.
  EXPECT_TRUE(WaitFor([&] { return log.ContainsPart("work again"); }));
}

// The returned text becomes part of the test name, where googletest accepts only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Uploader, UploaderFailure,
                         ::testing::Values(Reply::ServerError, Reply::Garbage, Reply::Hang),
                         [](const auto& i) {
                           switch (i.param) {
                             case Reply::ServerError: return std::string("http_500");
                             case Reply::Garbage: return std::string("not_http");
                             case Reply::Hang: return std::string("no_answer");
                             default: return std::string("ok");
                           }
                         });

TEST_F(UploaderTest, AServerThatIsNotThereLosesNothing) {
  ASSERT_TRUE(Analytics::Open(dir.path()));
  // Port 9 (discard) has no listener on a test machine: the connection is refused.
  ASSERT_TRUE(Analytics::SetEndpoint("http://127.0.0.1:9/events"));
  LogEvents(4);
  // Two failures show that the uploader tried again after the first refusal, so the unsent count
  // below covers a retry as well.
  ASSERT_TRUE(WaitFor([&] { return Analytics::GetUploadStats().failedAttempts >= 2; }));
  EXPECT_EQ(Unsent(), 4u);
}

TEST_F(UploaderTest, ARestartMidUploadSendsAgainOnlyWhatWasNotConfirmed) {
  // Also longer than WaitFor's bound of 10 seconds, so a time-out cannot end the hung request
  // while the test is waiting.
  settings.requestTimeoutSeconds = 30;  // the hung batch ends only because the game quits
  Analytics::SetUploadSettings(settings);
  // i counts requests from 0: the first batch is confirmed and each later one hangs.
  LocalHttpServer first([](int i) { return i == 0 ? Reply::Ok : Reply::Hang; });
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(Analytics::Open(dir.path()));
  LogEvents(12);
  ASSERT_TRUE(Analytics::SetEndpoint(first.url()));
  // The second batch is only posted once the first is marked.
  ASSERT_TRUE(WaitFor([&] { return first.requests() >= 2; }));
  // The first batch held seqs 1 to 5, so exactly 6 to 12 are still unsent.
  EXPECT_EQ(Seqs(dir.path(), true), Range(6, 12));
  Analytics::Close();  // cuts off the hung request
  first.Stop();
  // The hung batch was 6 to 10; 11 and 12 were never posted before the close.
  EXPECT_EQ(SeqsIn(first.allBodies()), Range(1, 10)) << "two batches were posted";

  LocalHttpServer second([](int) { return Reply::Ok; });
  ASSERT_TRUE(second.ok());
  ASSERT_TRUE(Analytics::Open(dir.path()));
  ASSERT_TRUE(Analytics::SetEndpoint(second.url()));
  ASSERT_TRUE(WaitFor([&] { return AllSent(12); }));
  EXPECT_EQ(Sorted(SeqsIn(second.okBodies())), Range(6, 12)) << "confirmed events went again";
  std::vector<std::int64_t> confirmed = SeqsIn(first.okBodies());
  // Joins what each server confirmed. A seq confirmed by both would appear twice and break the
  // comparison with 1 to 12.
  for (auto s : SeqsIn(second.okBodies())) confirmed.push_back(s);
  EXPECT_EQ(Sorted(confirmed), Range(1, 12)) << "every event confirmed exactly once";
  auto rows = Analytics::ReadOutbox(dir.path());
  ASSERT_EQ(rows.size(), 12u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].seq, static_cast<std::int64_t>(i) + 1);
}

TEST_F(UploaderTest, KeepsOnlyTheNewestSentEvents) {
  // Of 11 sent events, only the 3 newest may stay in the outbox: seqs 9, 10 and 11.
  Analytics::SetLimits({/*maxSent=*/3, /*maxUnsent=*/1000});
  LocalHttpServer server([](int) { return Reply::Ok; });
  ASSERT_TRUE(server.ok());
  ASSERT_TRUE(Analytics::Open(dir.path()));
  ASSERT_TRUE(Analytics::SetEndpoint(server.url()));
  LogEvents(11);
  ASSERT_TRUE(WaitFor([&] { return AllSent(3); }));
  EXPECT_EQ(Seqs(dir.path()), Range(9, 11));
  // The server must still have received all 11, so trimming may remove an event only after it was
  // sent.
  EXPECT_EQ(Sorted(SeqsIn(server.okBodies())), Range(1, 11));
}

TEST_F(UploaderTest, RefusesAnEndpointThatIsNotHttp) {
  EXPECT_FALSE(Analytics::SetEndpoint("ftp://example.invalid/events"));
  EXPECT_FALSE(Analytics::SetEndpoint("file:///etc/passwd"));
  // A refused address is not stored: the endpoint stays empty, as SetUp left it.
  EXPECT_EQ(Analytics::Endpoint(), "");
  EXPECT_EQ(ErrorsContaining("not an http"), 2u);
}

}  // namespace

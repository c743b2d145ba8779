// Without the network library (not installed, or a broken one) a run goes on: uploads fail like
// any unreachable server, with one line naming the library, and the events wait in the outbox;
// remote configuration keeps what it had; a file:// configuration never needs the library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/HttpClient.h"
#include "engine/services/RemoteConfig.h"
#include "tests/engine/services/LocalHttpServer.h"
#include "tests/engine/services/ServicesTestUtil.h"
#include "tests/support/ConfigServer.h"

using engine::Analytics;
using engine::HttpClient;
using engine::Log;
using engine::RemoteConfig;
using engine::RemoteFetchStatus;
using engine::RemoteValue;
using engine::RemoteValueType;
using namespace servicestest;

namespace {

constexpr const char* kMissing = "libkickabout-no-such-curl.so.4";

// Points later first requests at a library that is not there, and back at the real one after.
struct MissingLibrary {
  MissingLibrary() { HttpClient::SetLibraryName(kMissing); }
  ~MissingLibrary() { HttpClient::SetLibraryName(HttpClient::kDefaultLibraryName); }
};

std::size_t ErrorsContaining(const Log::Capture& log, const std::string& part) {
  std::size_t n = 0;
  for (auto& l : log.lines())
    if (l.level == engine::LogLevel::Error && l.text.find(part) != std::string::npos) ++n;
  return n;
}

std::map<std::string, std::string> TextsInForce() {
  std::map<std::string, std::string> out;
  for (const RemoteValue& v : RemoteConfig::Values())
    if (v.type == RemoteValueType::String) out[v.key] = v.text;
  return out;
}

std::optional<engine::RemoteFetchResult> FetchAndWait() {
  std::optional<engine::RemoteFetchResult> got;
  if (!RemoteConfig::Fetch([&](const engine::RemoteFetchResult& r) { got = r; })) return std::nullopt;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!got && std::chrono::steady_clock::now() < until) {
    RemoteConfig::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return got;
}

class NetworkLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Analytics::Close();
    Analytics::Clear();
    Analytics::SetLimits({});
    Analytics::SetEndpoint("");
    engine::UploadSettings s;
    s.batchSize = 5;
    s.flushIntervalSeconds = 0;
    s.backoffInitialSeconds = 0.01;
    s.backoffMaxSeconds = 0.05;
    Analytics::SetUploadSettings(s);
    RemoteConfig::Reset();
  }
  void TearDown() override {
    Analytics::Close();
    Analytics::SetEndpoint("");
    Analytics::SetUploadSettings({});
    Analytics::Clear();
    RemoteConfig::Reset();
    Log::SetEcho(true);
  }
  TempDir dir;
  Log::Capture log;
};

TEST_F(NetworkLibraryTest, UploadsFailAndRetryWithTheEventsKeptThenGoOnceTheLibraryIsThere) {
  LocalHttpServer server([](int) { return Reply::Ok; });
  ASSERT_TRUE(server.ok());
  {
    MissingLibrary missing;
    ASSERT_TRUE(Analytics::Open(dir.path()));
    ASSERT_TRUE(Analytics::SetEndpoint(server.url()));
    for (int i = 0; i < 6; ++i) ASSERT_GT(Analytics::LogEvent("Levels", {{"win", std::to_string(i)}}), 0);
    ASSERT_TRUE(WaitFor([] { return Analytics::GetUploadStats().failedAttempts >= 3; })) << "no retries";
    EXPECT_EQ(server.requests(), 0);
    EXPECT_EQ(Seqs(dir.path(), /*unsentOnly=*/true).size(), 6u);
    EXPECT_EQ(Analytics::GetUploadStats().lastStatus, 0);
    EXPECT_EQ(ErrorsContaining(log, kMissing), 1u) << "one line per run of failures, naming the library";
    EXPECT_EQ(ErrorsContaining(log, "upload to " + server.url() + " failed"), 1u);
    // The game's side is untouched.
    EXPECT_GT(Analytics::LogEvent("during", {}), 0);
  }
  // A failed load is not kept against the real library: the same run's retries now get through.
  ASSERT_TRUE(WaitFor([&] { return Seqs(dir.path(), /*unsentOnly=*/true).empty(); }));
  EXPECT_EQ(Analytics::GetUploadStats().eventsSent, 7);
  EXPECT_EQ(Analytics::GetUploadStats().lastStatus, 200);
}

TEST_F(NetworkLibraryTest, RemoteConfigKeepsItsValuesAndCache) {
  testing_support::ConfigServer server;
  server.Set({200, R"({"Welcome_Text": "from the server"})"});
  RemoteConfig::Configure(server.url(), dir.path(), {});
  RemoteConfig::SetKnownKeys({{"Welcome_Text", RemoteValueType::String, 0, false, "hello"}});
  ASSERT_TRUE(RemoteConfig::ApplyBody("earlier", R"({"Welcome_Text": "before"})"));
  const std::string cacheBefore = ReadFile(RemoteConfig::CachePath());
  Log::Capture fetchLog;

  MissingLibrary missing;
  auto result = FetchAndWait();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, RemoteFetchStatus::Failure);
  EXPECT_NE(result->error.find(kMissing), std::string::npos) << result->error;
  EXPECT_EQ(ErrorsContaining(fetchLog, ""), 1u);
  EXPECT_EQ(TextsInForce(), (std::map<std::string, std::string>{{"Welcome_Text", "before"}}));
  EXPECT_EQ(ReadFile(RemoteConfig::CachePath()), cacheBefore);
}

TEST_F(NetworkLibraryTest, AFileConfigurationIsReadWithoutTheLibrary) {
  WriteFile(dir.path() + "/config.json", R"({"Welcome_Text": "from a file"})");
  MissingLibrary missing;
  RemoteConfig::Configure("file://" + dir.path() + "/config.json", dir.path(), {});
  RemoteConfig::SetKnownKeys({{"Welcome_Text", RemoteValueType::String, 0, false, "hello"}});
  auto result = FetchAndWait();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, RemoteFetchStatus::Success) << result->error;
  EXPECT_EQ(TextsInForce(), (std::map<std::string, std::string>{{"Welcome_Text", "from a file"}}));
}

TEST(HttpClientWithoutLibrary, RequestsFailWithTheReasonAndCancelStillStopsTheClient) {
  MissingLibrary missing;
  HttpClient http;
  http.Cancel();  // before any request: nothing opened yet to wake
  EXPECT_TRUE(http.Get("http://127.0.0.1:9/", 1, 1, 100).cancelled);

  HttpClient other;
  engine::HttpResponse r = other.PostJson("http://127.0.0.1:9/", "[]", 1, 1);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find(kMissing), std::string::npos) << r.error;
  other.Cancel();
  EXPECT_TRUE(other.Get("http://127.0.0.1:9/", 1, 1, 100).cancelled);
}

bool CurlMapped() {
  void* h = dlopen(HttpClient::kDefaultLibraryName, RTLD_NOW | RTLD_NOLOAD);
  if (h) dlclose(h);  // drops only the reference NOLOAD took
  return h != nullptr;
}

// Run on its own (as ctest runs each test), the process starts without libcurl, and neither
// clients, outbox uploads without an endpoint nor refused URLs bring it in.
TEST(HttpClientWithoutLibrary, NothingButAnHttpRequestOpensTheLibrary) {
  if (CurlMapped() && ::testing::UnitTest::GetInstance()->test_to_run_count() > 1)
    GTEST_SKIP() << "an earlier test in this process opened the library";
  ASSERT_FALSE(CurlMapped()) << "the program is linked against libcurl";
  Log::SetEcho(false);
  TempDir dir;
  ASSERT_TRUE(Analytics::Open(dir.path()));
  EXPECT_GT(Analytics::LogEvent("Levels", {}), 0);
  HttpClient http;
  EXPECT_EQ(http.Get("file:///etc/hostname", 1, 1, 100).error, "unsupported URL");
  EXPECT_FALSE(Analytics::SetEndpoint("ftp://127.0.0.1/events"));
  Analytics::Close();
  Analytics::Clear();
  Log::SetEcho(true);
  EXPECT_FALSE(CurlMapped());
}

}  // namespace

// What a log line may show of a URL given on the command line: never a password or a token.
TEST(UrlInLogs, SecretsAreRedactedAndTheRestKept) {
  struct Case {
    const char* url;
    const char* shown;
  } cases[] = {
      {"https://example.com/collect", "https://example.com/collect"},
      {"https://user:secret@example.com:8443/c", "https://***@example.com:8443/c"},
      {"http://token@host/x?key=abc&bare", "http://***@host/x?key=***&***"},  // a bare value may be a token too
      {"https://h/p?api_key=s3cr3t&v=2#frag", "https://h/p?api_key=***&v=***#***"},
      {"https://h/p?", "https://h/p?"},
      {"https://h/a@b", "https://h/a@b"},  // an @ in the path is no user name
      {"file:///home/me/config.json", "file:///home/me/config.json"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::HttpClient::Redacted(c.url), c.shown) << c.url;
}

// The remote configuration against a real HTTP server on the loopback address: every way an
// answer can go wrong leaves the values in force and the cache as they were, with one error line.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <thread>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "engine/services/RemoteConfig.h"
#include "tests/engine/services/ServicesTestUtil.h"
#include "tests/support/ConfigServer.h"

namespace {

using engine::RemoteConfig;
using engine::RemoteFetchStatus;
using engine::RemoteValue;
using engine::RemoteValueType;

// One entry for each value type. After key and type come the number, the boolean and the text, of
// which only the field that fits the type counts. These defaults don't appear in
// RemoteConfig::Values(), so a key missing from an expected table is one still at its default.
std::vector<RemoteValue> KnownKeys() {
  return {{"Device_Settings", RemoteValueType::Json, 0, false, "{}"},
          {"Interstitial_Every", RemoteValueType::Number, 3, false, ""},
          {"Welcome_Text", RemoteValueType::String, 0, false, "hello"},
          {"Ads_On", RemoteValueType::Boolean, 0, true, ""}};
}

// The values in force as plain texts, to compare against a table.
std::map<std::string, std::string> InForce() {
  std::map<std::string, std::string> out;
  for (const RemoteValue& v : RemoteConfig::Values()) {
    switch (v.type) {
      // Going through an integer prints 5 as "5", where std::to_string on a double would give
      // "5.000000". Fractions would be cut off, so the tables use whole numbers.
      case RemoteValueType::Number: out[v.key] = std::to_string(static_cast<long long>(v.number)); break;
      case RemoteValueType::Boolean: out[v.key] = v.boolean ? "true" : "false"; break;
      // String and Json values both live in the text field.
      default: out[v.key] = v.text; break;
    }
  }
  return out;
}

// Fetches and polls until the continuation ran (or a bound ran out).
std::optional<engine::RemoteFetchResult> FetchAndWait(double bound = 20) {
  std::optional<engine::RemoteFetchResult> got;
  // An empty result means either that the fetch was refused, as when another is under way, or that
  // the bound ran out. Callers assert on it before reading the status.
  if (!RemoteConfig::Fetch([&](const engine::RemoteFetchResult& r) { got = r; })) return std::nullopt;
  // Measured on the steady clock, so the throttle tests can pin the game's wall clock without
  // affecting this wait.
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(bound);
  while (!got && std::chrono::steady_clock::now() < until) {
    RemoteConfig::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return got;
}

std::size_t ErrorLines(const engine::Log::Capture& log) {
  std::size_t n = 0;
  // The comparison adds 1 for an error line and 0 for any other.
  for (const auto& l : log.lines()) n += l.level == engine::LogLevel::Error;
  return n;
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  // The service is static, so it is reset on both sides of a test. Doing it in the constructor
  // also puts it ahead of the set-up in classes derived from this one.
  RemoteConfigTest() {
    engine::Log::SetEcho(false);
    RemoteConfig::Reset();
  }
  // Runs before the members are destroyed, so the service is reset while its data folder still
  // exists.
  ~RemoteConfigTest() override { RemoteConfig::Reset(); }

  // A cache from an earlier good fetch, so every failure has something to keep.
  void StartWithCache(const std::string& url, const engine::RemoteConfigSettings& settings = {},
                      const std::string& dataDir = {}) {
    // The order matters: Configure sets the folder that the cache path depends on, and
    // SetKnownKeys reads the cache found there. ApplyBody comes last, as it needs the known keys
    // to check the body against.
    RemoteConfig::Configure(url, dataDir.empty() ? dir.path() : dataDir, settings);
    RemoteConfig::SetKnownKeys(KnownKeys());
    ASSERT_TRUE(RemoteConfig::ApplyBody("earlier", R"({"Interstitial_Every": 4, "Welcome_Text": "before"})"));
    // The exact bytes of the cache, so a failed fetch that merely rewrote the file differently
    // would show up as well.
    cacheBefore = servicestest::ReadFile(RemoteConfig::CachePath());
  }

  servicestest::TempDir dir;
  std::string cacheBefore;
};

// What StartWithCache leaves in force. It must match the body applied there; the other two known
// keys are absent because that body doesn't name them.
const std::map<std::string, std::string> kBefore = {{"Interstitial_Every", "4"}, {"Welcome_Text", "before"}};

TEST_F(RemoteConfigTest, AnswersThatFailKeepTheValuesAndTheCache) {
  testing_support::ConfigServer server;
  struct Case {
    const char* name;
    testing_support::ConfigServer::Answer answer;
    const char* errorPart;
  };
  // About 300 KiB against the 64 KiB limit set below. It is sent once with a declared length and
  // once in chunks, where the size is known only as the data arrives.
  const std::string huge = "{\"Welcome_Text\": \"" + std::string(300 * 1024, 'x') + "\"}";
  const Case cases[] = {
      {"404", {404, R"({"Welcome_Text": "404 page"})"}, "HTTP 404"},
      {"500", {500, "oops"}, "HTTP 500"},
      {"slow past the time-out", {200, R"({"Welcome_Text": "late"})", 1.5}, "timed out"},
      {"not JSON", {200, "<html>not json</html>"}, "parse error"},
      {"JSON but not an object", {200, "[1, 2, 3]"}, "expected a JSON object"},
      {"huge body with a length", {200, huge}, "longer than"},
      {"huge body in chunks", {200, huge, 0, true}, "longer than"},
  };
  engine::RemoteConfigSettings settings;
  // Well below the 1.5 seconds the slow answer takes, and far below the 20 seconds FetchAndWait
  // allows, so it is the service's own time-out that ends the fetch.
  settings.timeoutSeconds = 0.5;
  settings.maxBytes = 64 * 1024;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so no case starts from a cache that another one wrote.
    servicestest::TempDir caseDir;
    StartWithCache(server.url(), settings, caseDir.path());
    server.Set(c.answer);
    // Started after the set-up, so that only lines from the fetch itself are counted.
    engine::Log::Capture log;
    auto result = FetchAndWait();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, RemoteFetchStatus::Failure);
    EXPECT_EQ(ErrorLines(log), 1u);
    EXPECT_TRUE(log.ContainsPart(c.errorPart)) << (log.texts().empty() ? "" : log.texts().back());
    EXPECT_EQ(InForce(), kBefore);
    EXPECT_EQ(servicestest::ReadFile(RemoteConfig::CachePath()), cacheBefore);
  }
}

TEST_F(RemoteConfigTest, AClosedPortFailsWithOneLine) {
  // A port the system hands out and that is closed again at once: nothing listens there.
  int port = 0;
  {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind picks a free one; getsockname then tells which. The socket
    // never listens.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    close(fd);
  }
  StartWithCache("http://127.0.0.1:" + std::to_string(port) + "/config");
  engine::Log::Capture log;
  auto result = FetchAndWait();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, RemoteFetchStatus::Failure);
  EXPECT_EQ(ErrorLines(log), 1u);
  EXPECT_EQ(InForce(), kBefore);
  EXPECT_EQ(servicestest::ReadFile(RemoteConfig::CachePath()), cacheBefore);
}

TEST_F(RemoteConfigTest, GoodAnswersApplyKeyByKeyAndSkipOnlyWhatIsWrong) {
  testing_support::ConfigServer server;
  struct Case {
    const char* name;
    std::string body;
    // Everything in force after the fetch, not just the changes. An answer is merged over the
    // earlier values, so keys it leaves out or gets wrong keep theirs.
    std::map<std::string, std::string> expected;
    // One line for each entry that is skipped; the fetch as a whole still counts as a success.
    std::size_t errors;
  };
  // In the wrong-type case, "seven" is refused for a number, so Interstitial_Every stays at 4 with
  // one error line while Welcome_Text is still applied. In the prefix case, "Device" must not be
  // taken for "Device_Settings".
  const Case cases[] = {
      {"every key",
       R"({"Device_Settings": {"platform": "Android"}, "Interstitial_Every": 5, "Welcome_Text": "hi", "Ads_On": false})",
       {{"Device_Settings", R"({"platform":"Android"})"},
        {"Interstitial_Every", "5"},
        {"Welcome_Text", "hi"},
        {"Ads_On", "false"}},
       0},
      {"JSON given as its text", R"({"Device_Settings": "{\"platform\":\"Ios\"}"})",
       {{"Device_Settings", R"({"platform":"Ios"})"}, {"Interstitial_Every", "4"}, {"Welcome_Text", "before"}},
       0},
      {"a value of the wrong type", R"({"Interstitial_Every": "seven", "Welcome_Text": "still applied"})",
       {{"Interstitial_Every", "4"}, {"Welcome_Text", "still applied"}},
       1},
      {"JSON text that is no JSON", R"({"Device_Settings": "{not json", "Welcome_Text": "applied"})",
       {{"Interstitial_Every", "4"}, {"Welcome_Text", "applied"}},
       1},
      {"a key that only prefixes an entry's name", R"({"Device": "overwrite?", "Ads_On": true})",
       {{"Interstitial_Every", "4"}, {"Welcome_Text", "before"}, {"Ads_On", "true"}},
       1},
      {"an empty object", "{}", kBefore, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    servicestest::TempDir caseDir;
    StartWithCache(server.url(), {}, caseDir.path());
    server.Set({200, c.body});
    engine::Log::Capture log;
    auto result = FetchAndWait();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, RemoteFetchStatus::Success);
    EXPECT_EQ(ErrorLines(log), c.errors);
    EXPECT_EQ(InForce(), c.expected);
    // The cache holds exactly what is in force: a new start reads the same values back.
    RemoteConfig::SetKnownKeys(KnownKeys());
    EXPECT_EQ(InForce(), c.expected);
  }
}

TEST_F(RemoteConfigTest, AFileUrlReadsALocalFile) {
  servicestest::WriteFile(dir.path() + "/config.json", R"({"Welcome_Text": "from a file"})");
  RemoteConfig::Configure("file://" + dir.path() + "/config.json", dir.path(), {});
  RemoteConfig::SetKnownKeys(KnownKeys());
  auto result = FetchAndWait();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, RemoteFetchStatus::Success);
  // No cache was prepared here, so the one key in the file is all that is in force.
  EXPECT_EQ(InForce(), (std::map<std::string, std::string>{{"Welcome_Text", "from a file"}}));

  // Configured anew without a Reset, so the value from the first file is still in force and the
  // failed read has something to keep.
  RemoteConfig::Configure("file://" + dir.path() + "/missing.json", dir.path(), {});
  engine::Log::Capture log;
  result = FetchAndWait();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, RemoteFetchStatus::Failure);
  EXPECT_EQ(ErrorLines(log), 1u);
  EXPECT_EQ(InForce(), (std::map<std::string, std::string>{{"Welcome_Text", "from a file"}}));
}

TEST_F(RemoteConfigTest, ACorruptCacheIsOneLineAndTheDefaultsHold) {
  // No address is needed, as nothing is fetched, but the folder must be set before CachePath can
  // be used.
  RemoteConfig::Configure("", dir.path(), {});
  // Cut off after the colon, like a file that was only partly written.
  servicestest::WriteFile(RemoteConfig::CachePath(), "{\"Welcome_Text\": ");
  engine::Log::Capture log;
  RemoteConfig::SetKnownKeys(KnownKeys());
  EXPECT_EQ(ErrorLines(log), 1u);
  // Values lists nothing when only defaults apply, so empty means that no part of the broken cache
  // was taken over.
  EXPECT_TRUE(RemoteConfig::Values().empty());
}

TEST_F(RemoteConfigTest, ShutdownCutsOffASlowFetchAndEndsItAsCancelled) {
  testing_support::ConfigServer server;
  // The answer takes 3 seconds and Shutdown is given less than 2, so simply waiting for the server
  // would fail the test.
  server.Set({200, R"({"Welcome_Text": "too late"})", 3.0});
  RemoteConfig::Configure(server.url(), dir.path(), {});
  RemoteConfig::SetKnownKeys(KnownKeys());
  std::optional<engine::RemoteFetchResult> got;
  ASSERT_TRUE(RemoteConfig::Fetch([&](const engine::RemoteFetchResult& r) { got = r; }));
  EXPECT_FALSE(RemoteConfig::Fetch([](const engine::RemoteFetchResult&) {})) << "one fetch at a time";
  auto started = std::chrono::steady_clock::now();
  RemoteConfig::Shutdown();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 2.0);
  ASSERT_TRUE(got) << "the continuation runs at shutdown";
  EXPECT_EQ(got->end, engine::RemoteFetchEnd::Canceled);
  // The continuation is told about the cancellation, but the service's own record stays as it was
  // while the fetch was running.
  EXPECT_EQ(RemoteConfig::LastFetch().status, RemoteFetchStatus::Pending) << "the service never heard the end";
  EXPECT_TRUE(RemoteConfig::Values().empty());
  // Emptied so that a second call of the continuation from Poll would be noticed.
  got.reset();
  RemoteConfig::Poll();
  EXPECT_FALSE(got) << "it runs once";
}

// The throttle between fetches: kept in the store, measured on the game's wall clock.
class RemoteConfigThrottle : public RemoteConfigTest {
 protected:
  RemoteConfigThrottle() {
    // Members are initialised before this body runs, so the store declared further down is already
    // open. Only a plain pointer is handed over; the fixture stays the owner.
    engine::Store::SetCurrent(store.get());
    settings.minimumFetchIntervalSeconds = 600;
  }
  ~RemoteConfigThrottle() override {
    // The pinned clock and the current store are global. Both are undone here, before the store
    // member is destroyed and before another test could see them.
    engine::DateTime::SetNowForTesting(std::nullopt);
    engine::Store::SetCurrent(nullptr);
  }
  void At(const char* iso) { engine::DateTime::SetNowForTesting(engine::DateTime::ParseIso8601(iso)); }

  // Opened inside the base class's folder, which exists by now because base members are built
  // first.
  std::unique_ptr<engine::Store> store = engine::Store::Open(dir.path() + "/store");
  engine::RemoteConfigSettings settings;
  testing_support::ConfigServer server;
};

TEST_F(RemoteConfigThrottle, AFetchTooSoonAfterTheLastNeverReachesTheServer) {
  server.Set({200, R"({"Welcome_Text": "fresh"})"});
  StartWithCache(server.url(), settings);
  At("2026-12-25T08:00:00Z");
  auto first = FetchAndWait();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, RemoteFetchStatus::Success);
  EXPECT_EQ(server.requests(), 1);
  // The time is stored as UTC text with seven decimals, and it is the pinned time of the fetch,
  // not the real one.
  EXPECT_EQ(store->GetString(RemoteConfig::kLastFetchKey, ""), "2026-12-25T08:00:00.0000000Z");

  struct Case {
    const char* name;
    const char* at;
    bool throttled;
  };
  // The cases run in order and build on each other. A throttled fetch leaves the stored time
  // alone, so both early ones are measured from 08:00:00, at 1 and 599 of the 600 seconds. The
  // set-back clock gets through and stores 08:00:00 of the day before; the last case comes exactly
  // 600 seconds after that, which is no longer too soon.
  const Case cases[] = {
      {"one second later", "2026-12-25T08:00:01Z", true},
      {"a second before the interval ends", "2026-12-25T08:09:59Z", true},
      {"the clock set back a day", "2026-12-24T08:00:00Z", false},
      {"ten minutes after the last that reached the server", "2026-12-24T08:10:00Z", false},
  };
  // Starts at 1 for the fetch above and rises only when a case is expected to reach the server.
  int requests = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    At(c.at);
    // The answer carries the case's name, so the value in force shows which answer was applied, if
    // any.
    server.Set({200, std::string(R"({"Welcome_Text": ")") + c.name + "\"}"});
    auto r = FetchAndWait();
    ASSERT_TRUE(r);
    if (c.throttled) {
      EXPECT_EQ(r->status, RemoteFetchStatus::Failure);
      EXPECT_EQ(r->reason, engine::RemoteFetchFailure::Throttled);
      EXPECT_EQ(r->end, engine::RemoteFetchEnd::Faulted);
      // The last fetch at 08:00:00 plus 600 seconds, in milliseconds. It is the same for both
      // throttled cases, since being refused doesn't extend the wait.
      EXPECT_EQ(r->throttledEndTimeMs, engine::DateTime::ParseIso8601("2026-12-25T08:10:00Z")->micros / 1000);
      EXPECT_EQ(RemoteConfig::LastFetch().reason, engine::RemoteFetchFailure::Throttled);
      EXPECT_EQ(server.requests(), requests);
      EXPECT_EQ(InForce().at("Welcome_Text"), "fresh") << "the values in force stay";
    } else {
      EXPECT_EQ(r->status, RemoteFetchStatus::Success);
      EXPECT_EQ(server.requests(), ++requests);
      EXPECT_EQ(InForce().at("Welcome_Text"), c.name);
    }
  }
}

TEST_F(RemoteConfigThrottle, TheLastFetchTimeHoldsAcrossRunsAndAFailedFetchCountsToo) {
  server.Set({500, "down"});
  StartWithCache(server.url(), settings);
  At("2026-12-25T08:00:00Z");
  ASSERT_EQ(FetchAndWait()->reason, engine::RemoteFetchFailure::Error);
  // The fetch time is only in the open store until it is saved, and the next run has to find it on
  // disk.
  store->Save();
  // The next run: a new service and a store opened afresh from the same folder.
  RemoteConfig::Reset();
  // The old store is closed before the same folder is opened again.
  store.reset();
  store = engine::Store::Open(dir.path() + "/store");
  // The reopened store is a new object, so the current pointer has to be set again.
  engine::Store::SetCurrent(store.get());
  RemoteConfig::Configure(server.url(), dir.path(), settings);
  // ApplyBody isn't called this time, so the values checked below can only come from the cache
  // file.
  RemoteConfig::SetKnownKeys(KnownKeys());
  // 300 seconds after the failed fetch, half the interval: that fetch reached the server, so it
  // holds the next one off although it brought no values.
  At("2026-12-25T08:05:00Z");
  auto r = FetchAndWait();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->reason, engine::RemoteFetchFailure::Throttled);
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(InForce(), kBefore) << "the cached values hold";
  // A stored time that is not one is one error line and holds nothing off.
  store->SetString(RemoteConfig::kLastFetchKey, "soon");
  engine::Log::Capture log;
  EXPECT_EQ(FetchAndWait()->reason, engine::RemoteFetchFailure::Error);
  EXPECT_EQ(server.requests(), 2);
  EXPECT_EQ(ErrorLines(log), 2u) << "the bad time and the failed answer";
}

}  // namespace

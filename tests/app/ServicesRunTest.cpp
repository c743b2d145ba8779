// Whole autoplay runs with remote configuration, session milestones and ad revenue: the app as
// a player gets it, on the headless frame clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/DateTime.h"
#include "engine/device/Device.h"
#include "engine/json/ContentFile.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "engine/services/RemoteConfig.h"
#include "game/ads/AdConstants.h"
#include "game/analytics/HalvexAnalysisManager.h"
#include "tests/support/ConfigServer.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

using testing_support::ConfigServer;
using testing_support::GameHarness;
using testing_support::HarnessOptions;

namespace {

constexpr double kFrame = app::App::kHeadlessFrameSeconds;

// Steps until the run has ended this many levels (the bound is far beyond a normal run).
bool PlayLevels(GameHarness& h, int levels, double boundSeconds = 900) {
  // The bound is game time turned into a number of frames, not time on the wall. The level count
  // is the app's own, so levels is a total for the harness and not a number of further levels.
  for (int f = 0; f < static_cast<int>(boundSeconds / kFrame) && h.app().levelsEnded() < levels; ++f) h.StepFrames(1);
  return h.app().levelsEnded() >= levels;
}

// Steps until the first remote fetch has ended (its continuation runs in a frame).
bool WaitForFetch(GameHarness& h) {
  using S = engine::RemoteFetchStatus;
  // Each turn steps a frame for the continuation and sleeps in real time, because the answer comes
  // from outside the frame clock. A throttled fetch ends as a failure and so satisfies the wait
  // too. False means that neither result came within 2000 frames.
  for (int f = 0; f < 2000; ++f) {
    S s = engine::RemoteConfig::LastFetch().status;
    if (s == S::Success || s == S::Failure) return true;
    h.StepFrames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

std::size_t ErrorLines(const GameHarness& h) {
  std::size_t n = 0;
  // The comparison adds 1 for an error line and 0 for any other.
  for (const auto& l : h.log().lines()) n += l.level == engine::LogLevel::Error;
  return n;
}

// Takes the game's own ads.json and flips one flag, so a test differs from the shipped settings in
// that flag alone. The settings are stored there as JSON text inside a string, which is why they
// can be edited as text and put unquoted into the answer body. If the flag is not found, find
// gives npos and replace throws, so changed content cannot slip by as an unedited answer.
std::string DeviceSettingsWithoutInterstitials() {
  auto file = engine::ContentFile::Load(game::GameContent::ResolveDir("") + "/ads.json");
  std::string json = file->root()["adsSettings"]["deviceSettings"].Text();
  const std::string on = "\"interstitialAd\":true";
  // Only the all-devices set: it is the first AdsControl in the text.
  json.replace(json.find(on, json.find("allDevicesSettings")), on.size(), "\"interstitialAd\":false");
  return "{\"Device_Settings\": " + json + "}";
}

// Passing the same dataDir to two harnesses, one after the other, makes the second a restart of
// the same install.
HarnessOptions Autoplay(const std::string& dataDir = {}, const std::string& remoteConfig = {}) {
  HarnessOptions o;
  o.autoplay = true;
  o.dataDir = dataDir;
  o.remoteConfig = remoteConfig;
  return o;
}

double Param(const engine::AnalyticsRecord& r, const std::string& name) {
  for (const auto& [k, v] : r.parameters)
    if (k == name) return std::stod(v);
  // A missing parameter turns the caller's sum into NaN, which fails any EXPECT_NEAR, where a zero
  // could pass unnoticed.
  return NAN;
}

}  // namespace

// Two runs share one data folder. The first gets its settings from the server and leaves the cache
// file; the second is given the same address after the server object has been destroyed, so only
// the cache can still turn interstitials off.
TEST(ServicesRun, FetchedDeviceSettingsTurnInterstitialsOffAndTheCacheKeepsThemWhenTheServerIsGone) {
  testing_support::TempDir dir;
  const std::string data = dir / "data";
  std::string url;
  {
    ConfigServer server;
    server.Set({200, DeviceSettingsWithoutInterstitials()});
    url = server.url();
    GameHarness h(Autoplay(data, url));
    ASSERT_TRUE(WaitForFetch(h));
    EXPECT_EQ(engine::RemoteConfig::LastFetch().status, engine::RemoteFetchStatus::Success);
    EXPECT_FALSE(game::AdConstants::showInterstitialAd);
    ASSERT_TRUE(PlayLevels(h, 10));
    EXPECT_EQ(engine::AdService::impressions(engine::AdFormat::Interstitial), 0);
    EXPECT_TRUE(std::filesystem::exists(data + "/" + engine::RemoteConfig::kCacheFileName));
  }
  // The server is gone (and the throttle long over): the fetch fails with one line and the
  // cached settings still hold.
  engine::DateTime::SetNowForTesting(engine::DateTime{engine::DateTime::Now().micros + 3600ll * 1000000});
  GameHarness h(Autoplay(data, url));
  ASSERT_TRUE(WaitForFetch(h));
  EXPECT_EQ(engine::RemoteConfig::LastFetch().status, engine::RemoteFetchStatus::Failure);
  EXPECT_EQ(ErrorLines(h), 1u);
  EXPECT_FALSE(game::AdConstants::showInterstitialAd);
  h.StepSeconds(30);
  EXPECT_EQ(engine::AdService::impressions(engine::AdFormat::Interstitial), 0);
  EXPECT_EQ(h.store().GetInt("GameSession"), 2) << "one game session per run";
  // The test time holds for the whole process, so it has to be lifted or later tests would run on
  // it.
  engine::DateTime::SetNowForTesting(std::nullopt);
}

// A player who starts the game again a minute later: the server is not asked, the cached values
// are used, and the log says until when.
TEST(ServicesRun, ARestartSoonAfterIsThrottledAndKeepsTheCachedSettings) {
  testing_support::TempDir dir;
  const std::string data = dir / "data";
  ConfigServer server;
  server.Set({200, DeviceSettingsWithoutInterstitials()});
  // The fixed time makes the throttle predictable: a fetch at 08:00 blocks the next until 08:10,
  // and the second start at 08:01 falls inside that span.
  engine::DateTime::SetNowForTesting(engine::DateTime::ParseIso8601("2026-12-25T08:00:00Z"));
  {
    GameHarness h(Autoplay(data, server.url()));
    ASSERT_TRUE(WaitForFetch(h));
  }
  ASSERT_EQ(server.requests(), 1);
  engine::DateTime::SetNowForTesting(engine::DateTime::ParseIso8601("2026-12-25T08:01:00Z"));
  {
    GameHarness h(Autoplay(data, server.url()));
    ASSERT_TRUE(WaitForFetch(h));
    EXPECT_EQ(engine::RemoteConfig::LastFetch().reason, engine::RemoteFetchFailure::Throttled);
    EXPECT_TRUE(h.log().Contains("Fetch throttled until 2026-12-25T08:10:00.000Z"));
    EXPECT_FALSE(game::AdConstants::showInterstitialAd);
    // Being throttled is a normal outcome and logs no error, unlike the server that cannot be
    // reached in the test above.
    EXPECT_EQ(ErrorLines(h), 0u);
  }
  // The server's own count is the proof that the second start sent nothing. The settings checked
  // above therefore came from the cache.
  EXPECT_EQ(server.requests(), 1);
  engine::DateTime::SetNowForTesting(std::nullopt);
}

// Quitting while the server is slow: the fetch is cut off at once and the log says so.
TEST(ServicesRun, QuittingDuringAFetchCancelsIt) {
  ConfigServer server;
  server.Set({200, DeviceSettingsWithoutInterstitials(), 2.0});
  GameHarness h(Autoplay({}, server.url()));
  // Steps until the server has seen the request, so that the shutdown falls in the middle of a
  // fetch and not before it has begun.
  for (int f = 0; f < 600 && server.requests() == 0; ++f) {
    h.StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(engine::RemoteConfig::LastFetch().status, engine::RemoteFetchStatus::Pending);
  // Measured on the real clock, because the question is whether Shutdown keeps the player waiting,
  // and game time does not show that.
  const auto started = std::chrono::steady_clock::now();
  h.app().Shutdown();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 3.0);
  EXPECT_TRUE(h.log().Contains("Fetch canceled."));
  EXPECT_TRUE(h.log().Contains("Latest Fetch call still pending."));
  EXPECT_TRUE(game::AdConstants::showInterstitialAd) << "nothing of the cut-off answer applies";
}

// Three starts of one install: the consent prompt, then the cross-promotion menu (a static
// ad), then the app-open ad, each reported as it shows and each left by the bot.
TEST(ServicesRun, EachStartPutsUpItsAdLayerScreenAndReportsIt) {
  testing_support::TempDir dir;
  const std::string data = dir / "data";
  // The event that is new in each run, used only as text when a check fails.
  const char* expected[] = {"", "ad_static", "ad_app_open_max"};
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run + 1);
    GameHarness h(Autoplay(data));
    ASSERT_TRUE(PlayLevels(h, 1));
    EXPECT_EQ(h.store().GetInt("GameSession"), run + 1);
    EXPECT_EQ(h.store().GetInt("GoogleAppTracking"), 1);
    int staticAds = 0, appOpen = 0;
    // All three runs use one folder, and the outbox is read from there, so the counts cover the
    // install and not just the current run. The ad_static of the second start is still counted in
    // the third, hence run >= 1 and not run == 1.
    for (const auto& r : engine::Analytics::ReadOutbox(data)) {
      staticAds += r.name == "ad_static";
      appOpen += r.name == "ad_app_open_max";
    }
    EXPECT_EQ(staticAds, run >= 1 ? 1 : 0) << expected[run];
    EXPECT_EQ(appOpen, run >= 2 ? 1 : 0) << expected[run];
  }
}

TEST(ServicesRun, WithoutRemoteSettingsTheSameRunShowsInterstitialsAndReportsEveryCentPaid) {
  GameHarness h(Autoplay());
  ASSERT_TRUE(PlayLevels(h, 10));
  const auto& s = engine::AdService::Settings();
  using F = engine::AdFormat;
  EXPECT_GT(engine::AdService::impressions(F::Interstitial), 0);
  // What the ad service paid out, worked out independently of the reports as impressions times the
  // value of each format. The events read below have to add up to the same sum.
  const double paid = engine::AdService::impressions(F::Interstitial) * s.interstitialValue +
                      engine::AdService::impressions(F::Rewarded) * s.rewardedValue +
                      engine::AdService::impressions(F::Banner) * s.bannerValue +
                      engine::AdService::impressions(F::Native) * s.nativeValue;
  // With nothing paid, the comparisons below would hold as 0 = 0 and prove nothing.
  ASSERT_GT(paid, 0);
  double reported = 0, attributed = 0;
  // Each payment is counted on two routes: ad_impression events carry it as "value", the
  // attribution events as "revenue". Both sums must agree, so neither route may drop or repeat an
  // amount.
  for (const auto& r : engine::Analytics::ReadOutbox(h.dataDir())) {
    if (r.name == "ad_impression") reported += Param(r, "value");
    if (r.name == std::string(engine::Analytics::kAttributionPrefix) + "ad_revenue") attributed += Param(r, "revenue");
  }
  // What is below a cent per banner format waits in the store for the next impressions.
  double pending = 0;
  for (const char* format : {"NATIVE", "BANNER"}) pending += std::stod(game::HalvexAnalysisManager::getAdValue(format));
  // Reported and held-back money together must equal what was paid. The tolerance only absorbs the
  // rounding of added doubles.
  EXPECT_NEAR(reported + pending, paid, 1e-9);
  EXPECT_NEAR(attributed, reported, 1e-9);
}

// One server is shared by the cases and gets a new answer for each; the closed port case goes past
// it to another port. Each case has its own harness. The errors are counted after five levels, so
// a failed source may not log again while the game goes on.
TEST(ServicesRun, BadSourcesPlayToTheEndWithOneErrorLineAndTheDefaults) {
  ConfigServer server;
  struct Case {
    const char* name;
    ConfigServer::Answer answer;
    bool closedPort;
  };
  const Case cases[] = {
      {"closed port", {}, true},
      {"garbage", {200, "\x01\x02 this is not json"}, false},
      {"500", {500, "{}"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Set(c.answer);
    const std::string url = c.closedPort ? "http://127.0.0.1:1/config" : server.url();
    GameHarness h(Autoplay({}, url));
    ASSERT_TRUE(WaitForFetch(h));
    ASSERT_TRUE(PlayLevels(h, 5));
    EXPECT_EQ(ErrorLines(h), 1u);
    EXPECT_TRUE(game::AdConstants::showInterstitialAd);
    // Even the answer with status 500, whose body is valid JSON, must leave no values behind.
    EXPECT_TRUE(engine::RemoteConfig::Values().empty());
  }
}

TEST(ServicesRun, SixMinutesBringTheSessionMilestonesTheContentSwitchesOn) {
  GameHarness h;
  // 6 × 60 + 1 = 361 seconds runs just past the sixth minute, yet the list below ends at five. The
  // lists are compared whole, so a sixth milestone, a repeated one or a wrong order fails the
  // test.
  h.StepSeconds(6 * 60 + 1);
  std::vector<std::string> sessions, attributed;
  for (const auto& r : engine::Analytics::ReadOutbox(h.dataDir())) {
    if (r.name.rfind("Session_", 0) == 0) sessions.push_back(r.name);
    // The attribution event has the fixed name SESSION and carries the milestone in its first
    // parameter. If it has none, an empty string is kept, so the comparison fails instead of
    // reading past the end.
    if (r.name == std::string(engine::Analytics::kAttributionPrefix) + "SESSION")
      attributed.push_back(r.parameters.empty() ? "" : r.parameters[0].second);
  }
  const std::vector<std::string> expected{"Session_1_Minutes", "Session_2_Minutes", "Session_3_Minutes",
                                          "Session_4_Minutes", "Session_5_Minutes"};
  EXPECT_EQ(sessions, expected);
  EXPECT_EQ(attributed, expected);
}

struct DeviceCliCase {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
};

class ServicesCommandLine : public ::testing::TestWithParam<DeviceCliCase> {};

TEST_P(ServicesCommandLine, ExitCodes) {
  engine::Log::SetEcho(false);
  testing_support::TempDir dir;
  std::vector<std::string> args = GetParam().args;
  // The table is written before a test has its folder, so "DATA" stands in for the path and is
  // replaced here. This has to come before the c_str() pointers are taken, because assigning to a
  // string can invalidate them.
  for (auto& a : args)
    if (a == "DATA") a = dir / "data";
  std::vector<const char*> argv{"kickabout"};
  for (auto& a : args) argv.push_back(a.c_str());
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int rc = app::Main(static_cast<int>(argv.size()), argv.data());
  std::string err = ::testing::internal::GetCapturedStderr();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, GetParam().exitCode);
  // Exit code 2 marks a refused command line, which must explain itself in exactly one line.
  if (rc == 2) {
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  // Device overrides outlast app::Main, so the battery and memory set by one case would otherwise
  // still be in force for the next test.
  engine::Device::ResetOverrides();
}

// The cases with exit code 2 give no --headless or folder, since they must be refused before a
// game starts. A file source that does not exist still gives 0: its form is acceptable and a
// failed fetch does not stop the game, whereas ftp is turned down as an option value.
INSTANTIATE_TEST_SUITE_P(
    App, ServicesCommandLine,
    ::testing::Values(
        DeviceCliCase{"device_overrides",
                      {"--device", "lowend,battery=15,gpu-mb=512,os=Android OS 9.0", "--headless", "--frames", "5",
                       "--data-dir", "DATA"},
                      0},
        DeviceCliCase{"battery_above_100", {"--device", "battery=150"}, 2},
        DeviceCliCase{"battery_not_a_number", {"--device", "battery=low"}, 2},
        DeviceCliCase{"gpu_zero", {"--device", "gpu-mb=0"}, 2},
        DeviceCliCase{"unknown_setting", {"--device", "cpu=8"}, 2},
        DeviceCliCase{"remote_config_file", {"--remote-config", "file:///nonexistent.json", "--headless", "--frames",
                                             "5", "--data-dir", "DATA"},
                      0},
        DeviceCliCase{"remote_config_ftp", {"--remote-config", "ftp://example.org/config"}, 2}),
    [](const auto& i) { return std::string(i.param.name); });

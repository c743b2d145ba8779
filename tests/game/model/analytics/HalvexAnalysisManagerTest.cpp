// The service layer: nothing is sent before the service has started, the ad event names, both
// revenue paths with the one-cent accumulation, remote values handed out by exact name, the
// session milestones on real time, and the crash report of the last run.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/RemoteConfig.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/DeviceSettingsManager.h"
#include "game/analytics/HalvexAnalysisManager.h"
#include "game/analytics/HalvexSessionAnalyticsManager.h"
#include "tests/support/StoreFixture.h"

using game::AdType;
using game::BannerAdTypes;
using game::HalvexAnalysisManager;
using game::HalvexSessionAnalyticsManager;
using Params = std::vector<std::pair<std::string, std::string>>;

namespace {

// One frame of a 60 Hz game, so frame counts below read as time: 60 frames are one second, 600 are
// ten.
constexpr double kDt = 1.0 / 60;

class Services : public testing_support::StoreFixture {
 protected:
  Services() {
    engine::Analytics::Open(dir / "data");
    engine::RemoteConfig::Configure("", dir / "data", {});
    // The version set here differs from the 1.2.3 in the crash test's report file, so that test
    // can tell the version of the crashed run from that of the running one.
    engine::CrashReporter::Configure(dir / "data", "9.9.9");
  }
  // These services are reached through static calls and outlive the fixture object. Without this a
  // later test would start with collection switched on, an open outbox or overridden device
  // values.
  ~Services() override {
    engine::CrashReporter::SetCollectionEnabled(false);
    engine::Analytics::Close();
    engine::Device::ResetOverrides();
  }

  // The ad layer's object as the scene builds it, optionally with device settings.
  HalvexAnalysisManager& Build(bool withDeviceSettings = true) {
    layer = engine::GameObject::Create("AdsManager");
    if (withDeviceSettings) {
      // The device settings are added and applied before the manager exists, so they are already
      // in place when its start-up frames run.
      device = layer->AddComponent<game::DeviceSettingsManager>();
      device->ApplyDeviceSettings();
    }
    manager = layer->AddComponent<HalvexAnalysisManager>();
    return *manager;
  }
  void Frames(int n) { engine.StepFrames(n, kDt); }

  // Event names in the order they were sent, oldest first, so a comparison with a list checks
  // order and count as well as spelling.
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& e : engine::Analytics::Recent()) out.push_back(e.name);
    return out;
  }
  // Searches from the newest event backwards, since a test may send the same name several times.
  // An empty list means that no such event was recorded, which then fails the comparison with the
  // expected parameters.
  static Params Last(const std::string& name) {
    for (auto it = engine::Analytics::Recent().rbegin(); it != engine::Analytics::Recent().rend(); ++it)
      if (it->name == name) return it->parameters;
    return {};
  }

  // All three stay null until Build runs, and device stays null if Build is told to leave the
  // settings out.
  engine::GameObject* layer = nullptr;
  game::DeviceSettingsManager* device = nullptr;
  HalvexAnalysisManager* manager = nullptr;
};

TEST_F(Services, NothingIsSentBeforeTheServiceHasStarted) {
  HalvexAnalysisManager& m = Build();
  bool initialized = false;
  m.OnServicesInitialized.push_back([&] { initialized = true; });
  // Called before any frame has run, so the manager exists but has not started. The call is
  // dropped and not queued: after the start the list holds one ad_interstitial, from the second
  // call, and not two.
  m.AdAnalysis(AdType::INTERSTITIAL);
  EXPECT_FALSE(m.sendAnalytics);
  EXPECT_TRUE(Names().empty());
  Frames(3);
  EXPECT_TRUE(initialized);
  EXPECT_TRUE(m.sendAnalytics);
  EXPECT_TRUE(engine::CrashReporter::CollectionEnabled());
  EXPECT_TRUE(log.Contains("Checking Dependencies"));
  m.AdAnalysis(AdType::INTERSTITIAL);
  EXPECT_EQ(Names(), std::vector<std::string>{"ad_interstitial"});
}

// A video's reward is earned by watching it: while the app is in the background the ad
// service is paused and its clock stands still.
TEST_F(Services, TheBackgroundStateReachesTheAdServiceAndHoldsAVideosClock) {
  Build();
  Frames(3);
  bool earned = false;
  ASSERT_TRUE(engine::AdService::ShowRewarded([&] { earned = true; }));
  Frames(60);  // one second of the video
  // The pause is given to the engine and not to the ad service, so Paused() turns true only if the
  // change is passed on.
  engine.SetApplicationPaused(true);
  EXPECT_TRUE(engine::AdService::Paused());
  Frames(600);
  EXPECT_FALSE(earned) << "ten seconds in the background do not count";
  engine.SetApplicationPaused(false);
  EXPECT_FALSE(engine::AdService::Paused());
  Frames(90);
  EXPECT_FALSE(earned) << "two and a half seconds watched of three";
  // These 60 frames bring the watched time to 1 + 1.5 + 1 = 3.5 seconds, past the video's three.
  // The 600 background frames add nothing to that sum.
  Frames(60);
  EXPECT_TRUE(earned);
}

TEST_F(Services, AskingForAMissingServiceSaysSo) {
  // Asking does not create the component: the result is null and a log line says why. Callers have
  // to handle null until a manager has been added.
  EXPECT_EQ(HalvexAnalysisManager::instance(), nullptr);
  EXPECT_TRUE(log.Contains(
      "HalvexAnalysisManager instance is null. Make sure the instance is initialized before accessing it."));
  HalvexAnalysisManager& m = Build();
  EXPECT_EQ(HalvexAnalysisManager::instance(), &m);
}

TEST_F(Services, WithoutAnOutboxTheStartFailsAndStillTellsItsListeners) {
  // Closes the outbox that the fixture has just opened, so the manager starts with nowhere to
  // write. OnServicesInitialized therefore means that the start is over, not that it succeeded;
  // sendAnalytics tells the two apart.
  engine::Analytics::Close();
  HalvexAnalysisManager& m = Build();
  bool initialized = false;
  m.OnServicesInitialized.push_back([&] { initialized = true; });
  Frames(3);
  EXPECT_TRUE(initialized);
  EXPECT_FALSE(m.sendAnalytics);
}

TEST_F(Services, AdEventNames) {
  HalvexAnalysisManager& m = Build();
  Frames(3);
  for (AdType t : {AdType::STATIC, AdType::INTERSTITIAL, AdType::REWARDED, AdType::REWARDED_INTERSTITIAL,
                   AdType::NO_AD, AdType::OPEN_AD, AdType::OPEN_AD_MAX, AdType::INTERSTITIAL_LIMITED})
    m.AdAnalysis(t);
  for (BannerAdTypes t : {BannerAdTypes::BANNER, BannerAdTypes::ADAPTIVE, BannerAdTypes::NATIVE,
                          BannerAdTypes::IDLE_NATIVE})
    m.AdAnalysis(t);
  // Twelve calls give eleven names, because the two native banner types together yield a single
  // ad_native. NO_AD is reported as ad_no_reward, so the names cannot be derived from the
  // enumerators.
  EXPECT_EQ(Names(), (std::vector<std::string>{"ad_static", "ad_interstitial", "ad_rewarded",
                                               "ad_rewarded_interstitial", "ad_no_reward", "ad_app_open",
                                               "ad_app_open_max", "ad_limited_interstitial", "ad_banner",
                                               "ad_adaptive_banner", "ad_native"}));
}

TEST_F(Services, TheBottomBannerIsReportedWhenItComesOnScreen) {
  Build();
  Frames(3);
  game::AdController::ShowBannerAd(BannerAdTypes::BANNER);
  game::AdController::ShowBannerAd(BannerAdTypes::BANNER);  // already up
  Frames(2);
  EXPECT_EQ(engine::Analytics::CountOf("ad_banner"), 1u);
  // Hiding ends the first appearance, so the next show counts as a new one and the total goes from
  // 1 to 2. The repeated show above found the banner already up and added nothing.
  game::AdController::HideBannerAd(BannerAdTypes::BANNER);
  game::AdController::ShowBannerAd(BannerAdTypes::BANNER);
  EXPECT_EQ(engine::Analytics::CountOf("ad_banner"), 2u);
}

TEST_F(Services, BannerRevenueAccumulatesToACentThenReportsTheTotalEverywhere) {
  HalvexAnalysisManager& m = Build();
  Frames(3);
  game::AdResponseInfo response{"NativeAdapter", "native-unit"};
  // Each payment is worth 0.004, so two of them stay below one cent and the third crosses it.
  engine::AdPaid paid{engine::AdFormat::Native, "native", 0.004, "USD", "estimated"};
  // The running total is kept as text in the store under "tROAS" plus the format name: 0.004, then
  // 0.008. The third call reaches 0.012, which is at least 0.01, so the whole total is sent and
  // the stored text goes back to "0". What was gathered below a cent is thus carried over until it
  // can be reported.
  m.PaidAdAnalytics("NATIVE", &response, &paid);
  EXPECT_EQ(store->GetString("tROASNATIVE"), "0.004");
  m.PaidAdAnalytics("NATIVE", &response, &paid);
  EXPECT_EQ(store->GetString("tROASNATIVE"), "0.008");
  EXPECT_EQ(engine::Analytics::CountOf("ad_impression"), 0u);
  m.PaidAdAnalytics("NATIVE", &response, &paid);
  EXPECT_EQ(store->GetString("tROASNATIVE"), "0");
  EXPECT_EQ(Last("ad_impression"),
            (Params{{"value", "0.012"}, {"currency", "USD"}, {"precision", "estimated"}, {"network", "NativeAdapter"}}));
  // The attribution service hears the same 0.012, not only the last 0.004.
  EXPECT_EQ(Last("attribution:ad_revenue"), (Params{{"network", "NativeAdapter"},
                                                    {"mediation", m.bannerNetwork},
                                                    {"revenue", "0.012"},
                                                    {"currency", "USD"},
                                                    {"ad_unit_name", "native-unit"},
                                                    {"ad_format", "NATIVE"}}));
  // A missing response or value, or a stored text that is no number.
  m.PaidAdAnalytics("NATIVE", nullptr, &paid);
  // With either pointer null the call changes nothing: the total stays "0" and no 0.004 is added.
  m.PaidAdAnalytics("NATIVE", &response, nullptr);
  EXPECT_EQ(store->GetString("tROASNATIVE"), "0");
  // Text that cannot be read as a number counts as zero, so the next payment gives 0 + 0.004 and
  // replaces the bad text. The banner total has its own key, apart from the native one.
  store->SetString("tROASBANNER", "garbage");
  m.PaidAdAnalytics("BANNER", &response, &paid);
  EXPECT_EQ(store->GetString("tROASBANNER"), "0.004");
}

TEST_F(Services, MediationRevenueIsReportedAtOnce) {
  HalvexAnalysisManager& m = Build();
  m.mediationPlatform = "Mediation";
  Frames(3);
  // This overload takes an impression from the mediation layer and sends it without going through
  // the stored total. The impression names no currency; the manager adds USD itself.
  m.PaidAdAnalytics(game::ImpressionData{"NetworkA", "unit-7", "INTERSTITIAL", 0.0125});
  EXPECT_EQ(Last("ad_impression"), (Params{{"ad_platform", "Mediation"},
                                           {"ad_source", "NetworkA"},
                                           {"ad_unit_name", "unit-7"},
                                           {"ad_format", "INTERSTITIAL"},
                                           {"currency", "USD"},
                                           {"value", "0.0125"}}));
  // Index 2 is the revenue, after network and mediation, the same order as on the banner path.
  // Moving a parameter in the attribution event breaks this check.
  EXPECT_EQ(Last("attribution:ad_revenue")[2], (std::pair<std::string, std::string>{"revenue", "0.0125"}));
}

// Follows an impression from the ad service to both events without calling PaidAdAnalytics by
// hand. The banner's value of 0.0006 is far below a cent and still arrives, which shows that this
// path has no threshold.
TEST_F(Services, SimulatedImpressionsReachTheRevenueEvents) {
  HalvexAnalysisManager& m = Build();
  m.mediationPlatform = "Mediation";
  Frames(3);
  // Nobody is there to close a full-screen ad, so the service has to do it; otherwise the first
  // case could still be open when the next one asks to show.
  engine::AdService::AutoClose(true);
  struct Case {
    const char* format;
    std::function<bool()> show;
    const char* placement;
    const char* value;
  };
  const Case cases[] = {
      {"INTERSTITIAL", [] { return engine::AdService::ShowInterstitial("level_end"); }, "level_end", "0.012"},
      {"REWARDED", [] { return engine::AdService::ShowRewarded([] {}, {}, "double_coins_after_a_long_level"); },
       "double_coins_after_a_long_level", "0.025"},
      {"BANNER", [] { return engine::AdService::ShowBanner(); }, "banner", "0.0006"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.show()) << c.format;
    // Forty seconds are ample for the three-second video to run and close before the result is
    // read and the next format is shown.
    engine.StepSeconds(40, kDt);
    const std::string network = std::string("Simulated") + c.format;
    EXPECT_EQ(Last("ad_impression"), (Params{{"ad_platform", "Mediation"},
                                             {"ad_source", network},
                                             {"ad_unit_name", c.placement},
                                             {"ad_format", c.format},
                                             {"currency", "USD"},
                                             {"value", c.value}}))
        << c.format;
    EXPECT_EQ(Last("attribution:ad_revenue")[0], (std::pair<std::string, std::string>{"network", network})) << c.format;
  }
}

TEST_F(Services, RemoteValuesGoToEntriesOfExactlyTheirName) {
  HalvexAnalysisManager& m = Build();
  game::RemoteDataEntry every;
  every.name = "Interstitial_Every";
  every.type = game::DataType::NUMBER;
  int heard = 0;
  // The callback gets the entry after its value has been updated, so it can read the new number
  // from its argument.
  every.onFetched = [&](const game::RemoteDataEntry& e) { heard = e.DefaultValue_Number; };
  // Added before the start, so this entry keeps index 0. The manager's own device settings entry
  // is found through remote_adsSettings, which holds an index and so stays valid when the vector
  // grows.
  m.remote_Data.push_back(every);
  Frames(3);
  ASSERT_TRUE(m.remote_adsSettings);
  const std::string deviceDefault = m.remote_Data[*m.remote_adsSettings].DefaultValue_Json;
  EXPECT_TRUE(log.Contains("Defaul Device Json Settings " + deviceDefault));

  // "Device" only prefixes "Device_Settings": it is no key of ours and changes nothing.
  ASSERT_TRUE(engine::RemoteConfig::ApplyBody("remote", R"({"Device": "{}", "Interstitial_Every": 3.9})"));
  // ApplyBody only puts values into the remote configuration; this call hands them to the entries.
  // The number 3.9 is cut to 3, not rounded to 4.
  m.OnRemoteDataFetched(engine::RemoteConfig::Values());
  EXPECT_EQ(m.remote_Data[*m.remote_adsSettings].DefaultValue_Json, deviceDefault);
  EXPECT_EQ(m.remote_Data[0].DefaultValue_Number, 3);
  EXPECT_EQ(heard, 3);
  EXPECT_EQ(game::AdController::RemoteSettings().size(), 1u);

  // Fetched device settings take effect in this run.
  std::string off = deviceDefault;
  const std::string on = "\"interstitialAd\":true";
  // The search for the switch begins at "allDevicesSettings", so the switch of that block is
  // changed and not an earlier one with the same text. If the switch were absent, replace would
  // throw and the test would fail instead of passing with unchanged settings.
  off.replace(off.find(on, off.find("allDevicesSettings")), on.size(), "\"interstitialAd\":false");
  ASSERT_TRUE(engine::RemoteConfig::ApplyBody("remote", "{\"Device_Settings\": " + off + "}"));
  m.OnRemoteDataFetched(engine::RemoteConfig::Values());
  // The settings were sent as a JSON object, not as a quoted string, yet they arrive character for
  // character as written. The switch then has to show in AdConstants without a restart.
  EXPECT_EQ(device->deviceSettingsJson, off);
  EXPECT_FALSE(game::AdConstants::showInterstitialAd);
}

// A second fetch within the interval is answered by the throttle; the listeners hear the end of
// every fetch, and the values fetched before stay in force.
TEST_F(Services, AFetchTooSoonIsThrottledAndSaysUntilWhen) {
  const std::string config = dir / "config.json";
  std::ofstream(config) << R"({"LowEndDevices": {"Devices": ["Phone X"]}})";
  engine::RemoteConfigSettings settings;
  settings.minimumFetchIntervalSeconds = 600;
  // Replaces the fixture's configuration with a local file and a 600-second minimum interval, so
  // the fetch needs no network.
  engine::RemoteConfig::Configure("file://" + config, dir / "data", settings);
  // The clock is pinned before the first fetch, since the end of the throttle is reckoned from
  // that fetch's time.
  engine::DateTime::SetNowForTesting(engine::DateTime::ParseIso8601("2026-12-25T08:00:00Z"));
  HalvexAnalysisManager& m = Build();
  int ended = 0;
  m.OnRemoteConfigInitialized.push_back([&] { ++ended; });
  Frames(2);
  auto fetch = [&] {
    m.FetchRemoteConfig();
    // A fetch ends asynchronously and its result is collected by Poll. The loop gives up after 200
    // rounds of about a millisecond, so a fetch that stays pending fails the checks instead of
    // hanging the run.
    for (int i = 0; i < 200 && engine::RemoteConfig::LastFetch().status == engine::RemoteFetchStatus::Pending; ++i) {
      engine::RemoteConfig::Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  fetch();
  EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
  EXPECT_EQ(ended, 1);
  // Cleared so that the lines of the first fetch cannot satisfy the checks on the second.
  log.Clear();
  // Four minutes are 240 of the 600 seconds, so this fetch is refused. The time reported is the
  // first fetch plus the interval: 08:00 + 10 minutes = 08:10.
  engine::DateTime::SetNowForTesting(engine::DateTime::ParseIso8601("2026-12-25T08:04:00Z"));
  fetch();
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(log.Contains("Fetch encountered an error."));
  EXPECT_TRUE(log.Contains("Fetch throttled until 2026-12-25T08:10:00.000Z"));
  EXPECT_FALSE(log.Contains("Fetch failed for unknown reason"));
  EXPECT_TRUE(log.Contains("Low End Devices Ads Settings Fetched Sucessfully Data: {\"Devices\":[\"Phone X\"]}"))
      << "the values fetched before are handed out again";
  // The pinned clock is static and would otherwise carry over into later tests.
  engine::DateTime::SetNowForTesting(std::nullopt);
}

TEST_F(Services, ACrashReportOfTheLastRunIsSentOnce) {
  {
    // The report has to be on disk before the manager starts. The inner block closes the stream,
    // which flushes the text to the file by then.
    std::ofstream f((dir / "data") + "/" + engine::CrashReporter::kFileName);
    f << "signal SIGSEGV\nversion 1.2.3\nbacktrace\nkickabout(+0x1234)\nlibc.so.6(+0x42)\n";
  }
  Build();
  Frames(3);
  // The lines before "backtrace" each give one parameter; what follows it is passed on whole, line
  // breaks included.
  EXPECT_EQ(Last("crash_report"), (Params{{"signal", "SIGSEGV"},
                                          {"version", "1.2.3"},
                                          {"backtrace", "kickabout(+0x1234)\nlibc.so.6(+0x42)\n"}}));
  EXPECT_EQ(log.Count("Crash report of the last run sent (SIGSEGV, version 1.2.3)"), 1u);
  // Sending uses the report up: the file is gone and nothing is pending, so the next start has
  // nothing to send again.
  EXPECT_FALSE(std::filesystem::exists((dir / "data") + "/" + engine::CrashReporter::kFileName));
  EXPECT_FALSE(engine::CrashReporter::TakePendingReport());
}

// Adds a way to run for a stretch of engine time and note when each session event appeared.
class Sessions : public Services {
 protected:
  // The real-time second at which each session event went out.
  std::map<std::string, double> RunFor(double seconds) {
    std::map<std::string, double> sentAt;
    // Marks how far the event list has been read, so each event is looked at once. This relies on
    // the list growing at its end.
    std::size_t seen = 0;
    const double until = engine.realtimeSinceStartup() + seconds;
    while (engine.realtimeSinceStartup() < until) {
      // One frame at a time, so a noted time is at most one frame later than the sending.
      Frames(1);
      const auto& recent = engine::Analytics::Recent();
      for (; seen < recent.size(); ++seen)
        if (recent[seen].name.rfind("Session_", 0) == 0) sentAt[recent[seen].name] = engine.realtimeSinceStartup();
    }
    return sentAt;
  }
};

TEST_F(Sessions, EveryMilestoneWithItsSwitchOnGoesOutOnTime) {
  Build();
  auto* timer = layer->AddComponent<HalvexSessionAnalyticsManager>();
  std::array<bool, 12> on;
  on.fill(true);
  // Switches go by position in kMinutes, not by minute: index 2 is the 3-minute milestone.
  on[2] = false;  // the 3-minute milestone is switched off
  timer->SetSwitches(on);
  const double started = engine.realtimeSinceStartup();
  // Runs a minute past the 40-minute mark, so a late or missing last milestone shows up.
  auto sentAt = RunFor(41 * 60);
  ASSERT_EQ(sentAt.size(), 11u);
  EXPECT_FALSE(sentAt.count("Session_3_Minutes"));
  for (std::size_t i = 0; i < HalvexSessionAnalyticsManager::kMinutes.size(); ++i) {
    if (i == 2) continue;
    const std::string name = HalvexSessionAnalyticsManager::Name(static_cast<game::SessionThreshold>(i));
    SCOPED_TRACE(name);
    ASSERT_TRUE(sentAt.count(name));
    // Half a second after the first frame, then on the second (within a few frames).
    const double due = started + 0.5 + HalvexSessionAnalyticsManager::kMinutes[i] * 60;
    // The tolerance is three frames, or 0.05 seconds. The delay is not allowed to add up: an event
    // 40 minutes in is due at 2400.5 seconds after the start, within the same margin as the first.
    EXPECT_NEAR(sentAt[name], due, 3 * kDt);
  }
  // The run ends at 2460 seconds, while a 41st minute would be complete only at 2460.5, so the
  // counter stands at 40.
  EXPECT_EQ(timer->currentMinutes, 40);
  // Each milestone also goes to the attribution service under one shared name, so the eleven are
  // counted together here.
  EXPECT_EQ(engine::Analytics::CountOf("attribution:SESSION"), 11u);
}

// Build is not called, so no manager exists. Although all switches are on, two minutes pass
// without a session event.
TEST_F(Sessions, WithoutTheServiceTheTimerStops) {
  auto* timer = engine::GameObject::Create("Sessions")->AddComponent<HalvexSessionAnalyticsManager>();
  std::array<bool, 12> on;
  on.fill(true);
  timer->SetSwitches(on);
  EXPECT_TRUE(RunFor(2 * 60).empty());
}

}  // namespace

/*
 * Connects the ad layer to analytics, attribution and remote configuration through a single live
 * instance. Start installs the ad hooks and the paid listener, launches ServiceStart and registers
 * the remote entries with their defaults. ServiceStart turns sendAnalytics on in a later frame,
 * and until then ad and revenue events are dropped. FetchRemoteConfig ends in OnRemoteDataFetched,
 * which updates the entries in remote_Data, tells their listeners and then passes the values to
 * AdController. The installed callbacks look Instance up when they run, so one that arrives after
 * the object is gone does nothing.
 */
#include "game/analytics/HalvexAnalysisManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/OutboxJson.h"
#include "engine/store/Store.h"
#include "game/ads/DeviceSettingsManager.h"

namespace game {

namespace {
using engine::Log;

constexpr const char* kRoasKey = "tROAS";
constexpr double kReportAtLeast = 0.01;  // the banner network's revenue is reported from one cent on
constexpr std::size_t kCrashTraceLimit = 2000;  // characters of backtrace in the event

engine::RemoteValueType ValueType(DataType t) {
  switch (t) {
    case DataType::NUMBER: return engine::RemoteValueType::Number;
    case DataType::BOOLEAN: return engine::RemoteValueType::Boolean;
    case DataType::JSON: return engine::RemoteValueType::Json;
    case DataType::STRING: break;
  }
  return engine::RemoteValueType::String;
}

const char* PaidFormatName(engine::AdFormat f) {
  switch (f) {
    case engine::AdFormat::Interstitial: return "INTERSTITIAL";
    case engine::AdFormat::Rewarded: return "REWARDED";
    case engine::AdFormat::Banner: return "BANNER";
    case engine::AdFormat::Native: return "NATIVE";
    case engine::AdFormat::AppOpen: return "APP_OPEN";
  }
  return "UNKNOWN";
}

// The network the simulated mediation reports its impressions from: "Simulated" and the format.
std::string_view SimulatedNetworkName(engine::AdFormat f) {
  switch (f) {
    case engine::AdFormat::Interstitial: return "SimulatedINTERSTITIAL";
    case engine::AdFormat::Rewarded: return "SimulatedREWARDED";
    case engine::AdFormat::Banner: return "SimulatedBANNER";
    case engine::AdFormat::Native: return "SimulatedNATIVE";
    case engine::AdFormat::AppOpen: return "SimulatedAPP_OPEN";
  }
  return "SimulatedUNKNOWN";
}

// Gives AdController one text form for each kind of value; JSON and plain strings pass through
// unchanged.
std::string ValueText(const engine::RemoteValue& v) {
  switch (v.type) {
    case engine::RemoteValueType::Number: return HalvexAnalysisManager::DecimalText(v.number);
    case engine::RemoteValueType::Boolean: return v.boolean ? "true" : "false";
    default: return v.text;
  }
}
}  // namespace

HalvexAnalysisManager* HalvexAnalysisManager::instance() {
  if (!Instance) {
    Log::Error("HalvexAnalysisManager instance is null. Make sure the instance is initialized before accessing it.");
    return nullptr;
  }
  return Instance.get();
}

// Prints nine decimals and then strips the tail: 0.008 becomes "0.008000000" and then "0.008",
// while 5 becomes "5." and then "5". A tiny negative such as -1e-10 would end as "-0", which the
// last line turns into "0". NaN and infinity also give "0", so the stored revenue text stays a
// readable number.
std::string HalvexAnalysisManager::DecimalText(double value) {
  if (!std::isfinite(value)) return "0";
  char text[64];
  std::snprintf(text, sizeof text, "%.9f", value);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

void HalvexAnalysisManager::Awake() {
  if (Instance && Instance.get() != this) {
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  Instance = this;
}

void HalvexAnalysisManager::Start() {
  // A duplicate that lost in Awake must not replace the hooks or start the services a second time.
  if (Instance.get() != this) return;
  AdAnalyticsHooks hooks;
  hooks.AdAnalysis = [](AdType t) {
    if (HalvexAnalysisManager* m = Instance.get()) m->AdAnalysis(t);
  };
  hooks.BannerAdAnalysis = [](BannerAdTypes t) {
    if (HalvexAnalysisManager* m = Instance.get()) m->AdAnalysis(t);
  };
  hooks.PaidAdAnalytics = [](const std::string& format, const AdResponseInfo& response, const engine::AdPaid& paid) {
    if (HalvexAnalysisManager* m = Instance.get()) m->PaidAdAnalytics(format, &response, &paid);
  };
  AdController::SetAnalyticsHooks(std::move(hooks));
  // Full-screen ads and the bottom banner are paid through the mediation network; the native
  // banner reports through its own view (ThreeTierManager), so it is not counted twice.
  engine::AdService::SetPaidListener([](const engine::AdPaid& paid) {
    HalvexAnalysisManager* m = Instance.get();
    if (!m || paid.format == engine::AdFormat::Native) return;
    // ImpressionData holds views only. The network and format names are string literals and the
    // placement belongs to paid, so all of them outlive this call; a temporary string here would
    // leave a dangling view if the data were kept longer.
    m->PaidAdAnalytics(ImpressionData{SimulatedNetworkName(paid.format), paid.placement, PaidFormatName(paid.format),
                                      paid.value});
  });
  StartCoroutine(ServiceStart());
  // Registers the entries in the same Start, while ServiceStart raises its listeners only after
  // its wait. A fetch begun by such a listener therefore finds the known keys in place.
  SetupPluginRemoteData();
}

void HalvexAnalysisManager::OnDestroy() {
  // Only the owner takes the hooks down; a destroyed duplicate would otherwise cut off the
  // surviving instance.
  if (Instance.get() != this) return;
  AdController::SetAnalyticsHooks({});
  engine::AdService::SetPaidListener(nullptr);
}

void HalvexAnalysisManager::OnApplicationPause(bool paused) {
  if (Instance.get() != this) return;
  engine::AdService::SetPaused(paused);
}

// Skips empty functions. A listener must not add to or remove from the list being raised, because
// the loop walks the live vector and its iterators would become invalid.
void HalvexAnalysisManager::Raise(const std::vector<std::function<void()>>& listeners) {
  for (const auto& l : listeners)
    if (l) l();
}

engine::Coroutine HalvexAnalysisManager::ServiceStart() {
  Log::Info("Checking Dependencies");
  // The platform answers asynchronously: the check finishes in a later frame.
  co_await engine::WaitForSecondsRealtime(0);
  // Crash collection is switched on whether or not the analytics outbox is open.
  engine::CrashReporter::SetCollectionEnabled(true);
  if (!engine::Analytics::IsOpen()) {
    Log::Info("Could not resolve all analytics dependencies: the analytics outbox is not open");
  } else {
    sendAnalytics = true;
    Log::Info("Analytics services initialized successfully");
    // Called only with analytics open, so that a pending report is not taken out when there is
    // nowhere to send it.
    SendPendingCrashReport();
  }
  // Raised on both outcomes: work that waits for the service start, such as the remote fetch, goes
  // ahead without analytics too.
  Raise(OnServicesInitialized);
}

void HalvexAnalysisManager::SendPendingCrashReport() {
  auto report = engine::CrashReporter::TakePendingReport();
  if (!report) return;
  // substr accepts a length beyond the end, so a short backtrace passes whole and a long one keeps
  // its first characters.
  std::string trace = report->backtrace.substr(0, kCrashTraceLimit);
  engine::Analytics::LogEvent("crash_report",
                              {{"signal", report->signal}, {"version", report->version}, {"backtrace", trace}});
  Log::Info("Crash report of the last run sent (" + report->signal + ", version " + report->version + ")");
}

// Appends the two device entries behind the authored ones, with the current local settings as
// defaults, then declares the whole list to RemoteConfig. An entry whose JSON comes out empty is
// left out and its index stays unset. Without a DeviceSettingsManager or its settings, the
// authored entries are still declared.
void HalvexAnalysisManager::SetupPluginRemoteData() {
  DeviceSettingsManager* dsm = gameObject().GetComponent<DeviceSettingsManager>();
  if (dsm && dsm->_adsSettings) {
    RemoteDataEntry ads;
    ads.name = "Device_Settings";
    ads.type = DataType::JSON;
    ads.DefaultValue_Json = AdsSettingsJson::ToJson(dsm->_adsSettings->deviceSettings);
    ads.onFetched = [](const RemoteDataEntry& e) {
      if (HalvexAnalysisManager* m = Instance.get()) m->OnFetchAdsSettings(e);
    };
    if (ads.DefaultValue_Json.empty()) {
      Log::Error("Json Devices Formatting Failed");
    } else {
      remote_Data.push_back(ads);
      // The index is that of the entry just appended. It holds only as long as nothing is inserted
      // or erased before it.
      remote_adsSettings = remote_Data.size() - 1;
      Log::Info("Defaul Device Json Settings " + ads.DefaultValue_Json);
    }
    RemoteDataEntry lowEnd;
    lowEnd.name = "LowEndDevices";
    lowEnd.type = DataType::JSON;
    lowEnd.DefaultValue_Json = AdsSettingsJson::ToJson(dsm->_adsSettings->lowEndDevices);
    lowEnd.onFetched = [](const RemoteDataEntry& e) {
      if (HalvexAnalysisManager* m = Instance.get()) m->OnFetchLowEndDevicesSettings(e);
    };
    if (lowEnd.DefaultValue_Json.empty()) {
      Log::Error("Json Low End Formatting Failed");
    } else {
      remote_Data.push_back(lowEnd);
      remote_LowEndDevices = remote_Data.size() - 1;
      Log::Info("Defaul Low End Json Settings " + lowEnd.DefaultValue_Json);
    }
  }
  std::vector<engine::RemoteValue> known;
  for (const RemoteDataEntry& e : remote_Data) {
    engine::RemoteValue v;
    v.key = e.name;
    v.type = ValueType(e.type);
    v.number = e.DefaultValue_Number;
    v.boolean = e.DefaultValue_Boolean;
    // RemoteValue has a single text field, so the entry's type decides which of its two texts is
    // the default.
    v.text = e.type == DataType::JSON ? e.DefaultValue_Json : e.DefaultValue_String;
    known.push_back(v);
  }
  engine::RemoteConfig::SetKnownKeys(known);
}

void HalvexAnalysisManager::AdAnalysis(const std::string& adType) {
  if (!sendAnalytics) return;
  engine::Analytics::LogEvent(adType, {});
}

// Types without a case here send no event.
void HalvexAnalysisManager::AdAnalysis(BannerAdTypes type) {
  switch (type) {
    case BannerAdTypes::BANNER: AdAnalysis(std::string("ad_banner")); break;
    case BannerAdTypes::ADAPTIVE: AdAnalysis(std::string("ad_adaptive_banner")); break;
    case BannerAdTypes::NATIVE: AdAnalysis(std::string("ad_native")); break;
    default: break;
  }
}

void HalvexAnalysisManager::AdAnalysis(AdType type) {
  switch (type) {
    case AdType::STATIC: AdAnalysis(std::string("ad_static")); break;
    case AdType::INTERSTITIAL: AdAnalysis(std::string("ad_interstitial")); break;
    case AdType::REWARDED: AdAnalysis(std::string("ad_rewarded")); break;
    case AdType::REWARDED_INTERSTITIAL: AdAnalysis(std::string("ad_rewarded_interstitial")); break;
    case AdType::NO_AD: AdAnalysis(std::string("ad_no_reward")); break;
    case AdType::OPEN_AD: AdAnalysis(std::string("ad_app_open")); break;
    case AdType::OPEN_AD_MAX: AdAnalysis(std::string("ad_app_open_max")); break;
    case AdType::INTERSTITIAL_LIMITED: AdAnalysis(std::string("ad_limited_interstitial")); break;
  }
}

// A format that has never been stored reads as "0", so its first impression needs no special
// handling.
std::string HalvexAnalysisManager::getAdValue(const std::string& name) {
  return engine::Store::Active().GetString(kRoasKey + name, "0");
}

void HalvexAnalysisManager::setAdValue(const std::string& name, const std::string& value) {
  engine::Store::Active().SetString(kRoasKey + name, value);
}

// Adds the impression to the amount stored for its format and reports only once the sum reaches
// kReportAtLeast. With 0.004 and then 0.007, the first call stores "0.004" and sends nothing; the
// second reaches 0.011, sends that amount and stores "0". A missing response or amount, or a
// service not yet started, leaves the stored sum untouched.
void HalvexAnalysisManager::PaidAdAnalytics(const std::string& adString, const AdResponseInfo* response,
                                            const engine::AdPaid* adValue) {
  if (!response || !adValue || !sendAnalytics) return;
  // Rounds to millionths of the currency unit: 0.0041236 becomes 4124 millionths, that is
  // 0.004124.
  const double impression = std::llround(adValue->value * 1e6) / 1e6;
  Log::Info("currentImpressionRevenue    " + DecimalText(impression));
  const std::string stored = getAdValue(adString);
  char* end = nullptr;
  double previous = std::strtod(stored.c_str(), &end);
  // Each test catches a different bad text. Empty input leaves end on the terminator and would
  // pass as valid, trailing characters as in "0.5x" leave end short of it, and strtod also accepts
  // "inf" and "nan".
  if (stored.empty() || *end != '\0' || !std::isfinite(previous)) {
    Log::Error(std::string(kRoasKey) + adString + ": stored revenue '" + stored + "' is not a number; counted as 0");
    previous = 0;
  }
  Log::Info("previousTroasCache    " + DecimalText(previous));
  // Rounded to the nano-unit so sums of decimal amounts stay the decimals they are.
  const double total = std::round((previous + impression) * 1e9) / 1e9;
  Log::Info("currentTroasCache    " + DecimalText(total));
  // A sum of exactly one cent is reported: after the rounding above it is the same double as the
  // constant, so 0.004 plus 0.006 does not fall just short.
  if (total < kReportAtLeast) {
    setAdValue(adString, DecimalText(total));
    return;
  }
  // The amount may cover several impressions, but currency, precision and network are those of the
  // one that crossed the threshold.
  engine::Analytics::LogEvent("ad_impression", {{"value", DecimalText(total)},
                                                {"currency", adValue->currency},
                                                {"precision", adValue->precision},
                                                {"network", response->adapterClassName}});
  // The sum starts again from zero, so the next impression does not report this money a second
  // time.
  setAdValue(adString, "0");
  // The attribution service gets the same accumulated amount as the analytics event.
  engine::Analytics::LogAttribution("ad_revenue", {{"network", response->adapterClassName},
                                                   {"mediation", bannerNetwork},
                                                   {"revenue", DecimalText(total)},
                                                   {"currency", adValue->currency},
                                                   {"ad_unit_name", response->adSourceInstanceName},
                                                   {"ad_format", adString}});
}

void HalvexAnalysisManager::PaidAdAnalytics(const ImpressionData& d) {
  if (!sendAnalytics) return;
  // Formatted once, so analytics and attribution receive the same text for the same impression.
  // Nothing is accumulated here, and even an amount below one cent goes out.
  const std::string revenue = DecimalText(d.revenue);
  engine::Analytics::LogEvent("ad_impression", {{"ad_platform", mediationPlatform},
                                                {"ad_source", d.adNetwork},
                                                {"ad_unit_name", d.adUnit},
                                                {"ad_format", d.instanceName},
                                                {"currency", "USD"},
                                                {"value", revenue}});
  engine::Analytics::LogAttribution("ad_revenue", {{"network", d.adNetwork},
                                                   {"mediation", mediationPlatform},
                                                   {"revenue", revenue},
                                                   {"currency", "USD"},
                                                   {"ad_unit_name", d.adUnit},
                                                   {"ad_format", d.instanceName}});
}

// Without a source URL the listeners are still raised at once, so start-up that waits for the
// configuration continues on local defaults.
void HalvexAnalysisManager::FetchRemoteConfig() {
  if (engine::RemoteConfig::Url().empty()) {
    Log::Info("No remote configuration source set; local defaults in use");
    Raise(OnRemoteConfigInitialized);
    return;
  }
  const bool started = engine::RemoteConfig::Fetch([](const engine::RemoteFetchResult& task) {
    HalvexAnalysisManager* m = Instance.get();
    if (!m) return;
    // How the task ended is only logged. What happens to the values is decided by the status of
    // LastFetch below.
    switch (task.end) {
      case engine::RemoteFetchEnd::Canceled: Log::Info("Fetch canceled."); break;
      case engine::RemoteFetchEnd::Faulted: Log::Info("Fetch encountered an error."); break;
      case engine::RemoteFetchEnd::Completed: Log::Info("Fetch completed successfully!"); break;
    }
    const engine::RemoteFetchResult& info = engine::RemoteConfig::LastFetch();
    switch (info.status) {
      case engine::RemoteFetchStatus::Success:
        Log::Info("Remote data loaded and ready (last fetch time " + engine::OutboxJson::IsoTime(info.fetchTimeMs) +
                  ").");
        // Values are applied before the listeners are raised, so a listener already sees the
        // fetched settings.
        m->OnRemoteDataFetched(engine::RemoteConfig::Values());
        Raise(m->OnRemoteConfigInitialized);
        break;
      case engine::RemoteFetchStatus::Failure:
        if (engine::RemoteConfig::Values().empty()) {
          Log::Info("Remote configuration not fetched; local defaults in use");
        } else {
          Log::Info("Remote configuration not fetched; the last fetched values are in use");
          // A failed fetch still applies the values of an earlier one, so the entries do not fall
          // back to their defaults while older remote values exist.
          m->OnRemoteDataFetched(engine::RemoteConfig::Values());
        }
        // Raised after a failure as well, or whatever waits for the configuration would be held up
        // by a missing connection.
        Raise(m->OnRemoteConfigInitialized);
        if (info.reason == engine::RemoteFetchFailure::Throttled)
          Log::Info("Fetch throttled until " + engine::OutboxJson::IsoTime(info.throttledEndTimeMs));
        else
          Log::Info("Fetch failed for unknown reason");
        break;
      // No result yet: neither the values nor the listeners are touched.
      case engine::RemoteFetchStatus::Pending:
      case engine::RemoteFetchStatus::None: Log::Info("Latest Fetch call still pending."); break;
    }
  });
  if (!started) Log::Info("Latest Fetch call still pending.");
}

// For each value, updates the entries of that name and tells their listeners, then queues the
// value as text for AdController. The hand-over comes after the loop, so the entry listeners have
// all run by then.
void HalvexAnalysisManager::OnRemoteDataFetched(const std::vector<engine::RemoteValue>& values) {
  AdController::RemoteValues handOver;
  for (const engine::RemoteValue& v : values) {
    // Goes by index and reads the size again on each turn, because a listener may make remote_Data
    // grow and reallocate. For the same reason e must not be used after onFetched has run.
    for (std::size_t i = 0; i < remote_Data.size(); ++i) {
      RemoteDataEntry& e = remote_Data[i];
      // The search does not stop at the first match, so entries that share a name all receive the
      // value.
      if (e.name != v.key) continue;
      switch (e.type) {
        case DataType::NUMBER:
          // Drops the fraction and limits the range before the cast, since converting a double
          // outside int's range is undefined. 3.9 becomes 3, -2.7 becomes -2 and 5e9 becomes
          // 2147483647.
          e.DefaultValue_Number = static_cast<int>(std::clamp(std::trunc(v.number), -2147483648.0, 2147483647.0));
          break;
        case DataType::STRING: e.DefaultValue_String = v.text; break;
        case DataType::BOOLEAN: e.DefaultValue_Boolean = v.boolean; break;
        case DataType::JSON: e.DefaultValue_Json = v.text; break;
      }
      // A listener may change the list; take a copy of what it is told about.
      RemoteDataEntry copy = e;
      if (copy.onFetched) copy.onFetched(copy);
    }
    // Built from the fetched value and not from the entry: a number 3.9 is stored as 3 in its
    // entry but goes on as "3.9". Keys that match no entry are passed on too.
    handOver.emplace_back(v.key, ValueText(v));
  }
  AdController::OnRemoteSettings(std::move(handOver));
  Log::Info("Remote configuration values fetched (" + std::to_string(values.size()) + ")");
}

void HalvexAnalysisManager::OnFetchAdsSettings(const RemoteDataEntry& entry) {
  Log::Info("Android Ads Settings Fetched Sucessfully Data: " + entry.DefaultValue_Json);
  DeviceSettingsManager* dsm = gameObject().GetComponent<DeviceSettingsManager>();
  if (!dsm) return;
  // The text must be in place before ApplyDeviceSettings is called. With no DeviceSettingsManager
  // on this object the fetched settings are only logged.
  dsm->deviceSettingsJson = entry.DefaultValue_Json;
  // Fetched settings take effect in this run, not only from the next start.
  dsm->ApplyDeviceSettings();
}

// The new text is already in the entry when this runs; here it is only logged, and
// DeviceSettingsManager is not told.
void HalvexAnalysisManager::OnFetchLowEndDevicesSettings(const RemoteDataEntry& entry) {
  Log::Info("Low End Devices Ads Settings Fetched Sucessfully Data: " + entry.DefaultValue_Json);
}

}  // namespace game

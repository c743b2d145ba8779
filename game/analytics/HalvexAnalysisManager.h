#pragma once
// The service layer between the game and the outside services: starts analytics (and crash
// reports), sends the ad events, reports ad revenue (to analytics and to attribution), fetches
// the remote configuration and hands its values to the entries that listen for them.
//
// Lives on the ad layer's object beside DeviceSettingsManager. Remote values are matched to
// entries by exact name. The fetch runs once the service start has finished (its listener is
// set where the object is built).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/AdService.h"
#include "engine/services/RemoteConfig.h"
#include "game/ads/AdController.h"
#include "game/content/AdsContent.h"

namespace game {

struct RemoteDataEntry {
  std::string name;
  DataType type = DataType::STRING;
  int DefaultValue_Number = 0;
  std::string DefaultValue_String;
  bool DefaultValue_Boolean = false;
  std::string DefaultValue_Json;
  std::function<void(const RemoteDataEntry&)> onFetched;
};

// One impression as the mediation network reports it. The texts are views of the reporter's, read
// only during the report, so an impression in the middle of play copies nothing.
struct ImpressionData {
  std::string_view adNetwork, adUnit, instanceName;
  double revenue = 0;  // USD
};

class HalvexAnalysisManager : public engine::Component {
 public:
  static inline engine::Ref<HalvexAnalysisManager> Instance;
  // Instance, with an error line when there is none.
  static HalvexAnalysisManager* instance();

  std::vector<RemoteDataEntry> remote_Data;  // authored entries first
  std::optional<std::size_t> remote_adsSettings, remote_LowEndDevices;  // indices into remote_Data
  std::vector<std::function<void()>> OnServicesInitialized, OnRemoteConfigInitialized;
  // Off until the service start has succeeded: nothing is sent to a service that is not there.
  bool sendAnalytics = false;
  std::string mediationPlatform;  // the "ad_platform" text of mediation revenue
  std::string bannerNetwork;      // mediation type of banner-network revenue

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Hands the app's background state on to the ad service.
  void OnApplicationPause(bool paused) override;

  void AdAnalysis(const std::string& adType);
  void AdAnalysis(BannerAdTypes type);
  void AdAnalysis(AdType type);
  // Banner network: below one cent per format the revenue accumulates in "tROAS" + format.
  void PaidAdAnalytics(const std::string& adString, const AdResponseInfo* response, const engine::AdPaid* adValue);
  // Mediation network: every impression is reported at once.
  void PaidAdAnalytics(const ImpressionData& impressionData);
  static std::string getAdValue(const std::string& name);
  static void setAdValue(const std::string& name, const std::string& value);

  void FetchRemoteConfig();
  // Every value in force goes to the entries of the same name, then to the ad layer.
  void OnRemoteDataFetched(const std::vector<engine::RemoteValue>& values);

  // The tROAS text of an amount: plain decimals, no exponent, no trailing zeros ("0.008").
  static std::string DecimalText(double value);

 private:
  engine::Coroutine ServiceStart();
  void SetupPluginRemoteData();
  void OnFetchAdsSettings(const RemoteDataEntry& entry);
  void OnFetchLowEndDevicesSettings(const RemoteDataEntry& entry);
  void SendPendingCrashReport();
  static void Raise(const std::vector<std::function<void()>>& listeners);
};

}  // namespace game

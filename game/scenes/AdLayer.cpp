#include "game/scenes/AdLayer.h"

#include "engine/core/GameObject.h"
#include "game/ads/DeviceSettingsManager.h"
#include "game/analytics/HalvexAnalysisManager.h"
#include "game/analytics/HalvexSessionAnalyticsManager.h"

namespace game {

void BuildAdLayer(const GameContent& content) {
  if (HalvexAnalysisManager::Instance) return;  // it lives for the whole run
  const AdsContent& ads = content.ads;
  engine::GameObject* layer = engine::GameObject::Create("AdsManager");
  engine::GameObject::DontDestroyOnLoad(layer);
  auto* device = layer->AddComponent<DeviceSettingsManager>();
  device->_adsSettingsTemplate = ads.adsSettings;
  device->deviceSettingsJson = ads.deviceSettingsJson;
  auto* service = layer->AddComponent<HalvexAnalysisManager>();
  service->mediationPlatform = ads.mediationPlatform;
  service->bannerNetwork = ads.bannerNetwork;
  for (const RemoteDataDefault& d : ads.remoteData) {
    RemoteDataEntry e;
    e.name = d.name;
    e.type = d.type;
    e.DefaultValue_Number = d.number;
    e.DefaultValue_Boolean = d.boolean;
    (d.type == DataType::JSON ? e.DefaultValue_Json : e.DefaultValue_String) = d.text;
    service->remote_Data.push_back(e);
  }
  // The fetch runs once the analytics service has started: the first gameplay frame of a run.
  service->OnServicesInitialized.push_back([] {
    if (HalvexAnalysisManager* m = HalvexAnalysisManager::Instance.get()) m->FetchRemoteConfig();
  });
  layer->AddComponent<HalvexSessionAnalyticsManager>()->SetSwitches(ads.sessionMilestones);
  // The ad service applies the device settings when it is created.
  device->ApplyDeviceSettings();
  AdController::SetPromptTexts(ads.prompts);
  AdController::CountGameSession();
  AdController::SessionRules rules;
  if (device->_adsSettings)
    rules.appOpenSessionInterval = device->_adsSettings->deviceSettings.allDevicesSettings.firstAppOpenAdSession;
  rules.crossPromotionSessionInterval = ads.crossPromotionSessionInterval;
  // What the session start puts up is reported, so it waits for the analytics service.
  service->OnServicesInitialized.push_back([rules] { AdController::StartSession(rules); });
}

}  // namespace game

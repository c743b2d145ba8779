#pragma once
// content/ads.json: the device-based ad settings, the remote values the game listens for, the
// session-length milestones that are reported, and the remote-configuration transport limits.
#include <array>
#include <string>
#include <vector>

#include "engine/services/RemoteConfig.h"
#include "game/ads/AdsSettings.h"

namespace game {

enum class DataType { NUMBER = 0, STRING = 1, BOOLEAN = 2, JSON = 3 };

struct RemoteDataDefault {
  std::string name;
  DataType type = DataType::STRING;
  int number = 0;
  std::string text;  // STRING and JSON
  bool boolean = false;
};

// The texts of the ad layer's dialogues.
struct AdPromptTexts {
  struct Consent {
    std::string title, message, allow, deny;
  } consent;
  struct Rating {
    std::string title, message, rate, later;
  } rating;
  struct CrossPromotion {
    std::string title, message;
    std::vector<std::string> games;
    std::string never, close;
  } crossPromotion;
};

struct AdsContent {
  AdPromptTexts prompts;
  int crossPromotionSessionInterval = 0;  // the menu shows in sessions that are multiples; 0: never
  AdsSettings adsSettings;
  std::string deviceSettingsJson;  // empty: the JSON form of adsSettings
  std::vector<RemoteDataDefault> remoteData;
  // for1minutes ... for40minutes, in SessionThreshold order.
  std::array<bool, 12> sessionMilestones{};
  std::string mediationPlatform = "mediation";
  std::string bannerNetwork = "banner network";
  engine::RemoteConfigSettings remoteConfig;

  // Field errors are logged (file and field) and leave the defaults; false when any was found.
  static bool Load(const std::string& path, AdsContent& out);
};

}  // namespace game

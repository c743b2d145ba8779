/*
 * Reads the ads JSON in one pass into a local AdsContent and moves it to the caller's object only
 * when the file has recorded no error. Reading goes on after a bad field, so one run can report
 * several mistakes. The caller gets either the whole file or keeps what it passed in.
 */
#include "game/content/AdsContent.h"

#include "engine/json/ContentFile.h"

namespace game {

namespace {
// Position ties these keys to sessionMilestones, whose size drives the loop in Load, so both must
// keep the same twelve entries in the same order. The steps are uneven: index 4 is 5 minutes, but
// index 5 is 10.
constexpr const char* kMilestoneKeys[12] = {"for1minutes",  "for2minutes",  "for3minutes",  "for4minutes",
                                            "for5minutes",  "for10minutes", "for15minutes", "for20minutes",
                                            "for25minutes", "for30minutes", "for35minutes", "for40minutes"};
}

bool AdsContent::Load(const std::string& path, AdsContent& out) {
  auto file = engine::ContentFile::Load(path);
  if (!file) return false;
  AdsContent c;
  engine::JsonNode root = file->root();
  engine::JsonNode transport = root.Object("remoteConfig");
  c.remoteConfig.connectTimeoutSeconds = transport.Float("connectTimeoutSeconds", 0.1f, 60.0f);
  c.remoteConfig.timeoutSeconds = transport.Float("timeoutSeconds", 0.1f, 300.0f);
  // The upper limit is 64 MiB, 67108864, which still fits an int before the cast.
  c.remoteConfig.maxBytes = static_cast<std::size_t>(transport.Int("maxBytes", 1, 64 * 1024 * 1024));
  c.remoteConfig.minimumFetchIntervalSeconds = transport.Float("minimumFetchIntervalSeconds", 0.0f, 7 * 86400.0f);
  c.mediationPlatform = root.String("mediationPlatform");
  c.bannerNetwork = root.String("bannerNetwork");
  engine::JsonNode prompts = root.Object("prompts");
  engine::JsonNode consent = prompts.Object("consent");
  c.prompts.consent = {consent.String("title"), consent.String("message"), consent.String("allow"),
                       consent.String("deny")};
  engine::JsonNode rating = prompts.Object("rating");
  c.prompts.rating = {rating.String("title"), rating.String("message"), rating.String("rate"), rating.String("later")};
  engine::JsonNode cross = prompts.Object("crossPromotion");
  c.prompts.crossPromotion.title = cross.String("title");
  c.prompts.crossPromotion.message = cross.String("message");
  for (const engine::JsonNode& g : cross.Array("games").Items()) c.prompts.crossPromotion.games.push_back(g.AsString());
  // An empty games list counts as an error of the file, so Load later returns false.
  if (c.prompts.crossPromotion.games.empty()) cross["games"].Fail("at least one game");
  c.prompts.crossPromotion.never = cross.String("never");
  c.prompts.crossPromotion.close = cross.String("close");
  c.crossPromotionSessionInterval = cross.Int("sessionInterval", 0, 1000);
  for (const engine::JsonNode& e : root.Array("remoteData").Items()) {
    RemoteDataDefault d;
    d.name = e.String("name");
    // The names stand in enum order, so the index is the value: "BOOLEAN" gives 2. A negative
    // index for no match is raised to 0, which keeps the cast on a real enumerator.
    d.type = static_cast<DataType>(std::max(0, e.OneOf("type", {"NUMBER", "STRING", "BOOLEAN", "JSON"})));
    // Only the member that fits the type is filled; the others keep their struct defaults, so
    // readers must look at type first.
    switch (d.type) {
      case DataType::NUMBER: d.number = e.Int("default"); break;
      case DataType::BOOLEAN: d.boolean = e.Bool("default"); break;
      case DataType::STRING:
      case DataType::JSON: d.text = e.String("default"); break;
    }
    c.remoteData.push_back(d);
  }
  engine::JsonNode milestones = root.Object("sessionMilestones");
  for (std::size_t i = 0; i < c.sessionMilestones.size(); ++i) c.sessionMilestones[i] = milestones.Bool(kMilestoneKeys[i]);
  c.deviceSettingsJson = root.String("deviceSettingsJson", "");
  engine::JsonNode ads = root.Object("adsSettings");
  // A section whose reader returns nothing leaves the defaults in place.
  if (auto device = AdsSettingsJson::ReadDeviceSettings(ads["deviceSettings"]))
    c.adsSettings.deviceSettings = AdsSettingsJson::FromJson(*device);
  if (auto lowEnd = AdsSettingsJson::ReadLowEndDevices(ads["lowEndDevices"])) c.adsSettings.lowEndDevices = *lowEnd;
  if (!file->ok()) return false;
  out = std::move(c);
  return true;
}

}  // namespace game

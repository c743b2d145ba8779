#pragma once
// Everything authored that the game reads at start, loaded once from the content folder.
// A bad file is reported (file, field, what was expected and found) and skipped; the rest loads.
#include <string>
#include <vector>

#include <map>

#include "engine/anim/AnimationLibrary.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "game/content/MenuContent.h"
#include "game/content/AdsContent.h"
#include "game/content/DailyRewardContent.h"
#include "game/content/SmallPopUpsContent.h"
#include "game/content/Strings.h"
#include "game/content/Strings.h"
#include "game/content/Tuning.h"
#include "game/content/FootballCatalogue.h"
#include "game/content/LevelEndContent.h"
#include "game/content/LevelTemplate.h"
#include "game/content/LightingScriptable.h"
#include "game/content/Kits.h"
#include "game/rules/LevelAdvance.h"
#include "game/content/StadiumLook.h"

namespace game {

// The close button the pop-up builder puts on a panel.
struct CloseSpec {
  std::string text = "Close";
  // At the right end of the card's heading band, below the header bar.
  engine::Vec2 anchor{0.95f, 1};
  engine::Vec2 position{-16, -178};
  engine::Vec2 size{200, 104};
};

struct PanelSpec {
  std::string field;  // the registry field it fills, e.g. "_levelFailedPopUp"
  std::string title;
  engine::Color color;
  bool activeAtStart = false;
  bool blocksInput = true;  // a hint drawn over play lets presses through
  // How the player leaves it: "close" (a close button from `close`), "button" (a button of the
  // panel's own, wired in code), "self" (it goes by itself) or "through" (presses go through).
  std::string wayOut = "close";
  CloseSpec close;
};

// How one button looks, by its object's name: a drawn icon and, where set, its word.
struct ButtonLook {
  std::string icon;
  bool hasLabel = false;
  std::string label;
};

struct UiContent {
  engine::Vec2 referenceResolution{1080, 1920};
  engine::Color headerColor{0.08f, 0.1f, 0.16f, 0.9f};
  engine::Color coinColor{1.0f, 0.8f, 0.1f, 1.0f};
  engine::Color keyColor{0.95f, 0.75f, 0.2f, 1.0f};
  float headerHeight = 150;  // reference units; panel titles sit below it
  engine::Color zoneBadgeColor{0.98f, 0.8f, 0.15f, 1.0f};
  engine::Color zoneTextColor{0.08f, 0.1f, 0.16f, 1.0f};
  engine::Vec2 zoneMarkerSize{56, 56};  // one level of the zone in the zone bar
  engine::Color panelColor{0.1f, 0.12f, 0.2f, 0.92f};  // a panel that names no colour of its own
  float minReferenceSide = 160, maxReferenceSide = 16384;
  // Registry fields the header bar fills itself, so no panel stands in for them.
  std::vector<std::string> builtWithHeader{"_headerCoinsObject", "_headerKeysObject"};
  // Built-in panels that differ from a plain one: the start screen's tap-to-continue is up at
  // start, the hand hint lets presses through.
  std::vector<PanelSpec> specialPanels{
      {"_tapToContinuePopUp", "Tap To Continue", {0, 0, 0, 0.4f}, true, true, "close",
       CloseSpec{"Tap To Continue", {0.5f, 0.5f}, {0, 0}, {700, 160}}},
      {"_handTutorialPopUp", "Hand Hint", {0, 0, 0, 0}, false, false, "through", {}},
      // It leads on to the next panel or level by itself.
      {"_rewardProgressPopUp", "Reward Progress", {0.1f, 0.12f, 0.2f, 0.92f}, false, true, "self", {}}};
  std::vector<PanelSpec> panels;  // one per registry field: content's, else a built-in default
  PanelSpec DefaultPanel(const std::string& field) const;
  std::map<std::string, ButtonLook> buttons;
  engine::Color goalRibbonColor{0.05f, 0.08f, 0.16f, 0.85f}, goalTextColor{1.0f, 0.84f, 0.1f, 1.0f};
  // The ribbon's band, as shares of the screen height from its bottom: under the goal mouth of
  // the goal view and the score above it.
  float goalBannerBottom = 0.2f, goalBannerTop = 0.34f;
  double goalBannerSeconds = 1.0;
  engine::Color pauseDimColor{0, 0, 0, 0.6f}, pauseSignColor{1, 1, 1, 1};
  engine::Color cardColor{0.15f, 0.18f, 0.3f, 1};
  engine::Color cardBandColor{0.25f, 0.28f, 0.39f, 1};  // the heading band along a card's top
  engine::Color textShadow{0, 0, 0, 0.6f};    // under the HUD's texts over the 3D view
  engine::Color zoneBarColor{0.08f, 0.1f, 0.16f, 0.6f};  // the plate behind the zone bar
  // The settings panel: the text sizes offered (small, normal, large) and a volume step.
  float textScales[3] = {0.85f, 1.0f, 1.2f};
  float volumeStep = 0.1f;
  std::string levelLabel = "Level ";  // before the level's number, under the header
};

struct SoundContent {
  std::map<std::string, engine::AudioClip> clips;  // by name
  std::map<std::string, std::string> roles;        // role (e.g. "clickSound") -> clip name
  std::vector<std::string> grunts;
  engine::AudioClip Clip(const std::string& name) const;
  engine::AudioClip Role(const std::string& role) const { auto it = roles.find(role); return it == roles.end() ? engine::AudioClip{} : Clip(it->second); }
};

struct GameContent {
  std::string dir;
  Strings strings;  // the player-facing texts of every language
  std::vector<LevelTemplate> levels;  // in play order
  std::vector<int> levelZonesNumber;  // levels per zone index
  // Zone sizes and the zone count size work at every level end (the zone header, the advance):
  // larger values are reported and clamped.
  static constexpr int kMaxZoneLevels = 1000;
  static constexpr std::size_t kMaxZones = 1000;
  LevelWrap levelWrap;                // where play goes on after the last template
  std::vector<ZoneKits> zoneKits;     // per zone index; may be shorter (the last one goes on)
  UiContent ui;
  DailyRewardContent dailyReward;
  SmallPopUpsContent smallPopUps;
  Tuning tuning;
  SoundContent sounds;
  LightingLibrary lighting;
  StadiumLook stadium;
  FootballCatalogue footballs;
  LevelEndContent levelEnd;
  engine::AnimationLibrary animations;
  MenuContent menus;
  AdsContent ads;
  std::vector<std::string> skippedFiles;

  static GameContent Load(const std::string& dir);
  // The content folder: the given one, else $KICKABOUT_CONTENT, else the project's content/.
  static std::string ResolveDir(const std::string& given);
};

}  // namespace game

/*
 * Gathers the content folder into one GameContent, which GameContent::Load fills by running a
 * loader for each area in turn. The loaders here share that object: they write their own part of
 * it and add files that failed to skippedFiles. Some keep the good fields of a bad file, while
 * others take a file only as a whole. A missing file does not stop the load, so the caller always
 * gets an object back and can look at skippedFiles to see what fell out.
 */
#include "game/content/GameContent.h"
#include "engine/core/ProjectTree.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"
#include "engine/json/JsonNode.h"
#include "engine/json/ListContentFiles.h"
#include "game/player/PanelSwitch.h"


namespace game {

using engine::ContentFile;
using engine::JsonNode;
using engine::Log;

namespace {

// Templates load before levels.json because the wrap level is limited by how many of them were
// accepted. A skipped template leaves no gap, so an index into levels counts only the accepted
// ones.
void LoadLevels(GameContent& c) {
  std::string dir = c.dir + "/levels";
  for (const std::string& path : engine::ListContentFiles(dir, ".json")) {
    auto file = ContentFile::Load(path);
    LevelTemplate t;
    // The null test must come first, since Parse is given the dereferenced file.
    if (!file || !LevelTemplate::Parse(*file, t)) {
      Log::Error("Level template skipped: " + path);
      c.skippedFiles.push_back(path);
      continue;
    }
    c.levels.push_back(std::move(t));
  }
  auto index = ContentFile::Load(c.dir + "/levels.json");
  if (index) {
    c.levelZonesNumber = index->root().IntList("levelZonesNumber");
    // Zones past the limit are reported and cut off; the earlier ones stay in use.
    if (c.levelZonesNumber.size() > GameContent::kMaxZones) {
      index->root()["levelZonesNumber"].Fail("at most " + std::to_string(GameContent::kMaxZones) + " zones");
      c.levelZonesNumber.resize(GameContent::kMaxZones);
    }
    // One report covers the whole list, however many counts are out of range, while every bad
    // count is still clamped: 0 becomes 1.
    bool reported = false;
    for (int& n : c.levelZonesNumber)
      if (n < 1 || n > GameContent::kMaxZoneLevels) {
        if (!reported)
          index->root()["levelZonesNumber"].Fail("level counts from 1 to " + std::to_string(GameContent::kMaxZoneLevels));
        reported = true;
        n = std::clamp(n, 1, GameContent::kMaxZoneLevels);
      }
    if (index->root().Has("wrap")) {
      // Within the list of templates that loaded: out of range is reported and clamped.
      JsonNode wrap = index->root().Object("wrap");
      // The cast to int comes before the subtraction, since an unsigned 0 - 1 would wrap to a huge
      // number. With 40 templates the last index is 39; with none, max gives 0.
      int last = std::max(0, static_cast<int>(c.levels.size()) - 1);
      c.levelWrap.level = wrap.Int("level", 0, last, c.levelWrap.level);
      c.levelWrap.subLevelZone = wrap.Int("subLevelZone", 0, 1000, c.levelWrap.subLevelZone);
    }
    for (const JsonNode& z : index->root()["zones"].Items()) {
      // The starting kit is passed by value and supplies the fallbacks for gloves, stripe and
      // sleeves. Shirt, shorts and socks are read without one.
      auto kit = [](const JsonNode& k, Kit out) {
        out.shirt = k.ColorAt("shirt");
        out.shorts = k.ColorAt("shorts");
        out.socks = k.ColorAt("socks");
        out.gloves = k.ColorAt("gloves", out.gloves);
        out.stripe = k.ColorAt("stripe", out.stripe);
        out.longSleeves = k.Bool("longSleeves", out.longSleeves);
        return out;
      };
      Kit keeper;
      // Keepers wear long sleeves unless the zone's keeperKit says otherwise.
      keeper.longSleeves = true;
      c.zoneKits.push_back({kit(z.Object("kit"), Kit{}), kit(z.Object("keeperKit"), keeper)});
    }
    // The file can be listed here although its values, clamped where needed, are already in c.
    if (!index->ok()) c.skippedFiles.push_back(index->name());
  } else {
    c.skippedFiles.push_back(c.dir + "/levels.json");
  }
}

// A bad field falls back to its default and the rest of the file still loads; a panel naming
// no registry field is left out.
void LoadUi(GameContent& c) {
  // Built in a local object and moved into c at the end, after the panels that the file does not
  // describe have been added.
  UiContent ui;
  auto file = ContentFile::Load(c.dir + "/ui.json");
  if (file) {
    JsonNode root = file->root();
    // The pair travels as a Vec3 with an unused z, because it is read through Vec3At.
    engine::Vec3 res = root.Vec3At("referenceResolution", engine::Vec3(ui.referenceResolution.x, ui.referenceResolution.y, 0));
    if (res.x >= ui.minReferenceSide && res.y >= ui.minReferenceSide && res.x <= ui.maxReferenceSide &&
        res.y <= ui.maxReferenceSide) {
      ui.referenceResolution = {res.x, res.y};
    } else {
      root["referenceResolution"].Fail("a width and height from " + std::to_string(int(ui.minReferenceSide)) + " to " +
                                       std::to_string(int(ui.maxReferenceSide)));
    }
    ui.headerColor = root.ColorAt("headerColor", ui.headerColor);
    ui.coinColor = root.ColorAt("coinColor", ui.coinColor);
    ui.keyColor = root.ColorAt("keyColor", ui.keyColor);
    ui.headerHeight = root.Float("headerHeight", 40.0f, 600.0f, ui.headerHeight);
    ui.zoneBadgeColor = root.ColorAt("zoneBadgeColor", ui.zoneBadgeColor);
    ui.zoneTextColor = root.ColorAt("zoneTextColor", ui.zoneTextColor);
    {
      engine::Vec3 m = root.Vec3At("zoneMarkerSize", engine::Vec3(ui.zoneMarkerSize, 0));
      ui.zoneMarkerSize = {m.x, m.y};
    }
    const auto& names = PanelFieldNames();
    for (const JsonNode& p : root.Array("panels").Items()) {
      // Starts from the built-in panel of that name, so an entry needs to state only what differs.
      PanelSpec s = ui.DefaultPanel(p.String("field", ""));
      if (std::find(names.begin(), names.end(), s.field) == names.end()) {
        p["field"].Fail("a panel field of the pop-up registry");
        continue;
      }
      s.title = p.String("title", s.title);
      s.color = p.ColorAt("color", s.color);
      s.activeAtStart = p.Bool("activeAtStart", s.activeAtStart);
      s.blocksInput = p.Bool("blocksInput", s.blocksInput);
      static constexpr const char* kWayOuts[] = {"close", "button", "self", "through"};
      // The -1 marks a missing or unknown value, and the panel then keeps the way out it started
      // with.
      int wayOut = p.OneOf("wayOut", {kWayOuts[0], kWayOuts[1], kWayOuts[2], kWayOuts[3]}, -1);
      if (wayOut >= 0) s.wayOut = kWayOuts[wayOut];
      // Reported, and the panel still gets the built-in close button.
      if (s.wayOut == "close" && !p.Has("close")) p["close"].Fail("a close button (a panel needs a way out)");
      if (p.Has("close")) {
        // Within this block c is the JSON node of the close button and hides the GameContent
        // parameter.
        JsonNode c = p.Object("close");
        s.close.text = c.String("text", s.close.text);
        // The current value is the fallback, so a key left out changes nothing. A list of any
        // length other than two is reported and the old pair stays.
        auto pair = [&c](const char* key, engine::Vec2& out) {
          std::vector<float> v = c.FloatList(key, {out.x, out.y});
          if (v.size() == 2)
            out = {v[0], v[1]};
          else
            c[key].Fail("two numbers [x, y]");
        };
        pair("anchor", s.close.anchor);
        pair("position", s.close.position);
        pair("size", s.close.size);
      }
      ui.panels.push_back(std::move(s));
    }
  }
  if (file) {
    JsonNode root = file->root();
    ui.cardColor = root.ColorAt("cardColor", ui.cardColor);
    ui.cardBandColor = root.ColorAt("cardBandColor", ui.cardBandColor);
    ui.textShadow = root.ColorAt("textShadow", ui.textShadow);
    ui.zoneBarColor = root.ColorAt("zoneBarColor", ui.zoneBarColor);
    ui.levelLabel = root.String("levelLabel", ui.levelLabel);
    JsonNode goal = root["goalBanner"];
    ui.goalRibbonColor = goal.ColorAt("ribbon", ui.goalRibbonColor);
    ui.goalTextColor = goal.ColorAt("text", ui.goalTextColor);
    ui.goalBannerSeconds = goal.Float("seconds_s", 0.1f, 10.0f, static_cast<float>(ui.goalBannerSeconds));
    ui.goalBannerBottom = goal.Float("bottom", 0.0f, 0.95f, ui.goalBannerBottom);
    // The top must clear the bottom by at least 0.05, so this line has to follow the read of
    // goalBannerBottom. A bottom of 0.6 allows a top from 0.65 to 1, and the default is raised to
    // 0.65 if it was lower. The bottom's own limit of 0.95 keeps that range from turning inside
    // out.
    ui.goalBannerTop = goal.Float("top", ui.goalBannerBottom + 0.05f, 1.0f, std::max(ui.goalBannerTop, ui.goalBannerBottom + 0.05f));
    JsonNode settings = root["settings"];
    const char* sizes[] = {"textSmall", "textNormal", "textLarge"};
    for (int i = 0; i < 3; ++i) ui.textScales[i] = settings.Float(sizes[i], 0.5f, 2.0f, ui.textScales[i]);
    ui.volumeStep = settings.Float("volumeStep", 0.01f, 0.5f, ui.volumeStep);
    JsonNode pause = root["pause"];
    ui.pauseDimColor = pause.ColorAt("dim", ui.pauseDimColor);
    ui.pauseSignColor = pause.ColorAt("sign", ui.pauseSignColor);
    JsonNode buttons = root["buttons"];
    for (const std::string& name : buttons.Keys()) {
      JsonNode b = buttons.Object(name);
      ButtonLook look;
      look.icon = b.String("icon", "");
      // Kept apart from the text, so a label authored as empty can be told from no label at all.
      look.hasLabel = b.Has("label");
      look.label = b.String("label", "");
      ui.buttons[name] = std::move(look);
    }
  }
  // Makes sure that each registry field outside builtWithHeader ends up with a panel. One missing
  // from a loaded file is reported and then added from DefaultPanel; with no file the panels are
  // added without that report.
  for (const std::string& name : PanelFieldNames()) {
    if (std::count(ui.builtWithHeader.begin(), ui.builtWithHeader.end(), name)) continue;
    bool described = std::any_of(ui.panels.begin(), ui.panels.end(), [&](const PanelSpec& s) { return s.field == name; });
    if (described) continue;
    if (file) file->root()["panels"].Fail("a panel for " + name);
    ui.panels.push_back(ui.DefaultPanel(name));
  }
  // Only a file that could not be loaded is listed here; field errors in ui.json do not add it.
  if (!file) c.skippedFiles.push_back(c.dir + "/ui.json");
  c.ui = std::move(ui);
}

// Three files feed one Tuning, each with its own rule for errors. The last two loops top up the
// names to 50 defenders and 10 keepers, numbering from the current size plus one: with 48 authored
// names the added ones are "Player 49" and "Player 50".
void LoadTuning(GameContent& c) {
  // Each bad field keeps its built-in default; the file's other fields still count.
  if (auto file = ContentFile::Load(c.dir + "/tuning.json")) {
    c.tuning.Read(file->root());
  } else {
    c.skippedFiles.push_back(c.dir + "/tuning.json");
  }
  if (auto file = ContentFile::Load(c.dir + "/names.json")) {
    // Names are read into a copy that replaces c.tuning only if the file is good, so a half-read
    // list is never used. The copy is taken after tuning.json was read and so carries its values
    // along.
    Tuning t = c.tuning;
    t.ReadNames(file->root());
    if (file->ok())
      c.tuning = std::move(t);
    else
      c.skippedFiles.push_back(file->name());
  } else {
    c.skippedFiles.push_back(c.dir + "/names.json");
  }
  if (auto file = ContentFile::Load(c.dir + "/bodies.json")) {
    // Read straight into the live tuning: parts that passed stay in use even when the file is then
    // listed as skipped.
    c.tuning.body.Read(file->root());
    if (!file->ok()) c.skippedFiles.push_back(file->name());
  } else {
    c.skippedFiles.push_back(c.dir + "/bodies.json");
  }
  // Without authored names every defender still gets one.
  while (c.tuning.playerNames.size() < 50) c.tuning.playerNames.push_back("Player " + std::to_string(c.tuning.playerNames.size() + 1));
  while (c.tuning.goalkeeperNames.size() < 10) c.tuning.goalkeeperNames.push_back("Keeper " + std::to_string(c.tuning.goalkeeperNames.size() + 1));
}

void LoadStadium(GameContent& c) {
  // Each bad field keeps its built-in default; the file's other fields still count.
  if (auto file = ContentFile::Load(c.dir + "/stadium.json")) {
    c.stadium.Read(file->root());
    // Being listed here does not undo the read; the good fields remain in c.stadium.
    if (!file->ok()) c.skippedFiles.push_back(file->name());
  } else {
    c.skippedFiles.push_back(c.dir + "/stadium.json");
  }
}

// All or nothing: one bad field drops the whole file and leaves c.sounds as it was, unlike the
// tuning and stadium loaders.
void LoadSounds(GameContent& c) {
  auto file = ContentFile::Load(c.dir + "/sounds.json");
  if (!file) {
    c.skippedFiles.push_back(c.dir + "/sounds.json");
    return;
  }
  SoundContent s;
  JsonNode root = file->root();
  for (const JsonNode& clip : root.Array("clips").Items()) {
    engine::AudioClip a{clip.String("name"), clip.Float("length_s", 0.01f, 600.0f),
                        clip.Int("rate_hz", engine::kAudioMinClipRate, engine::kAudioOutputRate, engine::kAudioOutputRate),
                        clip.Bool("on_demand", false)};
    // Clips are keyed by name, so a repeated name replaces the earlier clip.
    s.clips[a.name] = a;
  }
  // Must run after the clips are in, because each role is checked against s.clips. An unknown clip
  // fails the file, so a role pointing nowhere does not reach c.sounds.
  for (const std::string& role : root.Object("roles").Keys()) {
    std::string name = root["roles"].String(role);
    if (!s.clips.count(name)) root["roles"][role].Fail("the name of a clip in $.clips");
    s.roles[role] = name;
  }
  s.grunts = root.StringList("grunts", {});
  if (!file->ok()) {
    c.skippedFiles.push_back(file->name());
    return;
  }
  c.sounds = std::move(s);
}

}  // namespace

// A panel the content does not describe is still built, plain, so every flow keeps its way on.
PanelSpec UiContent::DefaultPanel(const std::string& field) const {
  // A special panel wins over the plain one built below.
  for (const PanelSpec& s : specialPanels)
    if (s.field == field) return s;
  PanelSpec s;
  s.field = field;
  // One leading underscore is dropped for the title, so "_shop" shows as "shop", while a lone "_"
  // stays because nothing would be left of it.
  s.title = field.size() > 1 && field[0] == '_' ? field.substr(1) : field;
  s.color = panelColor;
  return s;
}

// Looks up with find, which adds no entry for an unknown name; such a name gives a
// default-constructed clip.
engine::AudioClip SoundContent::Clip(const std::string& name) const {
  auto it = clips.find(name);
  return it == clips.end() ? engine::AudioClip{} : it->second;
}

// The first source that is not empty wins: the argument, then the environment variable, then the
// project's content folder. A variable set to nothing counts as unset, and the pointer is tested
// before it is read because getenv returns null for an unknown name.
std::string GameContent::ResolveDir(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("KICKABOUT_CONTENT"); env && *env) return env;
  return engine::ProjectTree::Path("content");
}

// A missing folder is only logged; the loaders still run, so the result holds built-in values
// where they have them. LoadLevels, LoadUi, LoadTuning, LoadSounds and LoadStadium append to
// c.skippedFiles themselves.
GameContent GameContent::Load(const std::string& dir) {
  GameContent c;
  c.dir = dir;
  if (!std::filesystem::is_directory(dir)) Log::Error("Content folder not found: " + dir);
  LoadLevels(c);
  LoadUi(c);
  // Strings, lighting and animations are not given skippedFiles, so the count logged at the end
  // says nothing about them.
  c.strings = Strings::Load(c.dir);
  c.dailyReward = DailyRewardContent::Load(c.dir + "/dailyreward.json", &c.skippedFiles);
  c.smallPopUps = SmallPopUpsContent::Load(c.dir + "/smallpopups.json", &c.skippedFiles);
  LoadTuning(c);
  LoadSounds(c);
  LoadStadium(c);
  c.lighting = LightingScriptable::LoadLibrary(c.dir + "/lighting.json");
  c.animations = engine::AnimationLibrary::Load(c.dir + "/animations");
  c.menus = MenuContent::Load(c.dir, c.skippedFiles);
  // The next three loaders report failure by returning false, so their paths are recorded here.
  if (!c.footballs.Load(c.dir + "/footballs.json")) c.skippedFiles.push_back(c.dir + "/footballs.json");
  if (!c.levelEnd.Load(c.dir + "/levelend.json")) c.skippedFiles.push_back(c.dir + "/levelend.json");
  if (!AdsContent::Load(c.dir + "/ads.json", c.ads)) c.skippedFiles.push_back(c.dir + "/ads.json");
  Log::Info("Content loaded from " + dir + ": " + std::to_string(c.levels.size()) + " level templates, " +
            std::to_string(c.skippedFiles.size()) + " files skipped");
  return c;
}

}  // namespace game

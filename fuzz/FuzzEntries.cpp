/*
 * Feeds raw fuzz bytes to the engine's parsers and loaders, then reads back whatever they accept
 * and throws the results away: a finding is a crash or a sanitizer report, not a wrong value.
 * Inputs that must come from disk are written to a scratch folder and loaded by path; the others
 * are handed over in memory. That folder is shared by the whole process and emptied by
 * WriteScratch, so two entries must not run at the same time.
 */
#include "fuzz/FuzzEntries.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/InputReplay.h"
#include "engine/json/ContentFile.h"
#include "engine/json/JsonNode.h"
#include "engine/json/JsonParse.h"
#include "engine/services/RemoteConfig.h"
#include "engine/store/Store.h"
#include "game/content/GameContent.h"

namespace fuzz {

namespace {
namespace fs = std::filesystem;

// Borrows the bytes without copying them or adding a terminator, so the view is good only as long
// as the entry's data.
std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// One scratch folder per process, emptied before each input.
const fs::path& Scratch() {
  // The initialiser runs on the first call only, and that is also the moment the log echo goes
  // off.
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("ka-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    engine::Log::SetEcho(false);
    return d;
  }();
  return dir;
}

fs::path WriteScratch(const char* name, std::string_view bytes) {
  std::error_code ec;
  for (auto& e : fs::directory_iterator(Scratch(), ec)) fs::remove_all(e.path(), ec);
  fs::path file = Scratch() / name;
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // caller opens it.
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

// Makes every typed read on a node whatever its kind, so mismatched reads are tried too. The root
// is depth 0 and depth 80 is still read; stopping at 81 bounds the recursion.
void ReadAll(const engine::JsonNode& n, int depth) {
  if (depth > 80) return;
  (void)n.AsInt();
  (void)n.AsInt(-5, 5);
  (void)n.AsFloat(-1.0f, 1.0f);
  (void)n.AsBool();
  (void)n.AsString();
  (void)n.AsVec3();
  (void)n.AsColor();
  for (const std::string& key : n.Keys()) {
    (void)n.Int(key, 0);
    (void)n.Float(key, 0.0f, 1.0f, 0.5f);
    (void)n.String(key, "");
    (void)n.IntList(key, {});
    (void)n.OneOf(key, {"a", "b"}, 0);
    ReadAll(n[key], depth + 1);
  }
  for (const engine::JsonNode& item : n.Items()) ReadAll(item, depth + 1);
}

void Walk(const nlohmann::json& j, int depth) {
  if (depth > 80) return;
  if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      (void)k;
      Walk(v, depth + 1);
    }
  } else if (j.is_array()) {
    for (auto& v : j) Walk(v, depth + 1);
  } else if (j.is_number()) {
    (void)j.get<double>();
  } else if (j.is_string()) {
    (void)j.get_ref<const std::string&>().size();
  }
}
}  // namespace

void ContentFile(const std::uint8_t* data, std::size_t size) {
  // Must be a named object: an unnamed temporary would end on this line and capture nothing of the
  // parsing below.
  engine::Log::Capture quiet;
  if (auto f = engine::ContentFile::FromText("fuzz.json", Text(data, size))) ReadAll(f->root(), 0);
}

void GameContentFiles(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet;
  static constexpr const char* kFiles[] = {
      "achievements.json", "ads.json",   "bodies.json", "countries.json",    "dailyreward.json", "footballs.json",
      "levelend.json",     "levels.json", "lighting.json", "names.json",     "shop.json",        "shots.json",
      "smallpopups.json",  "sounds.json", "tuning.json",   "ui.json",        "wheel.json",       "levels/000_fuzz.json"};
  const fs::path dir = WriteScratch("empty", {}).parent_path() / "content";  // emptied, then the folder
  std::error_code ec;
  // An output stream does not create folders, so without this step none of the files below would
  // be written.
  fs::create_directories(dir / "levels", ec);
  for (const char* name : kFiles)
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  (void)game::GameContent::Load(dir.string());
}

void StoreFile(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet;
  WriteScratch("store.db", Text(data, size));
  const std::string dir = Scratch().string();
  std::string error;
  // The read-only store is gone when this statement ends, before the store is opened for writing.
  if (auto printed = engine::Store::OpenReadOnly(dir, &error)) (void)printed->Entries();
  auto store = engine::Store::Open(dir);
  // Each key is read as all three types, whatever type it was stored as.
  for (const engine::StoreEntry& e : store->Entries()) {
    (void)store->GetInt(e.key, 0);
    (void)store->GetFloat(e.key, 0.0f);
    (void)store->GetString(e.key, "");
  }
  store->SetInt("_coins", 1);
  // At most the first 64 bytes become the name: 10 bytes are all used, 500 are cut to 64, possibly
  // inside a UTF-8 character.
  store->SetString("_playerName", std::string(Text(data, size < 64 ? size : 64)));
  store->Save();
}

void ReplayFile(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet;
  fs::path file = WriteScratch("input.rec", Text(data, size));
  if (auto replay = engine::InputReplay::Load(file.string())) {
    for (const engine::InputFrame& f : replay->frames()) {
      (void)replay->EventsForFrame(f.frame);
      (void)replay->KeysForFrame(f.frame);
    }
    (void)replay->lastFrame();
  }
}

void RemoteConfigJson(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet;
  // The game's own reader, with the keys it listens for (as the ad layer asks for them).
  static const bool configured = [] {
    // Set up once per process, so later inputs are applied to the same configuration.
    engine::RemoteConfig::Reset();
    engine::RemoteConfig::Configure("", Scratch().string(), {});
    engine::RemoteConfig::SetKnownKeys({{"Device_Settings", engine::RemoteValueType::Json, 0, false, {}},
                                        {"LowEndDevices", engine::RemoteValueType::String, 0, false, {}}});
    return true;
  }();
  (void)configured;
  engine::RemoteConfig::ApplyBody("fuzz remote config", std::string(Text(data, size)));
  (void)engine::RemoteConfig::Values();
  nlohmann::json j;
  std::string error;
  if (engine::ParseJson(Text(data, size), j, &error)) Walk(j, 0);
  // Parsed again into the type that keeps keys in document order. Dumping with the replace handler
  // substitutes invalid UTF-8, where the default handler would throw.
  nlohmann::ordered_json o;
  if (engine::ParseJson(Text(data, size), o, &error)) (void)o.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).size();
}

}  // namespace fuzz

#pragma once
// Internal to engine/json: the parsed document behind a ContentFile and its JsonNodes.
// Only this module's sources include it; it is the one place nlohmann types appear.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine::internal {

// ordered_json keeps keys in the order they were written, so presets and Keys() read as authored.
using Json = nlohmann::ordered_json;

struct ContentFileImpl {
  std::string name;
  Json doc;
  std::vector<std::string> errors;
  // Keys the reader asked for (their values) and objects it asked a key of, so the keys it never
  // asked for can be told apart from values it took whole.
  std::unordered_set<const Json*> looked;
  std::unordered_set<const Json*> opened;
  bool warnUnknownKeys = false;  // on for files loaded from disk: told when the last reader goes
  std::vector<std::string> unknownKeys;

  ~ContentFileImpl();
  // Logs "<name>: <path>: unknown key, ignored" for every key of a read object that was never
  // asked for; a "comment" key is the author's note and never unknown.
  void FindUnknownKeys();

  // Records and logs "<name>: <path>: expected <expected>, found <found>" once.
  void Report(std::string_view path, std::string_view expected, std::string_view found);
};

// How a value reads in an error message: `string "big"`, `2.5`, `array [1,2]`, `nothing`.
std::string DescribeJson(const Json* value);
// Shortest text that reads back to the same float / double.
std::string ShortestNumber(float v);
std::string ShortestNumber(double v);

}  // namespace engine::internal

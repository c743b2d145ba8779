#pragma once
// The 32 named layers objects live on, and masks of them for queries.
// Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; the others are free.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  int value = 0;
  LayerMask() = default;
  LayerMask(int v) : value(v) {}
  operator int() const { return value; }

  // -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // Unknown names are skipped.
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(const std::vector<std::string>& names);
  // Names a user layer (3 and 6..31). Built-in layers keep their names; returns false and logs.
  static bool SetLayerName(int layer, std::string name);
  // Back to the built-in names only.
  static void ResetLayerNames();
};

}  // namespace engine

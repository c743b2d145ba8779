/*
 * Maps the 32 layer numbers to names and turns lists of names into bit masks. The names sit in one
 * table, filled with the built-in ones on first use and shared by the whole program: lookups scan
 * it, SetLayerName writes to its free slots and ResetLayerNames fills it afresh.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::array<std::string, LayerMask::kLayerCount> BuiltInNames() {
  std::array<std::string, LayerMask::kLayerCount> n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = BuiltInNames();
  return names;
}

bool BuiltIn(int layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Free slots hold empty strings, so an empty name would otherwise match layer 3, the first of
  // them.
  if (name.empty()) return -1;
  auto& n = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (n[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto name : names) {
    int l = NameToLayer(name);
    // "Water" is layer 4 and adds 1 << 4 = 16; with "UI", which adds 32, the mask is 48.
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  int mask = 0;
  for (auto& name : names) {
    int l = NameToLayer(name);
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Error("SetLayerName: layer " + std::to_string(layer) + " is out of range 0..31");
    return false;
  }
  if (BuiltIn(layer)) {
    Log::Error("SetLayerName: layer " + std::to_string(layer) + " is built in ('" + Names()[layer] +
               "') and keeps its name");
    return false;
  }
  // Two layers may share a name; NameToLayer then gives the lower one.
  Names()[layer] = std::move(name);
  return true;
}

void LayerMask::ResetLayerNames() { Names() = BuiltInNames(); }

}  // namespace engine

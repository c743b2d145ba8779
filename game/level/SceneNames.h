#pragma once
// The game's scenes by name: the short loading scene at app start, and the scene every level is
// played in, loaded afresh for each one.

namespace game {

inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr const char* kGameplaySceneName = "Gameplay";

}  // namespace game

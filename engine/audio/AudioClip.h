#pragma once
// A sound by name and length. The sound bank fills in the samples; the game only names clips.
#include <string>

namespace engine {

struct AudioClip {
  std::string name;
  float length = 0.0f;  // seconds
  explicit operator bool() const { return !name.empty(); }
};

}  // namespace engine

#pragma once
// A named call at a time of a clip, with the optional arguments an event can carry.
#include <string>

namespace engine {

struct AnimationEvent {
  float time = 0;  // seconds from the clip's start
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
};

}  // namespace engine

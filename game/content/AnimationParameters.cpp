/*
 * Builds a LoopAnimationSettings from one JSON object, starting from the struct's defaults and
 * passing each as the fallback of its own field.
 */
#include "game/content/AnimationParameters.h"

#include <initializer_list>
#include <string_view>

#include "engine/json/JsonNode.h"

namespace game {

LoopAnimationSettings LoopAnimationSettings::Read(const engine::JsonNode& n) {
  LoopAnimationSettings s;
  // An element without this object gets plain defaults and no error report.
  if (!n.Exists()) return s;
  // The list follows the order of AnimationType, so "Flip" at index 2 casts to Flip; the fallback
  // 0 is Scale.
  s.animationType = static_cast<AnimationType>(n.OneOf("animationType", {"Scale", "vibration", "Flip"}, 0));
  AnimationParameters& p = s.animationParameters;
  p.minScale = n.Float("minScale", 0.01f, 10.0f, p.minScale);
  p.maxScale = n.Float("maxScale", 0.01f, 10.0f, p.maxScale);
  p.timeDuration = n.Float("timeDuration", 0.01f, 60.0f, p.timeDuration);
  // The fallback index 1 is "Yoyo", the same as the struct's default.
  p.loopType = static_cast<engine::LoopType>(n.OneOf("loopType", {"Restart", "Yoyo", "Incremental"}, 1));
  // Ease names as the tween library spells them.
  if (n.Has("easeType")) {
    std::string name = n.String("easeType", "InOutSine");
    bool found = false;
    // Matching against the library's own names avoids a second table here. If none matches,
    // p.easeType keeps its default and the field is reported.
    for (int i = 0; i < engine::kEaseCount; ++i)
      if (engine::EaseName(static_cast<engine::Ease>(i)) == name) {
        p.easeType = static_cast<engine::Ease>(i);
        found = true;
      }
    if (!found) n["easeType"].Fail("an ease name such as \"InOutSine\"");
  }
  s.delay = n.Float("delay", 0.0f, 60.0f, s.delay);
  s.vibrationStrength = n.Vec3At("vibrationStrength", s.vibrationStrength);
  s.animationDuration = n.Float("animationDuration", 0.01f, 60.0f, s.animationDuration);
  s.delayBetweenLoops = n.Float("delayBetweenLoops", 0.0f, 60.0f, s.delayBetweenLoops);
  s.maxYRotation = n.Float("maxYRotation", -360.0f, 360.0f, s.maxYRotation);
  return s;
}

}  // namespace game

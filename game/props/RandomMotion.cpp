/*
 * Moves an object at constant speed towards a random pixel target and draws a new target on
 * arrival. Start stores the screen size that SetNewPosition needs; Update then steps from
 * ScreenPosition through MoveTowards into SetScreenPosition.
 */
#include "game/props/RandomMotion.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
constexpr float kEdgeMargin = 100.0f;
constexpr float kArrivedPixels = 0.1f;

engine::Vec2 PivotPixels(const engine::RectTransform& rt) {
  const engine::Rect r = rt.ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight());
  return r.min() + rt.pivot * r.size();
}

engine::Vec2 MoveTowards(engine::Vec2 from, engine::Vec2 to, float maxDelta) {
  const engine::Vec2 d = to - from;
  const float m = glm::length(d);
  // A step that would reach or pass the target lands on it exactly. From (0,0) to (30,40) with
  // maxDelta 10 the length is 50, so the result is (6,8).
  if (m <= maxDelta || m == 0.0f) return to;
  return from + d / m * maxDelta;
}
}  // namespace

void RandomMotion::Start() {
  screenBounds = engine::Vec3(static_cast<float>(engine::Camera::pixelWidth()),
                              static_cast<float>(engine::Camera::pixelHeight()), 0.0f);
  SetNewPosition();
}

void RandomMotion::SetNewPosition() {
  newPos = engine::Vec3(engine::Random::Range(kEdgeMargin, screenBounds.x - kEdgeMargin),
                        engine::Random::Range(kEdgeMargin, screenBounds.y - kEdgeMargin), 0.0f);
}

void RandomMotion::Update() {
  const engine::Vec2 target(newPos.x, newPos.y);
  SetScreenPosition(MoveTowards(ScreenPosition(), target, speed * engine::Time::deltaTime()));
  // The position is read back after the move; the tolerance absorbs rounding from the conversion
  // to anchored units.
  if (glm::length(ScreenPosition() - target) < kArrivedPixels) SetNewPosition();
}

engine::Vec2 RandomMotion::ScreenPosition() const {
  if (auto* rt = GetComponent<engine::RectTransform>()) return PivotPixels(*rt);
  const engine::Vec3 p = transform().position();
  return {p.x, p.y};
}

void RandomMotion::SetScreenPosition(engine::Vec2 pixels) {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) {
    const engine::Vec3 p = transform().position();
    transform().SetPosition(engine::Vec3(pixels.x, pixels.y, p.z));
    return;
  }
  // Pixels per anchored unit, measured rather than rebuilt from the canvas and parent scales.
  const engine::Vec2 start = rt->anchoredPosition;
  const engine::Vec2 at = PivotPixels(*rt);
  // A trial shift by one unit gives the scale: if it moves the pivot from 300 to 302 pixels,
  // reaching 310 takes 5 units.
  rt->anchoredPosition = start + engine::Vec2(1.0f);
  const engine::Vec2 perUnit = PivotPixels(*rt) - at;
  rt->anchoredPosition = start;
  // An axis that did not move in the trial, such as one scaled to zero, keeps its start value
  // instead of dividing by zero.
  for (int i = 0; i < 2; ++i)
    if (std::fabs(perUnit[i]) > 1e-6f) rt->anchoredPosition[i] = start[i] + (pixels[i] - at[i]) / perUnit[i];
}

}  // namespace game

/*
 * Reads keys, pad buttons and the stick through the engine's input and turns them into game
 * actions. The methods keep no state of their own; the one memory needed, whether the stick was
 * already out, belongs to the caller of FocusStep.
 */
#include "game/player/GameControls.h"

#include <cmath>

#include "engine/input/Input.h"

namespace game {

using engine::Input;
using engine::Key;
using engine::Vec2;

namespace {
constexpr float kStickStep = 0.5f;  // how far the stick must go out to step the focus

bool AnyDown(std::initializer_list<Key> keys) {
  for (Key k : keys)
    if (Input::GetKeyDown(k)) return true;
  return false;
}
}  // namespace

bool GameControls::BackPressed() { return AnyDown({Key::Escape, Key::PadB, Key::PadBack}); }
bool GameControls::PausePressed() { return AnyDown({Key::PadStart}); }
bool GameControls::ConfirmPressed() { return AnyDown({Key::Return, Key::Space, Key::PadA}); }
bool GameControls::KickHeld() { return Input::GetKey(Key::Space) || Input::GetKey(Key::PadA) || Input::GetKey(Key::PadX); }

Vec2 GameControls::Direction() {
  Vec2 d(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Only lengths above 1 are scaled: (1, 1) becomes about (0.71, 0.71), while a half push keeps
  // its half length.
  return len > 1 ? d / len : d;
}

Vec2 GameControls::FocusStep(bool& stickWasOut) {
  Vec2 step(0, 0);
  if (AnyDown({Key::Left, Key::A, Key::PadLeft})) step.x -= 1;
  if (AnyDown({Key::Right, Key::D, Key::PadRight})) step.x += 1;
  if (AnyDown({Key::Up, Key::W, Key::PadUp})) step.y += 1;
  if (AnyDown({Key::Down, Key::S, Key::PadDown})) step.y -= 1;
  Vec2 s = Input::stick();
  bool out = std::fabs(s.x) >= kStickStep || std::fabs(s.y) >= kStickStep;
  // A key step wins over the stick. The larger axis decides and a tie goes sideways, so (0.6,
  // -0.8) steps down.
  if (out && !stickWasOut && step == Vec2(0, 0)) {
    if (std::fabs(s.x) >= std::fabs(s.y))
      step.x = s.x > 0 ? 1.0f : -1.0f;
    else
      step.y = s.y > 0 ? 1.0f : -1.0f;
  }
  // Recorded even when a key gave the step, so a stick still held out adds no step in the next
  // frame.
  stickWasOut = out;
  return step;
}

bool GameControls::AnyControlPressed() {
  for (int k = 0; k < engine::kKeyCount; ++k)
    if (Input::GetKeyDown(static_cast<Key>(k))) return true;
  return false;
}

}  // namespace game

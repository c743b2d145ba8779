#pragma once
// A player's face round his eyes: brows and a mouth on the front of his head. They show
// how the level went for him: raised and smiling when the ball was lost (the win face), knitted
// and down at the corners once it is in his goal (the loss face).
#include "engine/core/Engine.h"

namespace game {

class PlayerFace : public engine::Component {
 public:
  enum class Mood { Plain, Win, Loss };

  engine::Transform* browL = nullptr;
  engine::Transform* browR = nullptr;
  engine::Transform* mouth = nullptr;

  // Builds the face on a head (its front along +z).
  static PlayerFace* Build(engine::GameObject& head, const engine::Color& brows, const engine::Color& lips);
  void SetMood(Mood m);
  Mood mood() const { return mood_; }
  void Update() override;

 private:
  Mood mood_ = Mood::Plain;
};

}  // namespace game

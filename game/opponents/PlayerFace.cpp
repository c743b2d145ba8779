#include "game/opponents/PlayerFace.h"

#include <memory>

#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/GameplayManager.h"
#include "game/opponents/EnemyController.h"

namespace game {

namespace {
// Where the features sit on the head, metres from the head bone (the shapes of bodies.json).
constexpr float kEyeX = 0.036f;  // the brows stand over the eyes
constexpr float kBrowY = 0.126f, kBrowZ = 0.101f;
constexpr float kMouthY = 0.045f, kMouthZ = 0.106f;

engine::Transform* Feature(engine::GameObject& head, const char* name, const std::shared_ptr<const engine::MeshData>& mesh,
                           const engine::Vec3& at, const engine::Color& color) {
  engine::GameObject* g = engine::GameObject::Create(name, &head.transform());
  g->transform().SetLocalPosition(at);
  g->AddComponent<engine::MeshFilter>(mesh);
  auto* r = g->AddComponent<engine::MeshRenderer>();
  r->material.color = color;
  r->castShadows = false;
  return &g->transform();
}
}  // namespace

PlayerFace* PlayerFace::Build(engine::GameObject& head, const engine::Color& brows, const engine::Color& lips) {
  static const auto brow = std::make_shared<const engine::MeshData>(engine::MeshData::Box({0.032f, 0.008f, 0.01f}));
  static const auto mouth = std::make_shared<const engine::MeshData>(engine::MeshData::Box({0.038f, 0.009f, 0.01f}));
  auto* face = head.AddComponent<PlayerFace>();
  face->browL = Feature(head, "BrowL", brow, {kEyeX, kBrowY, kBrowZ}, brows);
  face->browR = Feature(head, "BrowR", brow, {-kEyeX, kBrowY, kBrowZ}, brows);
  face->mouth = Feature(head, "Mouth", mouth, {0, kMouthY, kMouthZ}, lips);
  return face;
}

void PlayerFace::SetMood(Mood m) {
  mood_ = m;
  // Brows: tilted up at their outer ends and raised for the win, inner ends up for the loss.
  const float tilt = m == Mood::Win ? 18.0f : m == Mood::Loss ? -22.0f : 0.0f;
  const float lift = m == Mood::Win ? 0.008f : m == Mood::Loss ? 0.003f : 0.0f;
  if (browL) {
    browL->SetLocalEulerAngles({0, 0, tilt});
    browL->SetLocalPosition({kEyeX, kBrowY + lift, kBrowZ});
  }
  if (browR) {
    browR->SetLocalEulerAngles({0, 0, -tilt});
    browR->SetLocalPosition({-kEyeX, kBrowY + lift, kBrowZ});
  }
  // The mouth: wide and up for the win, small and down for the loss.
  if (mouth) {
    mouth->SetLocalScale(m == Mood::Win ? engine::Vec3(1.35f, 1.6f, 1) : m == Mood::Loss ? engine::Vec3(0.8f, 1.2f, 1) : engine::Vec3(1));
    mouth->SetLocalPosition({0, kMouthY + (m == Mood::Win ? 0.004f : m == Mood::Loss ? -0.006f : 0.0f), kMouthZ});
  }
}

void PlayerFace::Update() {
  // The level's outcome for the players: a goal is their loss, a failed level their win.
  GameplayManager* gm = GameplayManager::Instance.get();
  const Mood want = !gm ? Mood::Plain : gm->_levelPassedCheck ? Mood::Loss : gm->_levelFailCheck ? Mood::Win : Mood::Plain;
  if (want != mood_) SetMood(want);
}

}  // namespace game

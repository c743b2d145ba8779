/*
 * Colours the meshes under a player by the KitPiece that each BodyPiece carries, and fills in his
 * shirt number. Dress does the whole job and calls WriteNumber, which
 * EnemyController::SetEnemyName also calls so that the number follows the name. MarkSpecial has to
 * run after Dress, which hides the armband and repaints the socks and boots.
 */
#include "game/opponents/KitPainter.h"

#include <functional>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label3D.h"
#include "game/opponents/BodyPiece.h"
#include "game/opponents/EnemyController.h"
#include "game/opponents/PlayerLook.h"

namespace game {

namespace {
constexpr float kHoopPairs = 4;  // colour and stripe bands up a hooped shirt

template <typename F>
void ForEachPiece(engine::GameObject& player, F&& f) {
  for (BodyPiece* p : player.GetComponentsInChildren<BodyPiece>(true))
    if (auto* r = p->GetComponent<engine::MeshRenderer>()) f(p->piece, *r);
}
}  // namespace

void KitPainter::WriteNumber(engine::GameObject& player) {
  const auto* ec = player.GetComponent<EnemyController>();
  const std::string name = ec && ec->_enemyTextName ? ec->_enemyTextName->text : std::string();
  const bool keeper = ec && ec->_enemyType == EnemyType::GKEnemy;
  // The remainder is 0 to 21, so numbers run from 2 to 23 and 1 stays the keeper's; a hash of 45
  // gives 2 + 1 = 3. Two names can share a number.
  const std::string number = keeper ? "1" : name.empty() ? std::string() : std::to_string(2 + std::hash<std::string>{}(name) % 22);
  for (engine::Label3D* l : player.GetComponentsInChildren<engine::Label3D>(true))
    if (l->gameObject().name() == "ShirtNumber") l->text = number;
}

int KitPainter::Dress(engine::GameObject& player, const Kit& kit, engine::Color skin) {
  engine::Color hair{0.16f, 0.11f, 0.07f, 1}, boots{0.08f, 0.08f, 0.09f, 1};
  if (const PlayerLook* look = player.GetComponentInChildren<PlayerLook>(true)) {
    std::string name;
    if (auto* ec = player.GetComponent<EnemyController>(); ec && ec->_enemyTextName) name = ec->_enemyTextName->text;
    // Taken from the label, so the name should be set before dressing; a later name changes the
    // number but not skin or hair.
    std::size_t who = std::hash<std::string>{}(name);
    if (!look->skinTones.empty()) skin = look->skinTones[who % look->skinTones.size()];
    // Dividing by 7 first keeps hair from going in step with skin: with four of each, 10 and 14
    // both give skin 2, but hair 1 and 2.
    if (!look->hairColours.empty()) hair = look->hairColours[(who / 7) % look->hairColours.size()];
    boots = look->boots;
  }
  // Zero alpha means the kit has no gloves. Read after the skin is chosen, so bare hands match the
  // player.
  const engine::Color hands = kit.gloves.a > 0 ? kit.gloves : skin;
  // The number: the keeper wears 1, every other player one from his name, light on a dark
  // shirt and dark on a light one.
  {
    WriteNumber(player);
    // Brightness weighted towards green: pure red gives 0.3 and white ink, yellow 0.89 and dark
    // ink.
    const float light = 0.3f * kit.shirt.r + 0.59f * kit.shirt.g + 0.11f * kit.shirt.b;
    const engine::Color ink = light > 0.55f ? engine::Color{0.08f, 0.08f, 0.12f, 1} : engine::Color{1, 1, 1, 1};
    for (engine::Label3D* l : player.GetComponentsInChildren<engine::Label3D>(true))
      if (l->gameObject().name() == "ShirtNumber") l->color = ink;
  }
  int dressed = 0;
  ForEachPiece(player, [&](KitPiece piece, engine::MeshRenderer& r) {
    engine::Material& m = r.material;
    // Reset first, so a shirt that was striped turns plain under a kit without stripes.
    m.texture = engine::TextureKind::None;
    switch (piece) {
      case KitPiece::shirt:
        m.color = kit.shirt;
        if (kit.stripe.a > 0) {
          m.texture = engine::TextureKind::Stripes;
          m.color2 = kit.stripe;
          m.tiling = {1, kHoopPairs};
        }
        break;
      case KitPiece::shorts: m.color = kit.shorts; break;
      case KitPiece::socks: m.color = kit.socks; break;
      case KitPiece::skin: m.color = skin; break;
      case KitPiece::forearm: m.color = kit.longSleeves ? kit.shirt : skin; break;
      case KitPiece::hands: m.color = hands; break;
      case KitPiece::hair: m.color = hair; break;
      case KitPiece::boots: m.color = boots; break;
      // Returns from the lambda, so the hidden armband is not counted as dressed.
      case KitPiece::armband: r.SetEnabled(false); return;
    }
    ++dressed;
  });
  return dressed;
}

void KitPainter::MarkSpecial(engine::GameObject& player) {
  const PlayerLook* look = player.GetComponentInChildren<PlayerLook>(true);
  if (!look) return;
  ForEachPiece(player, [look](KitPiece piece, engine::MeshRenderer& r) {
    if (piece != KitPiece::armband && piece != KitPiece::boots && piece != KitPiece::socks) return;
    r.material.color = look->special;
    r.SetEnabled(true);
  });
}

}  // namespace game

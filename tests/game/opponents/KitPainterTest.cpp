/*
 * Dresses small hand-built players and checks the colour each body part ends up with. Parts are
 * told apart by the names of their objects, so each test player gets one renderer for every bone
 * name in the expected table. A renderer that is not a body part is added to show that it is
 * neither painted nor counted.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "game/opponents/KitPainter.h"
#include "tests/support/StoreFixture.h"

using engine::Color;
using engine::GameObject;
using game::Kit;
using game::KitPainter;

namespace {
class Kits : public testing_support::StoreFixture {};

// Exact comparison is enough here, since the colours are handed through and not calculated.
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

TEST_F(Kits, EveryBodyPartTakesItsPieceOfTheKit) {
  const Color shirt{1, 0, 0, 1}, shorts{0, 1, 0, 1}, socks{0, 0, 1, 1}, gloves{0.1f, 0.1f, 0.1f, 1}, skin{0.9f, 0.7f, 0.5f, 1};
  struct Case {
    const char* name;
    bool keeper;
    std::map<std::string, Color> expected;
  };
  const Case cases[] = {
      {"defender", false,
       {{"chest", shirt}, {"upperArmL", shirt}, {"hips", shorts}, {"upperLegR", shorts}, {"lowerLegL", socks},
        {"head", skin}, {"lowerArmR", skin}}},
      {"keeper with gloves", true, {{"chest", shirt}, {"head", skin}, {"lowerArmL", gloves}, {"lowerArmR", gloves}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* player = GameObject::Create("Player");
    GameObject* body = GameObject::Create("Body", &player->transform());
    std::map<std::string, engine::MeshRenderer*> parts;
    for (const auto& [bone, colour] : c.expected)
      parts[bone] = GameObject::Create(bone, &body->transform())->AddComponent<engine::MeshRenderer>();
    engine::MeshRenderer* label = GameObject::Create("TextBody", &player->transform())->AddComponent<engine::MeshRenderer>();
    label->material.color = {1, 1, 1, 1};
    // Gloves with zero alpha mean that the player wears none, so a defender's lower arms take the
    // skin colour.
    Kit kit{shirt, shorts, socks, c.keeper ? gloves : Color{0, 0, 0, 0}};
    // The return value is the number of parts painted: 7 for the defender and 4 for the keeper.
    // Counting the label would make it one more.
    EXPECT_EQ(KitPainter::Dress(*player, kit, skin), static_cast<int>(c.expected.size()));
    for (const auto& [bone, colour] : c.expected) EXPECT_TRUE(Same(parts[bone]->material.color, colour)) << bone;
    EXPECT_TRUE(Same(label->material.color, {1, 1, 1, 1}));  // not a body part: left alone
  }
}

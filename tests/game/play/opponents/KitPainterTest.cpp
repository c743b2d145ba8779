/*
 * Spawns defenders and goalkeepers with the shipped content, dresses them in a kit and reads back
 * the colour each body piece shows. Content is loaded once and shared by the tests, while players
 * are spawned afresh in each. A test spawns and names a player first, dresses him next, and may
 * then mark him as special, since a later dressing takes the mark off again. Colours are compared
 * as text, with "hidden" standing for a renderer that is switched off.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/ProjectTree.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/GameContent.h"
#include "game/opponents/BodyPiece.h"
#include "game/opponents/EnemyController.h"
#include "game/opponents/KitPainter.h"
#include "game/scenes/GamePrefabs.h"
#include "tests/support/StoreFixture.h"

using engine::Color;
using engine::GameObject;
using game::BodyPiece;
using game::Kit;
using game::KitPainter;
using game::KitPiece;

namespace {
// Loaded on the first call and kept for the whole run. It is const because every test shares it: a
// test that needs other tuning changes a copy.
const game::GameContent& Content() {
  static const game::GameContent c = game::GameContent::Load(engine::ProjectTree::Path("content"));
  return c;
}

class Kits : public testing_support::StoreFixture {
 protected:
  // A player as the level spawns him: the shipped prefab, named, with the shipped body.
  GameObject* Spawn(bool keeper, const std::string& name, const game::Tuning& t = Content().tuning) {
    game::ApplyLayerNames(t);
    GameObject* g = keeper ? game::BuildGoalkeeper(t, Content().animations)
                           : engine::Instantiate(game::MakeDefenderPrefab(t, Content().animations), engine::Vec3(0),
                                                 engine::Quat(1, 0, 0, 0));
    // The name has to be set before the player is dressed, because his look depends on it.
    g->GetComponent<game::EnemyController>()->SetEnemyName(name);
    return g;
  }
  // Gathers what each kind of piece shows over all the parts that wear it. A set with one entry
  // means those parts agree; two entries mean that one of them was painted differently.
  static std::map<KitPiece, std::set<std::string>> Worn(GameObject& player) {
    std::map<KitPiece, std::set<std::string>> out;
    for (BodyPiece* p : player.GetComponentsInChildren<BodyPiece>(true)) {
      auto* r = p->GetComponent<engine::MeshRenderer>();
      const Color& c = r->material.color;
      // Alpha is left out of the text. Red comes out as "1.000000,0.000000,0.000000".
      out[p->piece].insert(r->enabled() ? std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b)
                                        : "hidden");
    }
    return out;
  }
  // Must format a colour exactly as Worn does, or equal colours would compare as different.
  static std::string Key(Color c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }
};
}  // namespace

TEST_F(Kits, EveryDrawnPartWearsItsPieceOfTheKit) {
  const Color shirt{1, 0, 0, 1}, shorts{0, 1, 0, 1}, socks{0, 0, 1, 1}, gloves{0.1f, 0.1f, 0.1f, 1}, skin{0.9f, 0.7f, 0.5f, 1};
  const game::BodyShape& body = Content().tuning.body;
  ASSERT_FALSE(body.skinTones.empty());
  struct Case {
    const char* name;
    bool keeper;
    Kit kit;
    // The word "skin" is a placeholder for the tone this player turns out to have, known only once
    // he is dressed; other values are colour keys.
    std::string forearms, hands;  // what the forearms and hands show
  };
  const Case cases[] = {
      {"defender: short sleeves, bare hands", false, Kit{shirt, shorts, socks, {0, 0, 0, 0}, {0, 0, 0, 0}, false}, "skin", "skin"},
      {"keeper: long sleeves and gloves", true, Kit{shirt, shorts, socks, gloves, {0, 0, 0, 0}, true}, Key(shirt), Key(gloves)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* player = Spawn(c.keeper, "Okafor");
    // Dress returns the number of parts it painted, so this also shows that the detailed body was
    // found and not the few capsules.
    EXPECT_GT(KitPainter::Dress(*player, c.kit, skin), 20);
    auto worn = Worn(*player);
    // Every piece of the shape is on the body, each in one colour on every part that wears it.
    for (KitPiece p : {KitPiece::shirt, KitPiece::shorts, KitPiece::socks, KitPiece::skin, KitPiece::forearm,
                       KitPiece::hands, KitPiece::hair, KitPiece::boots, KitPiece::armband})
      EXPECT_EQ(worn[p].size(), 1u) << game::BodyShape::PieceName(p);
    EXPECT_EQ(*worn[KitPiece::shirt].begin(), Key(shirt));
    EXPECT_EQ(*worn[KitPiece::shorts].begin(), Key(shorts));
    EXPECT_EQ(*worn[KitPiece::socks].begin(), Key(socks));
    EXPECT_EQ(*worn[KitPiece::boots].begin(), Key(body.boots));
    // Dressing alone never shows the armband; it takes MarkSpecial to do that.
    EXPECT_EQ(*worn[KitPiece::armband].begin(), "hidden");
    // His skin is one of the body's tones (the tuning's skin serves only a body without tones).
    const std::string ownSkin = *worn[KitPiece::skin].begin();
    bool isTone = false;
    // The tone is chosen from the list by the player's name, so the test asks only that it is one
    // of them, not which.
    for (Color t : body.skinTones) isTone = isTone || Key(t) == ownSkin;
    EXPECT_TRUE(isTone) << ownSkin;
    // The keeper's sleeves reach over the forearm and take the shirt colour, while the defender's
    // forearm must match the very tone found on his other skin.
    EXPECT_EQ(*worn[KitPiece::forearm].begin(), c.forearms == "skin" ? ownSkin : c.forearms);
    EXPECT_EQ(*worn[KitPiece::hands].begin(), c.hands == "skin" ? ownSkin : c.hands);
  }
}

TEST_F(Kits, HoopsGoOnTheShirtOnlyWhenTheKitHasThem) {
  GameObject* player = Spawn(false, "Okafor");
  Kit hooped;
  hooped.stripe = {1, 1, 1, 1};
  KitPainter::Dress(*player, hooped, {1, 1, 1, 1});
  for (BodyPiece* p : player->GetComponentsInChildren<BodyPiece>(true)) {
    const engine::Material& m = p->GetComponent<engine::MeshRenderer>()->material;
    // Compares two yes-or-no answers, so it fails both for a shirt without stripes and for any
    // other piece that has them.
    EXPECT_EQ(m.texture == engine::TextureKind::Stripes, p->piece == KitPiece::shirt) << p->gameObject().name();
  }
  // Dressed again in a plain kit (the next level), the hoops come off.
  KitPainter::Dress(*player, Kit{}, {1, 1, 1, 1});
  for (BodyPiece* p : player->GetComponentsInChildren<BodyPiece>(true))
    EXPECT_EQ(p->GetComponent<engine::MeshRenderer>()->material.texture, engine::TextureKind::None);
}

TEST_F(Kits, ThePlayersNameKeepsHisLookAndTheSpecialDefenderStandsOut) {
  GameObject* a = Spawn(false, "Okafor");
  GameObject* b = Spawn(false, "Okafor");
  KitPainter::Dress(*a, Kit{}, {1, 1, 1, 1});
  KitPainter::Dress(*b, Kit{}, {1, 1, 1, 1});
  // Whole maps are compared, so two players of one name must agree on every piece, not just on
  // skin.
  EXPECT_EQ(Worn(*a), Worn(*b));
  // Over a handful of names the looks differ.
  std::set<std::string> skins;
  for (const char* name : {"Silva", "Novak", "Brennan", "Sato", "Faro", "Oliveira", "Wojcik", "Mensah"}) {
    GameObject* p = Spawn(false, name);
    KitPainter::Dress(*p, Kit{}, {1, 1, 1, 1});
    // The map is a temporary, but the insert copies the string before it goes.
    skins.insert(*Worn(*p)[KitPiece::skin].begin());
  }
  // Eight names have to give at least three tones. They may share some, since there is no promise
  // of one tone per name.
  EXPECT_GT(skins.size(), 2u);

  KitPainter::MarkSpecial(*b);
  // Read again after the mark, because Worn returns a snapshot that does not follow later changes.
  auto worn = Worn(*b);
  const std::string special = Key(Content().tuning.body.special);
  // Comparing with a set of one entry asks that every part of the piece shows the special colour,
  // with none hidden or left in the kit's colour.
  EXPECT_EQ(worn[KitPiece::armband], std::set<std::string>{special});
  EXPECT_EQ(worn[KitPiece::boots], std::set<std::string>{special});
  EXPECT_EQ(worn[KitPiece::socks], std::set<std::string>{special});
  EXPECT_EQ(worn[KitPiece::shirt], Worn(*a)[KitPiece::shirt]);  // still in his side's shirt
  // The mark is his alone: the same kit on the others leaves it off, and so does a new dress.
  EXPECT_EQ(Worn(*a)[KitPiece::armband], std::set<std::string>{"hidden"});
  KitPainter::Dress(*b, Kit{}, {1, 1, 1, 1});
  EXPECT_EQ(Worn(*b)[KitPiece::armband], std::set<std::string>{"hidden"});
}

TEST_F(Kits, ABodyWithoutAShapeIsDressedAsItsCapsules) {
  game::Tuning bare = Content().tuning;
  // Without parts there is no detailed body, so the player is built from the capsules of his
  // ragdoll.
  bare.body.parts.clear();
  GameObject* player = Spawn(false, "Okafor", bare);
  const Color shirt{1, 0, 0, 1}, shorts{0, 1, 0, 1}, socks{0, 0, 1, 1};
  // Each ragdoll entry gives one painted capsule, so the returned count must equal the number of
  // entries.
  EXPECT_EQ(KitPainter::Dress(*player, Kit{shirt, shorts, socks}, {1, 1, 1, 1}), static_cast<int>(bare.ragdoll.size()));
  for (BodyPiece* p : player->GetComponentsInChildren<BodyPiece>(true)) {
    // Here a piece sits on the object named after its bone, so the bone's name tells which garment
    // to expect: chest shirt, hips shorts, lower leg socks.
    const std::string& bone = p->gameObject().name();
    Color c = p->GetComponent<engine::MeshRenderer>()->material.color;
    if (bone == "chest") {
      EXPECT_EQ(Key(c), Key(shirt));
    }
    if (bone == "hips") {
      EXPECT_EQ(Key(c), Key(shorts));
    }
    if (bone == "lowerLegL") {
      EXPECT_EQ(Key(c), Key(socks));
    }
  }
}

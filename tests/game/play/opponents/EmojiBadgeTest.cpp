/*
 * Checks which features an emoji badge shows for a face, and how the tuning reader treats a
 * feature it does not know. The first test takes its faces from the shipped tuning file, puts them
 * one after another on a single badge and steps a frame before each look. The second reads a small
 * file written to the fixture's directory and never spawns a badge.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/ProjectTree.h"
#include "engine/json/ContentFile.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/Tuning.h"
#include "game/opponents/EmojiBadge.h"
#include "game/scenes/GamePrefabs.h"
#include "tests/support/StoreFixture.h"

using engine::GameObject;

namespace {
class Emoji : public testing_support::StoreFixture {
 protected:
  // If the file does not load, the tuning keeps its defaults and the face count in the test then
  // decides.
  game::Tuning Shipped() {
    game::Tuning t;
    if (auto file = engine::ContentFile::Load(engine::ProjectTree::Path("content/tuning.json"))) t.Read(file->root());
    return t;
  }
  // Collects the keys of the active features, such as "mouth:grin"; entries without an object are
  // skipped.
  static std::set<std::string> Shown(game::EmojiBadge& badge) {
    std::set<std::string> out;
    for (auto& [kind, object] : badge.features)
      if (object && object->activeSelf()) out.insert(kind);
    return out;
  }
};
}  // namespace

TEST_F(Emoji, EveryFaceShowsItsOwnEyesMouthAndExtra) {
  game::Tuning t = Shipped();
  std::vector<game::EmojiMaterial> faces = t.winEmoji;
  faces.insert(faces.end(), t.loseEmoji.begin(), t.loseEmoji.end());
  faces.insert(faces.end(), t.shootEmoji.begin(), t.shootEmoji.end());
  ASSERT_EQ(faces.size(), 8u);
  GameObject* g = engine::Instantiate(game::MakeEmojiPrefab(t), engine::Vec3(0), engine::Quat(1, 0, 0, 0));
  auto* badge = g->GetComponent<game::EmojiBadge>();
  std::set<std::set<std::string>> looks;
  // The level controller swaps the face on one badge; each frame shows the face it holds now.
  for (const game::EmojiMaterial& face : faces) {
    SCOPED_TRACE(face.name);
    badge->materials.front() = face;
    // The badge needs a frame to take up the new face before its features are read.
    engine.StepFrames(1, 1.0 / 60);
    std::set<std::string> want{"eyes:" + face.eyes, "mouth:" + face.mouth};
    if (face.extra != "none") want.insert("extra:" + face.extra);
    // The sets must be equal, so a feature left on from the previous face fails as surely as a
    // missing one.
    EXPECT_EQ(Shown(*badge), want);
    looks.insert(want);
  }
  EXPECT_EQ(looks.size(), faces.size());  // no two faces of the content look alike
  // The ball casts no shadow: over a name it would be a stray dark blob on the pitch.
  EXPECT_FALSE(g->GetComponent<engine::MeshRenderer>()->castShadows);
}

TEST_F(Emoji, AnUnknownFeatureIsNamedByFileAndFieldAndTheFaceKeepsItsDefault) {
  const std::string path = dir / "tuning.json";
  testing_support::WriteFile(path, R"({"emoji": {"win": [{"name": "grin", "color": "#ffd93bff", "eyes": "lasers", "mouth": "grin"}]}})");
  auto file = engine::ContentFile::Load(path);
  ASSERT_TRUE(file);
  game::Tuning t;
  t.Read(file->root());
  ASSERT_EQ(t.winEmoji.size(), 1u);
  // Only the bad field falls back to its default; the valid mouth beside it is kept.
  EXPECT_EQ(t.winEmoji[0].eyes, "open");
  EXPECT_EQ(t.winEmoji[0].mouth, "grin");
  EXPECT_TRUE(log.ContainsPart("tuning.json: $.emoji.win[0].eyes: expected one of open, closed, wide, shades"));
}

/*
 * Checks the drawn body of a player against his skeleton, his measurements and the content it is
 * built from. Some tests spawn a defender, step the engine and compare his parts or pupils with
 * the animator and the tuning. Others read body shapes or build meshes directly, to see bad parts
 * logged and left out while good ones stay. The shipped content is loaded once and shared, so
 * tests that need a broken shape write their own file or alter a copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/WobblingEye.h"
#include "engine/core/ProjectTree.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Prefab.h"
#include "engine/json/ContentFile.h"
#include "game/content/GameContent.h"
#include "game/opponents/BodyMeshes.h"
#include "game/opponents/BodyPiece.h"
#include "game/opponents/EnemyController.h"
#include "game/scenes/GamePrefabs.h"
#include "tests/support/StoreFixture.h"

using engine::GameObject;
using engine::Vec3;
using game::BodyPiece;

namespace {
// Const and kept for the whole run; the tests below rely on finding the shipped values unchanged.
const game::GameContent& Content() {
  static const game::GameContent c = game::GameContent::Load(engine::ProjectTree::Path("content"));
  return c;
}

class Bodies : public testing_support::StoreFixture {
 protected:
  GameObject* Spawn() {
    game::ApplyLayerNames(Content().tuning);
    return engine::Instantiate(game::MakeDefenderPrefab(Content().tuning, Content().animations), Vec3(0), engine::Quat(1, 0, 0, 0));
  }
  // The order of the returned parts matters: callers walk two such lists side by side and pair
  // them by index.
  static std::vector<BodyPiece*> Pieces(GameObject& g) { return g.GetComponentsInChildren<BodyPiece>(true); }
  // The lowest and highest drawn point of the player in the world.
  static void Extent(GameObject& g, float& low, float& high) {
    // The limits start the wrong way round so that the first vertex replaces both.
    low = 1e9f, high = -1e9f;
    for (BodyPiece* p : Pieces(g)) {
      engine::Mat4 m = p->transform().localToWorldMatrix();
      for (const Vec3& v : p->GetComponent<engine::MeshFilter>()->mesh->vertices) {
        // The fourth component is 1 so that the matrix also moves the point, rather than only
        // turning and scaling it.
        float y = (m * engine::Vec4(v, 1)).y;
        low = std::min(low, y), high = std::max(high, y);
      }
    }
  }
  // Gives the largest gap between matching entries, so one tolerance covers position, rotation and
  // scale together.
  static float MaxDifference(const engine::Mat4& a, const engine::Mat4& b) {
    float d = 0;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) d = std::max(d, std::fabs(a[c][r] - b[c][r]));
    return d;
  }
};
}  // namespace

TEST_F(Bodies, DrawnPartsFollowTheirBonesWhileTheAnimatorRuns) {
  for (float scale : {1.0f, 2.0f}) {  // a big defender's body is scaled up
    SCOPED_TRACE("scale " + std::to_string(scale));
    GameObject* player = Spawn();
    auto* ec = player->GetComponent<game::EnemyController>();
    // The scale goes on the child that carries the body, not on the player's root, so the bones'
    // world matrices must take it in as well.
    ec->_enemyChildObject->transform().SetLocalScale(Vec3(scale));
    engine::Animator* animator = ec->_enemyAnimator.get();
    ASSERT_NE(animator, nullptr);
    // Without root motion the clip does not carry the player forward, so the movement counted
    // below has to come from the pose.
    animator->SetApplyRootMotion(false);
    animator->SetBool("Running", true);
    std::vector<Vec3> before;
    for (BodyPiece* p : Pieces(*player)) before.push_back(p->transform().position());
    // Thirty frames are half a second of running, enough for the limbs to leave their starting
    // places.
    engine.StepFrames(30, 1.0 / 60);
    int moved = 0;
    std::size_t i = 0;
    for (BodyPiece* p : Pieces(*player)) {
      // Each part rides on the body part of a bone, where the animator's pose puts that bone.
      int bone = animator->BoneIndex(p->transform().parent()->gameObject().name());
      // A negative index means the animator has no such bone; the test stops here because the
      // index is used on the next line.
      ASSERT_GE(bone, 0) << p->gameObject().name();
      EXPECT_LT(MaxDifference(p->transform().localToWorldMatrix(), animator->BoneWorldMatrix(bone)), 1e-3f)
          << p->gameObject().name();
      // The index moves on inside the condition, once for each part, to keep step with the
      // positions saved earlier. A part counts as moved beyond 0.01 units.
      if (glm::length(p->transform().position() - before[i++]) > 0.01f) ++moved;
    }
    EXPECT_GT(moved, 10);  // running moves the limbs
  }
}

TEST_F(Bodies, APlayerStandsAsTallAsHisAgentWithHisLabelAboveHim) {
  GameObject* player = Spawn();
  // The body is measured after a frame has run, so that it stands in its animated pose.
  engine.StepFrames(1, 1.0 / 60);
  float low, high;
  Extent(*player, low, high);
  const game::Tuning& t = Content().tuning;
  EXPECT_NEAR(low, 0.0f, 0.03f);  // boots on the pitch
  EXPECT_LE(high, t.enemy.height);
  // With the line above this leaves a band of 0.1 below the agent's height for the highest drawn
  // point.
  EXPECT_GE(high, t.enemy.height - 0.1f);
  EXPECT_LE(t.enemy.height, t.nav.agentHeight + 1e-4f);  // he fits where the navigation mesh lets him go
  EXPECT_GT(t.enemy.labelHeight, high + 0.2f);                  // his name floats clear of his hair
}

TEST_F(Bodies, EveryPlayerSharesOneMeshPerPart) {
  // The skeleton is dereferenced below, so the test cannot go on without it.
  ASSERT_TRUE(Content().animations.skeleton());
  auto meshes = game::BodyMeshes::Build(Content().tuning.body, *Content().animations.skeleton());
  std::size_t expected = 0;
  // A part is drawn once for each of its sides, so one with a left and a right side adds two
  // pieces.
  for (const auto& part : Content().tuning.body.parts) expected += part.sides.size();
  EXPECT_EQ(meshes->pieces().size(), expected);
  EXPECT_LT(meshes->meshCount(), meshes->pieces().size());  // left and right limbs share theirs
  // The shipped shape must build without a single complaint about its file.
  EXPECT_FALSE(log.ContainsPart("bodies.json"));

  GameObject* a = Spawn();
  GameObject* b = Spawn();
  auto pa = Pieces(*a), pb = Pieces(*b);
  ASSERT_EQ(pa.size(), expected);
  ASSERT_EQ(pa.size(), pb.size());
  // This compares the mesh pointers, not the vertices: two equal copies would fail, since players
  // are meant to share one mesh in memory.
  for (std::size_t i = 0; i < pa.size(); ++i)
    EXPECT_EQ(pa[i]->GetComponent<engine::MeshFilter>()->mesh, pb[i]->GetComponent<engine::MeshFilter>()->mesh)
        << pa[i]->gameObject().name();
}

TEST_F(Bodies, ABadPartIsReportedByFileAndFieldAndLeftOut) {
  // Follows the bad part in every file, to show that one refused part does not take the rest of
  // the list with it.
  const std::string good = R"({"name": "Good", "piece": "skin", "bone": "head", "from": "neck", "to": "head", "rings": [[0, 0.1, 0.1], [1, 0.1, 0.1]]})";
  struct Case {
    const char* name;
    std::string part;
    std::string field;  // in the error line
  };
  // The path names the innermost field at fault. Rings listed as 1 then 0 are reported at
  // rings[1], the first that fails to rise, while a list with too few rings is reported at "rings"
  // itself.
  const Case cases[] = {
      {"unknown piece", R"({"piece": "cape", "bone": "chest", "to": "neck", "rings": [[0, 0.1, 0.1], [1, 0.1, 0.1]]})",
       "$.parts[0].piece"},
      {"no bone", R"({"piece": "skin", "to": "neck", "rings": [[0, 0.1, 0.1], [1, 0.1, 0.1]]})", "$.parts[0].bone"},
      {"line of one bone", R"({"piece": "skin", "bone": "chest", "to": "chest", "rings": [[0, 0.1, 0.1], [1, 0.1, 0.1]]})",
       "$.parts[0].to"},
      {"rings going down", R"({"piece": "skin", "bone": "chest", "to": "neck", "rings": [[1, 0.1, 0.1], [0, 0.1, 0.1]]})",
       "$.parts[0].rings[1]"},
      {"ring of two numbers", R"({"piece": "skin", "bone": "chest", "to": "neck", "rings": [[0, 0.1], [1, 0.1, 0.1]]})",
       "$.parts[0].rings[0]"},
      {"ring wider than a person", R"({"piece": "skin", "bone": "chest", "to": "neck", "rings": [[0, 3, 0.1], [1, 0.1, 0.1]]})",
       "$.parts[0].rings[0]"},
      {"one ring", R"({"piece": "skin", "bone": "chest", "to": "neck", "rings": [[0, 0.1, 0.1]]})", "$.parts[0].rings"},
      {"no sides", R"({"piece": "skin", "bone": "chest", "to": "neck", "sides": [], "rings": [[0, 0.1, 0.1], [1, 0.1, 0.1]]})",
       "$.parts[0].sides"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this an error line from an earlier case could satisfy a later one that expects the
    // same field.
    log.Clear();
    const std::string path = dir / "bodies.json";
    // The bad part comes first, so its errors carry index 0 and the part that survives must be the
    // second.
    testing_support::WriteFile(path, R"({"parts": [)" + c.part + ", " + good + "]}");
    auto file = engine::ContentFile::Load(path);
    ASSERT_TRUE(file);
    game::BodyShape shape;
    shape.Read(file->root());
    ASSERT_EQ(shape.parts.size(), 1u);
    EXPECT_EQ(shape.parts[0].name, "Good");
    bool named = false;
    // File and field have to stand in the same line; finding them in two separate lines is not
    // enough.
    for (const auto& line : log.lines())
      named = named || (line.text.find("bodies.json") != std::string::npos && line.text.find(c.field) != std::string::npos);
    EXPECT_TRUE(named) << "no error line names bodies.json and " << c.field;
  }
}

TEST_F(Bodies, APartOnABoneTheSkeletonLacksIsReportedAndLeftOut) {
  game::BodyShape shape = Content().tuning.body;
  // Two parts are kept: the first stays valid and the second is moved to a bone that does not
  // exist.
  shape.parts.resize(2);
  shape.parts[1].name = "Tail";
  shape.parts[1].bone = "tail";
  auto meshes = game::BodyMeshes::Build(shape, *Content().animations.skeleton());
  // Only the sides of the first part are left, so the lost bone costs just the part that asked for
  // it.
  EXPECT_EQ(meshes->pieces().size(), shape.parts[0].sides.size());
  EXPECT_TRUE(log.ContainsPart("bodies.json: part 'Tail': bone 'tail' is not in the skeleton"));
}

// The cartoon eyes: two whites on the front of the drawn head, each with a pupil that stays
// in its white and swings while the player runs.
TEST_F(Bodies, TwoWobblingEyesSitOnTheFaceAndSwingAsThePlayerRuns) {
  GameObject* player = Spawn();
  engine::Transform* head = player->transform().Find("Body/head");
  ASSERT_TRUE(head);
  Vec3 lo(1e9f), hi(-1e9f);
  // These bounds are in the mesh's own space. They can be compared with the sockets' local
  // positions because a drawn part sits exactly on its bone.
  for (const Vec3& v : head->Find("Head")->gameObject().GetComponent<engine::MeshFilter>()->mesh->vertices)
    lo = glm::min(lo, v), hi = glm::max(hi, v);
  const game::Tuning::Eyes& e = Content().tuning.eyes;
  std::vector<engine::WobblingEye*> pupils;
  for (const char* name : {"EyeL", "EyeR"}) {
    SCOPED_TRACE(name);
    engine::Transform* socket = head->Find(name);
    ASSERT_TRUE(socket);
    const Vec3 at = socket->localPosition();
    // The centre may lie at most two white radii behind the foremost point of the head, and the
    // next check asks that the back of the white still reaches into it.
    EXPECT_GT(at.z, hi.z - 2 * e.whiteRadius) << "not on the front of the head";
    EXPECT_LT(at.z - e.whiteRadius, hi.z) << "floating in front of the face";
    // Keeps the eye in the middle of the face: on a head from 1.0 to 1.3 its centre would have to
    // lie between 1.09 and 1.21.
    EXPECT_GT(at.y, lo.y + (hi.y - lo.y) * 0.3f);
    EXPECT_LT(at.y, lo.y + (hi.y - lo.y) * 0.7f);
    EXPECT_LT(std::fabs(at.x), hi.x - e.whiteRadius);
    auto* pupil = socket->Find("Pupil")->gameObject().GetComponent<engine::WobblingEye>();
    ASSERT_TRUE(pupil);
    EXPECT_FLOAT_EQ(pupil->bounciness, e.bounciness);
    pupils.push_back(pupil);
  }
  // The eyes mirror each other across the middle of the head.
  EXPECT_FLOAT_EQ(head->Find("EyeL")->localPosition().x, -head->Find("EyeR")->localPosition().x);
  auto* ec = player->GetComponent<game::EnemyController>();
  ec->_enemyAnimator->SetApplyRootMotion(false);
  ec->_enemyAnimator->SetBool("Running", true);
  float farthest = 0, moved = 0;
  for (int i = 0; i < 90; ++i) {
    // Frames are stepped one at a time for a second and a half, so that a pupil leaving its white
    // for a single frame is still caught.
    engine.StepFrames(1, 1.0 / 60);
    for (engine::WobblingEye* p : pupils) {
      farthest = std::max(farthest, glm::length(p->offset()));
      moved = std::max(moved, glm::length(p->velocity()));
    }
  }
  EXPECT_GT(moved, 0.0f);
  // A pupil touches the rim when its offset equals the difference of the radii: with a white of 5
  // and a pupil of 2 it may travel 3.
  EXPECT_LE(farthest, e.whiteRadius - e.pupilRadius + 1e-5f) << "a pupil left its white";
}

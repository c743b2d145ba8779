// The field props where the game puts them: the fans' machines (a turning rotor and one coupled
// to it), the footballs drifting over the loading curtain, and the players' wobbling eyes, all
// in a running game.
#include <cmath>

#include "engine/anim/WobblingEye.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/content/GameContent.h"
#include "game/opponents/EnemyController.h"
#include "game/player/GenericVariables.h"
#include "game/props/CopyMotion.h"
#include "game/props/RandomMotion.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;

namespace {

// For unit quaternions the dot product is the cosine of half the angle between them, hence the
// doubling: a dot of 0.5 gives an acos of 60 degrees and a result of 120. fabs makes q and -q,
// which are the same rotation, come out as 0, and min keeps a dot rounded to just above 1 from
// turning acos into NaN.
float Angle(const engine::Quat& a, const engine::Quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

class FieldProps : public Flow {
 protected:
  // The first shipped level that has what `has` looks for, started from its index.
  template <typename Has>
  void StartOnShippedLevel(Has has, bool autoplay = false) {
    // The content is loaded here just to choose the level; the harness gets the same directory
    // below, so the index found means the same level there.
    const std::string dir = game::GameContent::ResolveDir("");
    const game::GameContent content = game::GameContent::Load(dir);
    for (std::size_t i = 0; i < content.levels.size() && level < 0; ++i)
      if (int n = has(content.levels[i]); n > 0) {
        level = static_cast<int>(i);
        count = n;
      }
    ASSERT_GE(level, 0) << "no shipped level has them";
    testing_support::HarnessOptions o;
    o.contentDir = dir;
    o.autoplay = autoplay;
    o.start = false;
    Start(o);
    // Held back by start = false, the app finds this level number already stored when it starts.
    game::GenericVariables::setLevelNumber(level);
    H().app().Start();
    ASSERT_TRUE(UntilGameplay());
  }
  // level stays -1 until a match, which also ends the search; count keeps what the predicate
  // returned for that level, such as its number of fans.
  int level = -1, count = 0;
};

TEST_F(FieldProps, EachFanHasAMachineWhoseCoupledRotorTurnsWithItsDrivenOne) {
  StartOnShippedLevel([](const game::LevelTemplate& t) { return static_cast<int>(t.fans.size()); });
  StepSeconds(0.5);
  std::vector<game::CopyMotion*> coupled = GM()->selectedLevelObject->GetComponentsInChildren<game::CopyMotion>();
  ASSERT_EQ(static_cast<int>(coupled.size()), count);
  std::vector<engine::Quat> before;
  for (game::CopyMotion* c : coupled) {
    ASSERT_TRUE(c->targetLimb);
    // Both checks below compare with the driven rotor as it was before the step, so this records
    // targetLimb's rotation and not the coupled rotor's own.
    before.push_back(c->targetLimb->transform().rotation());
  }
  // The driven rotor turns after the frame's updates, so the coupled one takes up each turn in
  // the next frame.
  H().StepFrames(1);
  for (std::size_t i = 0; i < coupled.size(); ++i) {
    const engine::Quat driven = coupled[i]->targetLimb->transform().rotation();
    EXPECT_GT(Angle(driven, before[i]), 5.0f) << "the rotor stands still";
    EXPECT_LT(Angle(coupled[i]->transform().rotation(), before[i]), 0.01f) << "the coupled rotor does not follow";
  }
}

TEST_F(FieldProps, FootballsDriftOverTheLoadingCurtainAndKeepClearOfTheEdges) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  engine::GameObject* curtain = game::PopUpsHandler::Instance->_loadingPopUp.get();
  ASSERT_TRUE(curtain);
  curtain->SetActive(true);
  std::vector<game::RandomMotion*> balls = curtain->GetComponentsInChildren<game::RandomMotion>();
  ASSERT_EQ(balls.size(), 4u);
  H().StepFrames(1);
  std::vector<engine::Vec2> start;
  for (game::RandomMotion* b : balls) start.push_back(b->ScreenPosition());
  const float w = static_cast<float>(engine::Camera::pixelWidth()), h = static_cast<float>(engine::Camera::pixelHeight());
  for (int f = 0; f < 240; ++f) {
    H().StepFrames(1);
    for (game::RandomMotion* b : balls) {
      const engine::Vec2 p = b->ScreenPosition();
      ASSERT_TRUE(p.x >= 99.9f && p.x <= w - 99.9f && p.y >= 99.9f && p.y <= h - 99.9f)
          << p.x << ", " << p.y << " on a " << w << "x" << h << " screen";
    }
  }
  // Balls that stand still would pass the margin check, so each must also end more than 50 pixels
  // from where it started, measured straight and not along its path.
  for (std::size_t i = 0; i < balls.size(); ++i) EXPECT_GT(glm::length(balls[i]->ScreenPosition() - start[i]), 50.0f);
}

TEST_F(FieldProps, TheDefendersEyesSwingWhenTheyChaseTheBall) {
  StartOnShippedLevel(
      [](const game::LevelTemplate& t) { return t.enemyMarkers ? static_cast<int>(t.enemyMarkers->size()) : 0; }, true);
  float swing = 0;
  int eyes = 0;
  for (int f = 0; f < 10 * 60; ++f) {
    H().StepFrames(1);
    // swing keeps the largest value over all 600 frames, but eyes starts again each frame and so
    // ends as the count of the last one. The enemies are looked up afresh each time, so no pointer
    // is carried over a change of level.
    eyes = 0;
    for (auto* enemy : engine::FindObjectsOfType<game::EnemyController>())
      for (engine::WobblingEye* e : enemy->gameObject().GetComponentsInChildren<engine::WobblingEye>()) {
        ++eyes;
        swing = std::max(swing, std::fabs(e->offset().x));
      }
  }
  EXPECT_GE(eyes, 2);
  EXPECT_GT(swing, 0.001f) << "no pupil swung sideways in ten seconds of play";
}

}  // namespace

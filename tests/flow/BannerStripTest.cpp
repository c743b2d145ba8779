// The bottom banner keeps a strip of its own: the 3D view and the game's panels lay out above
// it, so the ball at kick-off is on screen and a press on it reaches the pitch, not the ad.
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ball/RollTheBallController.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;

TEST_F(Flow, BannerStripIsKeptClearOfTheBallAndThePanels) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(1);
  ASSERT_TRUE(engine::AdService::ShowBanner());
  Step();
  int w = engine::Camera::pixelWidth(), h = engine::Camera::pixelHeight();
  int strip = engine::AdService::BannerStripPixels(w, h);
  ASSERT_GT(strip, 0);
  EXPECT_EQ(engine::Canvas::reservedBottom(), strip);

  game::RollTheBallController* ball = game::RollTheBallController::Instance.get();
  ASSERT_TRUE(ball && engine::Camera::main());
  engine::Vec3 at = engine::Camera::main()->WorldToScreenPoint(ball->transform().position());
  EXPECT_GT(at.y, strip) << "the ball is drawn under the banner";
  EXPECT_LT(at.y, h);
  // The front-most thing under the ball belongs to the game, not to the advertisement.
  auto hits = engine::Input::RaycastUI({at.x, at.y});
  ASSERT_FALSE(hits.empty());
  EXPECT_NE(hits.front().gameObject->name(), "AdBanner");

  // Every panel lies above the strip.
  game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get();
  for (const std::string& name : game::PopUpsHandler::FieldNames()) {
    engine::GameObject* panel = reg->FieldByName(name)->get();
    if (!panel) continue;
    auto* rt = panel->GetComponent<engine::RectTransform>();
    if (rt) {
      EXPECT_GE(rt->ScreenRect(w, h).yMin(), strip - 0.5f) << name;
    }
  }
}

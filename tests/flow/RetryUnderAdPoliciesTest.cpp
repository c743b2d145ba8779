// A failed level is never a dead end: under every ad policy the bot's press on Retry reloads
// the same level, and the native banner the panel asks for never covers Retry.
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/ui/RectTransform.h"
#include "game/level/GameplayManager.h"
#include "game/levelend/LevelFailedHandler.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;
using game::GameplayManager;
using game::GenericVariables;
using game::PopUpsHandler;

namespace {
constexpr double kRetrySeconds = 30;
constexpr double kLevelEndSeconds = 120;

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
// at x 100 and another starting at x 100 give false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

class RetryUnderAds : public Flow, public ::testing::WithParamInterface<const char*> {};

TEST_P(RetryUnderAds, RetryReloadsTheSameLevelAndStaysUncovered) {
  testing_support::HarnessOptions o;
  o.autoplay = true;
  // Start is held back so that the ad policy and the level number are in place before the app's
  // own Start runs.
  o.start = false;
  Start(o);
  ASSERT_TRUE(engine::AdService::SetPolicy(GetParam()));
  GenericVariables::setLevelNumber(2);
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(1.5);
  // The manager of the failed level is remembered because a reload shows itself as GM() changing
  // to another object, which ends the loop below.
  engine::Ref<GameplayManager> failed(GM());
  failed->LevelFailed();  // as a fall into a hole does
  bool nativeSeen = false;
  // The limit is counted in frames, 30 * 60 = 1800, so a Retry that does nothing ends in the
  // assertion after the loop instead of hanging.
  for (int i = 0; i < kRetrySeconds * 60 && GM() == failed.get(); ++i) {
    H().StepFrames(1);
    PopUpsHandler* reg = PopUpsHandler::Instance.get();
    auto* panel = reg && reg->_levelFailedPopUp ? reg->_levelFailedPopUp->GetComponent<game::LevelFailedHandler>() : nullptr;
    auto native = engine::AdService::NativeBannerScreenRect();
    // Frames without the panel, the banner or a visible Retry have nothing to compare. Under a
    // policy that brings no banner, each frame leaves here and nativeSeen stays false.
    if (!panel || !native || !panel->retryBtn || !panel->retryBtn->activeInHierarchy()) continue;
    nativeSeen = true;
    engine::Rect retry = panel->retryBtn->GetComponent<engine::RectTransform>()->ScreenRect(
        engine::Camera::pixelWidth(), engine::Camera::pixelHeight());
    ASSERT_FALSE(Overlap(retry, *native)) << "the native banner covers Retry";
    engine::Transform* slot = panel->transform().Find("NativeAdSlot");
    ASSERT_TRUE(slot);
    engine::Rect room = slot->gameObject().GetComponent<engine::RectTransform>()->ScreenRect(
        engine::Camera::pixelWidth(), engine::Camera::pixelHeight());
    // Both rectangles are axis-aligned, so having the two opposite corners inside the slot puts
    // the whole banner inside it.
    EXPECT_TRUE(room.Contains(native->min()) && room.Contains(native->max())) << "the banner left its slot";
  }
  ASSERT_NE(GM(), failed.get()) << "Retry never reloaded the level";
  EXPECT_EQ(GenericVariables::getLevelNumber(), 2);
  // The banner must have appeared under "fill" and "early" and must not have under the other
  // three. Wrapping the parameter in std::string compares the text, not the pointers.
  EXPECT_EQ(nativeSeen, std::string(GetParam()) == "fill" || std::string(GetParam()) == "early");
  // Counted after the reload, so the failed level cannot satisfy the check that play goes on.
  int ended = H().app().levelsEnded();
  for (int i = 0; i < kLevelEndSeconds * 60 && H().app().levelsEnded() == ended; ++i) H().StepFrames(1);
  EXPECT_GT(H().app().levelsEnded(), ended) << "no level ended after the retry";
}

INSTANTIATE_TEST_SUITE_P(Flow, RetryUnderAds, ::testing::Values("fill", "nofill", "fail", "early", "offline"),
                         [](const auto& info) { return std::string(info.param); });
}  // namespace

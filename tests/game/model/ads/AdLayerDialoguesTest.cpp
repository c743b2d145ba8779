// The ad layer's own screens: what a session start puts up (tracking consent once, the app-open
// ad on its sessions, the cross-promotion menu), the rating dialogue's outcome, the keys each
// writes (flushed where the player's answer must survive a kill) and the ad events they raise.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "tests/game/model/ads/AdFixture.h"

using game::AdConstants;
using game::AdController;
using game::AdType;

namespace {

// Drives the static entry points of the ad controller and reads the result back from the ad
// simulator, the store, the log and the reported ad events. The constructor supplies the prompt
// texts and an analytics hook that fills `shown`; Choose and Escape then act as the player, and
// OnDisk tells a flushed key from one merely set. The controller and the ad service hold static
// state, so a test plays "another run" by resetting both while the store keeps its keys.
class AdLayerDialogues : public ads_test::AdFixture {
 protected:
  AdLayerDialogues() {
    game::AdPromptTexts t;
    t.consent = {"Allow tracking?", "message", "Allow", "Ask App Not to Track"};
    t.rating = {"Enjoying it?", "message", "Rate", "Not now"};
    t.crossPromotion = {"More games", "message", {"Game A", "Game B"}, "Don't show again", "Close"};
    AdController::SetPromptTexts(t);
    game::AdAnalyticsHooks hooks;
    hooks.AdAnalysis = [this](AdType type) { shown.push_back(type); };
    AdController::SetAnalyticsHooks(hooks);
  }

  // What the store file holds now, as a new run would read it (no commit of this run's frame).
  std::optional<int> OnDisk(const std::string& key) {
    // Opens the file apart from `store`, so a value that was set but not yet flushed does not turn
    // up here. A file that cannot be opened and a missing key both give nullopt, which never
    // equals an expected number.
    std::string error;
    auto disk = engine::Store::OpenReadOnly(dir / "data", &error);
    if (!disk || !disk->HasKey(key)) return std::nullopt;
    return disk->GetInt(key, -1);
  }
  // A player's press on the choice with this label.
  static bool Choose(const std::string& label) {
    // The text must match exactly. Without a match the result is false, so an ASSERT_TRUE around
    // the call also catches a choice that is not on screen. Each prompt button needs a Label at or
    // below its object, as the pointer is used unchecked.
    for (engine::Button* b : engine::AdService::PromptButtons())
      if (b->gameObject().GetComponentInChildren<engine::Label>()->text() == label) return b->Click();
    return false;
  }
  void Escape() {
    // Press and release are both queued before the single frame runs, so the key is not left held
    // down for later steps.
    engine::Input::InjectKey(engine::Key::Escape, true);
    engine::Input::InjectKey(engine::Key::Escape, false);
    engine.StepFrames(1, kDt);
  }

  // Ad types in the order the AdAnalysis hook reported them; tests that loop over cases clear it
  // for each one.
  std::vector<AdType> shown;
};

// One row: the stored keys and switches before a session start, then what must be on screen and
// which events must have been raised. `sessionsBefore` is the stored count before the call, so 2
// stands for the third session.
struct SessionCase {
  const char* name;
  int sessionsBefore;
  int tracking;  // "GoogleAppTracking" before
  int crossPromotion;  // "CP_Menu" before; -1: absent
  bool appOpenMax, appOpenStandard, staticAds;
  const char* kind;  // the dialogue shown, "app-open" for the ad, "" for nothing
  std::vector<AdType> events;
};

TEST_F(AdLayerDialogues, ASessionStartPutsUpAtMostOneThing) {
  // The rows fit an app-open ad on multiples of 3 and the cross-promotion on multiples of 2. With
  // `sessionsBefore` 5 the session is number 6, which both divide; as its app-open switches are
  // off, the menu comes up. Session 5 fits neither and shows nothing.
  const AdController::SessionRules rules{3, 2};
  const SessionCase cases[] = {
      {"first session: the consent prompt", 0, 0, -1, true, true, true, "consent", {}},
      {"consent never shown, even on an app-open session", 2, 0, -1, true, true, true, "consent", {}},
      {"third session: the mediation app-open ad", 2, 1, -1, true, true, true, "app-open", {AdType::OPEN_AD_MAX}},
      {"third session, max off: the standard one", 2, 1, -1, false, true, true, "app-open", {AdType::OPEN_AD}},
      {"third session, both off: the cross-promotion is not due", 2, 1, -1, false, false, true, "", {}},
      {"sixth session, no app-open: the cross-promotion", 5, 1, -1, false, false, true, "cross-promotion",
       {AdType::STATIC}},
      {"second session: the cross-promotion, a static ad", 1, 1, -1, true, true, true, "cross-promotion",
       {AdType::STATIC}},
      {"second session, static ads off", 1, 1, -1, true, true, false, "", {}},
      {"second session, menu switched off by the player", 1, 1, 0, true, true, true, "", {}},
      {"fifth session: nothing due", 4, 1, 1, true, true, true, "", {}},
  };
  for (const SessionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row has to begin as a new run, because a session is counted once a run.
    // AdConstants::Reset must also come before the switches are set below, or it would undo them.
    engine::AdService::Reset();
    AdController::Reset();
    AdConstants::Reset();
    shown.clear();
    game::AdAnalyticsHooks hooks;
    hooks.AdAnalysis = [this](AdType type) { shown.push_back(type); };
    AdController::SetAnalyticsHooks(hooks);
    store->SetInt("GameSession", c.sessionsBefore);
    store->SetInt("GoogleAppTracking", c.tracking);
    if (c.crossPromotion >= 0) {
      store->SetInt("CP_Menu", c.crossPromotion);
    } else {
      // The store outlives a round of the loop, so the key is deleted to keep an earlier row's
      // value from standing in for "absent".
      store->DeleteKey("CP_Menu");
    }
    AdConstants::showAppOpenMax = c.appOpenMax;
    AdConstants::showAppOpenStandard = c.appOpenStandard;
    AdConstants::showStaticAd = c.staticAds;
    AdController::StartSession(rules);
    EXPECT_EQ(store->GetInt("GameSession", 0), c.sessionsBefore + 1);
    // An app-open ad is not a prompt and has no prompt kind, so the ad is looked for first.
    const std::string onScreen = engine::AdService::IsShowing() ? "app-open" : engine::AdService::PromptKind();
    EXPECT_EQ(onScreen, c.kind);
    if (engine::AdService::IsShowing()) {
      EXPECT_EQ(engine::AdService::ShowingFormat(), engine::AdFormat::AppOpen);
    }
    EXPECT_EQ(shown, c.events);
    // There is no reset before this second call, so it belongs to the same run and must leave the
    // count alone. The events were compared above and cover the first call only.
    AdController::StartSession(rules);
    EXPECT_EQ(store->GetInt("GameSession", 0), c.sessionsBefore + 1) << "one session a run";
  }
}

// The mark becomes 1 while the prompt is still open, before any answer, so a run killed at that
// point does not ask again. Escape counts as declining.
TEST_F(AdLayerDialogues, TheConsentPromptIsAskedOnceAndItsMarkIsFlushedWhenItShows) {
  AdController::StartSession({3, 2});
  ASSERT_EQ(engine::AdService::PromptKind(), "consent");
  EXPECT_EQ(store->GetInt("GoogleAppTracking", 0), 1);
  EXPECT_EQ(OnDisk("GoogleAppTracking"), 1) << "written with an explicit flush";
  Escape();
  EXPECT_FALSE(engine::AdService::IsPromptShowing());
  EXPECT_TRUE(log.Contains("AdController: tracking declined"));
  // The next run does not ask again.
  engine::AdService::Reset();
  AdController::Reset();
  AdController::StartSession({3, 2});
  // This is session 2, on which the cross-promotion menu can be due, so the check is on the kind
  // of prompt and not on there being none.
  EXPECT_NE(engine::AdService::PromptKind(), "consent");
}

// RATE_KEY reads as 1 while the player may still be asked, also when the key is absent, and as 0
// once they chose to rate. "Not now" leaves it at 1; what stops a second offer in the same run is
// state that the resets clear.
TEST_F(AdLayerDialogues, RatingIsRememberedAndLaterAsksAgainInAnotherRun) {
  EXPECT_EQ(store->GetInt("RATE_KEY", 1), 1);
  AdController::PromptRateMenu(false);
  ASSERT_EQ(engine::AdService::PromptKind(), "rating");
  ASSERT_TRUE(Choose("Not now"));
  EXPECT_EQ(store->GetInt("RATE_KEY", 1), 1);
  AdController::PromptRateMenu(false);
  EXPECT_FALSE(engine::AdService::IsPromptShowing()) << "once a run";
  EXPECT_TRUE(log.Contains("AdController: rating dialogue not offered: once a run"));
  // Another run: offered again; rating stores 0 at once, on disk.
  engine::AdService::Reset();
  AdController::Reset();
  AdController::PromptRateMenu(false);
  ASSERT_TRUE(Choose("Rate"));
  EXPECT_EQ(store->GetInt("RATE_KEY", 1), 0);
  EXPECT_EQ(OnDisk("RATE_KEY"), 0) << "written with an explicit flush";
  engine::AdService::Reset();
  AdController::Reset();
  AdController::PromptRateMenu(true);
  EXPECT_FALSE(engine::AdService::IsPromptShowing()) << "a player who rated is not asked again";
  // Earlier requests in this test were dropped by the reset just above, so the 1 is the last call
  // alone, counted although no dialogue came up.
  EXPECT_EQ(engine::AdService::ratingPrompts(), 1) << "the ad service still hears every request";
}

TEST_F(AdLayerDialogues, TheCrossPromotionMenuIsLeftByAGameByCloseOrForGood) {
  struct Case {
    const char* choice;
    int menuAfter;
    const char* line;  // "" when none
  };
  // "Don't show again" has to stay last: the check after the loop needs the 0 it leaves in
  // CP_Menu, and each round starts by deleting that key.
  const Case cases[] = {
      {"Game B", 1, "AdController: cross-promotion: store page of Game B"},
      {"Close", 1, ""},
      {"Don't show again", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    store->DeleteKey("CP_Menu");
    shown.clear();
    // No reset separates the rounds, so this also shows that the menu, unlike the rating dialogue,
    // can open several times in one run.
    ASSERT_TRUE(AdController::ShowCrossPromotion());
    EXPECT_EQ(shown, std::vector<AdType>{AdType::STATIC});
    ASSERT_TRUE(Choose(c.choice));
    EXPECT_FALSE(engine::AdService::IsPromptShowing());
    EXPECT_EQ(store->GetInt("CP_Menu", 1), c.menuAfter);
    if (*c.line) {
      EXPECT_TRUE(log.Contains(c.line));
    }
  }
  EXPECT_FALSE(AdController::ShowCrossPromotion()) << "switched off for good";
}

}  // namespace

#include <cmath>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/ui/RectTransform.h"
#include "game/levelend/ComboRewardHandler.h"
#include "game/levelend/LevelPassedPopUpHandler.h"
#include "game/levelend/MultiplierPointer.h"
#include "game/player/GenericVariables.h"
#include "game/rewards/ChestRoomPopUpHandler.h"
#include "game/rewards/ClaimGiftPopUpHandler.h"
#include "game/ui/PanelWayOut.h"
#include "game/ui/PopUpsHandler.h"
#include "game/customization/CustomizationManager.h"
#include "game/rewards/LevelEndRewardOffer.h"
#include "tests/flow/FlowFixture.h"
#include "tests/support/StoreFixture.h"

using flow::Flow;
using game::GenericVariables;
using game::PopUpsHandler;

namespace {

bool Active(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }

engine::Transform* FindDeep(engine::Transform& t, const std::string& name) {
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    engine::Transform* c = t.GetChild(i);
    if (c->gameObject().name() == name) return c;
    if (engine::Transform* d = FindDeep(*c, name)) return d;
  }
  return nullptr;
}

class LevelEnd : public Flow {
 public:
  // A started game on level `level`, play handed over, with the store set up by `prepare` first.
  void Begin(int level = 4, std::function<void(engine::Store&)> prepare = {}, const char* ads = "fill",
             const std::string& content = "") {
    testing_support::HarnessOptions o;
    o.start = false;
    o.contentDir = content;
    Start(o);
    ASSERT_TRUE(engine::AdService::SetPolicy(ads));
    GenericVariables::setLevelNumber(level);
    if (prepare) prepare(H().store());
    H().app().Start();
    ASSERT_TRUE(UntilGameplay());
    StepSeconds(0.7);
  }
  PopUpsHandler& Reg() { return *PopUpsHandler::Instance.get(); }
  // A tap on a button of an open panel, through the pointer input like a finger.
  bool Tap(const engine::Ref<engine::GameObject>& panel, const std::string& button) {
    if (!Active(panel)) return false;
    engine::Transform* t = FindDeep(panel->transform(), button);
    if (!t || !t->gameObject().activeInHierarchy()) return false;
    auto* rt = t->gameObject().GetComponent<engine::RectTransform>();
    engine::Vec2 c = rt->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight()).center();
    engine::Input::Inject({0, engine::PointerAction::Down, c});
    engine::Input::Inject({0, engine::PointerAction::Up, c});
    Step();
    Step();  // the release lands a frame after the press
    return true;
  }
  // Plays out a video asked for: a viewer who closes it once it has paid, or gives up.
  void WatchVideo(double seconds = 8) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (engine::AdService::IsShowing() && engine::AdService::rewardsEarned() > rewardsBefore_ && engine::AdService::CanClose())
        engine::AdService::Close();
      Step();
    }
    if (engine::AdService::IsShowing()) engine::AdService::Close();
    Step();
  }
  // Closes whatever advertisement is on screen (an interstitial before a panel, say).
  void CloseAds() {
    for (int i = 0; i < 20 * 60 && engine::AdService::IsShowing(); ++i) {
      if (engine::AdService::CanClose()) engine::AdService::Close();
      Step();
    }
  }
  void RememberRewards() { rewardsBefore_ = engine::AdService::rewardsEarned(); }
  int Coins() { return GenericVariables::getCoins(); }

  int rewardsBefore_ = 0;
};

}  // namespace

// The pointer's bands, widened to double: the float nearest a bound already reads the outer band.
TEST(MultiplierBands, ReadTheBandUnderThePointer) {
  const std::vector<game::MultiplierBand> bands{{0.4, 5}, {1.2, 3}, {0, 2}};
  struct Case {
    float r;
    int value;
  };
  const Case cases[] = {{0, 5},     {0.39f, 5}, {-0.39f, 5}, {0.4f, 3},  {-0.4f, 3}, {0.41f, 3}, {1.19f, 3},
                        {1.2f, 2},  {-1.2f, 2}, {2.5f, 2},   {-2.6f, 2}, {NAN, 2},   {INFINITY, 2}};
  for (const Case& c : cases) EXPECT_EQ(game::MultiplierPointer::BandValue(bands, c.r), c.value) << c.r;
}

// Every rewarded offer of the panels after a level: granted exactly once when the video pays,
// never otherwise.
struct OfferCase {
  const char* name;
  engine::Ref<engine::GameObject> PopUpsHandler::*panel;
  const char* button;
  std::function<void(engine::Store&)> prepare;
  std::function<void(LevelEnd&)> before;  // steps to take in the panel before the video
  std::function<bool(LevelEnd&, int coinsBefore)> granted;
};

struct RewardedCase {
  const char* policy;
  bool pays;
};

class RewardedOffers : public LevelEnd, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedOffers, GrantOnceOnlyWhenTheVideoPays) {
  const OfferCase offers[] = {
      {"level-end football", &PopUpsHandler::_levelEndRewardPopUp, "GetNowButton",
       [](engine::Store& s) { s.SetInt("_levelEndRewardedFootballIndex", 20); }, {},
       [](LevelEnd&, int) {
         return GenericVariables::checkUnlockedFootballWithStatus(20) == 2 && GenericVariables::getSelectedFootball() == 20 &&
                GenericVariables::getRewardProgress() == 0;
       }},
      {"combo", &PopUpsHandler::_comboRewardPopUp, "ClaimButton", {}, {},
       [](LevelEnd& t, int before) {
         int paid = t.Coins() - before;
         return paid == 100 || paid == 150 || paid == 250;
       }},
      {"three more keys", &PopUpsHandler::_chestRoomPopUp, "Keys3xButton",
       [](engine::Store& s) {
         s.SetInt("_keys", 3);
         s.SetString("_chestRoomFirstVisit", "No");
       },
       [](LevelEnd& t) {
         for (int i = 0; i < 3; ++i) t.Tap(t.Reg()._chestRoomPopUp, "Chest" + std::to_string(i));
       },
       [](LevelEnd& t, int) {
         auto* room = t.Reg()._chestRoomPopUp->GetComponent<game::ChestRoomPopUpHandler>();
         // The bought keys set the closed chests pulsing again.
         return room->keysCollected == 3 && room->_chestBoxDetails[3].chestAnimator->playing() == "ChestBoxAnim3";
       }},
      {"gift", &PopUpsHandler::_claimGiftPopUp, "UnlockButton", {}, {},
       [](LevelEnd& t, int) {
         return GenericVariables::checkUnlockedFootballWithStatus(48) == 2 && GenericVariables::getCurSelectedBall() == 48 &&
                !Active(t.Reg()._claimGiftPopUp) && engine::Time::timeScale() == 1;
       }},
      {"skip level", &PopUpsHandler::_levelFailedPopUp, "SkipButton", {}, {},
       [](LevelEnd&, int) { return GenericVariables::getLevelNumber() == 5; }},
      {"shortage coins", &PopUpsHandler::_notEnoughCoinsPopUp, "GetCoinsButton", {}, {},
       [](LevelEnd& t, int before) { return t.Coins() - before == 200; }},
  };
  for (const OfferCase& offer : offers) {
    SCOPED_TRACE(offer.name);
    h.reset();
    timed.clear();
    Begin(4, offer.prepare, GetParam().policy);
    (Reg().*offer.panel)->SetActive(true);
    StepSeconds(3.5);  // the chest room's and the gift's buttons come after their waits
    if (offer.before) offer.before(*this);
    StepSeconds(2.5);
    CloseAds();
    StepSeconds(0.5);
    int coins = Coins();
    RememberRewards();
    ASSERT_TRUE(Tap(Reg().*offer.panel, offer.button));
    WatchVideo();
    StepSeconds(4);  // coin flights land
    EXPECT_EQ(offer.granted(*this, coins), GetParam().pays);
    // A second tap (if the button is still there) never pays a second time.
    if (GetParam().pays) {
      int after = Coins();
      Tap(Reg().*offer.panel, offer.button);
      WatchVideo(2);
      EXPECT_EQ(Coins(), after);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LevelEnd, RewardedOffers,
                         ::testing::Values(RewardedCase{"fill", true}, RewardedCase{"nofill", false}, RewardedCase{"fail", false},
                                           RewardedCase{"early", false}),
                         [](const auto& info) { return std::string(info.param.policy); });

// The level-passed pop-up's bar: 0.2 a level, full at once on levels 0 and 1, clamped at full;
// a full bar opens the football reward, a purse of three or more keys the chest room.
TEST_F(LevelEnd, LevelPassedBarStepsAndRoutes) {
  struct Case {
    int level;
    float progress;
    int keys;
    float expected;
    const char* opens;  // "reward", "chest" or "buttons"
  };
  const Case cases[] = {
      {0, 0.0f, 0, 1.0f, "reward"}, {1, 0.4f, 0, 1.0f, "reward"}, {4, 0.0f, 0, 0.2f, "buttons"},
      {7, 0.8f, 0, 1.0f, "reward"}, {4, 0.7f, 0, 0.9f, "buttons"}, {5, 0.9f, 0, 1.0f, "reward"},
      {4, 0.2f, 2, 0.4f, "buttons"}, {4, 0.2f, 3, 0.4f, "chest"}, {4, 0.2f, 4, 0.4f, "chest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " progress " + std::to_string(c.progress) + " keys " + std::to_string(c.keys));
    h.reset();
    timed.clear();
    Begin(c.level, [&](engine::Store& s) {
      s.SetFloat("_rewardProgressBar", c.progress);
      s.SetInt("_keys", c.keys);
    });
    Reg().LevelPassedPopUpEnableDisable(true);
    StepSeconds(3.5);
    auto* panel = Reg()._levelPassedPopUp->GetComponent<game::LevelPassedPopUpHandler>();
    EXPECT_NEAR(panel->progressValue, c.expected, 1e-5f);
    EXPECT_NEAR(GenericVariables::getRewardProgress(), c.expected, 1e-5f);
    const std::string opens = c.opens;
    EXPECT_EQ(Active(Reg()._levelEndRewardPopUp), opens == "reward");
    EXPECT_EQ(Active(Reg()._chestRoomPopUp), opens == "chest");
    EXPECT_EQ(Active(panel->continueBtn), opens == "buttons");
  }
}

// Continue pays the level's coins once and advances the level once, however often it is pressed.
TEST_F(LevelEnd, LevelPassedContinuePaysAndAdvancesOnce) {
  Begin(4);
  Reg().LevelPassedPopUpEnableDisable(true);
  StepSeconds(0.2);
  CloseAds();  // the pop-up asks for an interstitial
  StepSeconds(2);
  int coins = Coins();
  ASSERT_TRUE(Tap(Reg()._levelPassedPopUp, "ContinueButton"));
  Tap(Reg()._levelPassedPopUp, "ContinueButton");
  Tap(Reg()._levelPassedPopUp, "ClaimButton");
  StepSeconds(3);
  EXPECT_EQ(Coins() - coins, 20);
  EXPECT_EQ(GenericVariables::getLevelNumber(), 5);
}

// Declining a football makes a locked one obtainable, and never takes one the player owns.
TEST_F(LevelEnd, DecliningKeepsAnOwnedFootball) {
  struct Case {
    engine::Ref<engine::GameObject> PopUpsHandler::*panel;
    int football;
    int before, after;
  };
  const Case cases[] = {
      {&PopUpsHandler::_levelEndRewardPopUp, 32, 0, 1}, {&PopUpsHandler::_levelEndRewardPopUp, 32, 1, 1},
      {&PopUpsHandler::_levelEndRewardPopUp, 32, 2, 2}, {&PopUpsHandler::_claimGiftPopUp, 48, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.football) + " from " + std::to_string(c.before));
    h.reset();
    Begin(4, [&](engine::Store& s) {
      s.SetInt("_levelEndRewardedFootballIndex", c.football);
      s.SetInt("_saveFootball" + std::to_string(c.football), c.before);
    });
    (Reg().*c.panel)->SetActive(true);
    StepSeconds(2.5);
    ASSERT_TRUE(Tap(Reg().*c.panel, "NoThanksButton"));
    EXPECT_EQ(GenericVariables::checkUnlockedFootballWithStatus(c.football), c.after);
    EXPECT_FALSE(Active(Reg().*c.panel));
  }
}

// The first visit is a best-reward series: two coin chests, then the first locked chest football.
TEST_F(LevelEnd, ChestRoomFirstVisitWinsTheChestFootball) {
  Begin(4, [](engine::Store& s) { s.SetInt("_keys", 3); });
  Reg().ChestRoomPopUpEnableDisable(true);
  Step();
  auto* room = Reg()._chestRoomPopUp->GetComponent<game::ChestRoomPopUpHandler>();
  int coins = Coins();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap(Reg()._chestRoomPopUp, "Chest" + std::to_string(i)));
  EXPECT_FALSE(Active(room->_chestBoxDetails[3].RewardBase));
  Tap(Reg()._chestRoomPopUp, "Chest3");  // no keys left: the tap opens nothing
  EXPECT_FALSE(Active(room->_chestBoxDetails[3].RewardBase));
  StepSeconds(5);
  int paid = Coins() - coins;
  EXPECT_GE(paid, 100);
  EXPECT_LE(paid, 400);
  for (int i = 0; i < 2; ++i) {
    int c = std::stoi(room->_chestBoxDetails[static_cast<std::size_t>(i)].textToShow->text());
    EXPECT_TRUE(c == 50 || c == 100 || c == 150 || c == 200) << c;
  }
  EXPECT_EQ(room->_chestBoxDetails[2].textToShow->text(), "BALL");
  // What a player sees: each opened chest's reward area with its coin picture and amount, the
  // football chest with football 48's own picture; closed chests show no reward.
  std::string football48 = game::CustomizationManager::Instance->getFootballImage(48);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("chest " + std::to_string(i));
    const game::ChestBoxDetails& d = room->_chestBoxDetails[static_cast<std::size_t>(i)];
    EXPECT_EQ(Active(d.chestBox), i >= 3);
    EXPECT_EQ(d.rewardImage->gameObject().activeInHierarchy(), i < 3);
    EXPECT_EQ(d.textToShow->gameObject().activeInHierarchy(), i < 3);
    if (i < 2) {
      EXPECT_EQ(d.rewardImage->sprite, "coin");
    }
  }
  EXPECT_EQ(room->_chestBoxDetails[2].rewardImage->sprite, football48);
  // In the football's own colours, not tinted like the coins.
  EXPECT_EQ(room->_chestBoxDetails[2].rewardImage->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_NE(room->_chestBoxDetails[0].rewardImage->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(GenericVariables::checkUnlockedFootballWithStatus(48), 2);
  EXPECT_EQ(GenericVariables::getCurSelectedBall(), 48);
  EXPECT_EQ(GenericVariables::getKeys(), 0);
  EXPECT_FALSE(Active(room->Keys3xButton));
  ASSERT_TRUE(Tap(Reg()._chestRoomPopUp, "ContinueButton"));
  StepSeconds(1.5);
  EXPECT_EQ(GenericVariables::getLevelNumber(), 5);
}

// A video that pays after the scene was reloaded grants nothing on the next level.
TEST_F(LevelEnd, AVideoThatEndsAfterAReloadGrantsNothing) {
  ASSERT_TRUE(engine::AdService::SetPolicy("fill"));
  Begin(4, [](engine::Store& s) { s.SetInt("_levelEndRewardedFootballIndex", 21); });
  Reg().LevelEndRewardPopUpEnableDisable(true);
  Step();
  RememberRewards();
  ASSERT_TRUE(Tap(Reg()._levelEndRewardPopUp, "GetNowButton"));
  ASSERT_TRUE(engine::AdService::IsShowing());
  engine::SceneManager::LoadScene("Gameplay");
  WatchVideo();
  StepSeconds(1);
  EXPECT_GT(engine::AdService::rewardsEarned(), rewardsBefore_);
  EXPECT_EQ(GenericVariables::checkUnlockedFootballWithStatus(21), 0);
  EXPECT_EQ(GenericVariables::getLevelNumber(), 4);
}

// The gift pauses play; with every chest football taken it offers only its way out.
TEST_F(LevelEnd, GiftPausesPlayAndOffersNothingWhenNoChestFootballIsLeft) {
  Begin(4, [](engine::Store& s) {
    for (int f : GenericVariables::ChestBoxFootballs) s.SetInt("_saveFootball" + std::to_string(f), 2);
  });
  Reg().ClaimGiftPopUpEnableDisable(true);
  Step();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  auto* gift = Reg()._claimGiftPopUp->GetComponent<game::ClaimGiftPopUpHandler>();
  EXPECT_EQ(gift->rewardFootballNumber, -1);
  EXPECT_FALSE(Active(gift->unlockbtn));
  int ball = GenericVariables::getCurSelectedBall();
  ASSERT_TRUE(Tap(Reg()._claimGiftPopUp, "NoThanksButton"));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(GenericVariables::getCurSelectedBall(), ball);
}

// The chest room is left only by its own Continue, once the keys are spent: no close before,
// and neither Escape nor a tap where a close would sit skips the chests.
TEST_F(LevelEnd, ChestRoomOffersNoWayOutBeforeTheKeysAreSpent) {
  Begin(4, [](engine::Store& s) {
    s.SetInt("_keys", 3);
    s.SetString("_chestRoomFirstVisit", "No");
  });
  Reg().ChestRoomPopUpEnableDisable(true);
  StepSeconds(3);
  engine::GameObject* panel = Reg()._chestRoomPopUp.get();
  EXPECT_EQ(FindDeep(panel->transform(), "CloseButton"), nullptr);
  EXPECT_EQ(game::PanelWayOut::Of(panel)->VisibleButton(), nullptr);
  engine::Input::InjectKey(engine::Key::Escape, true);
  Step();
  engine::Input::InjectKey(engine::Key::Escape, false);
  StepSeconds(2);
  ASSERT_TRUE(Active(Reg()._chestRoomPopUp));
  EXPECT_EQ(GenericVariables::getLevelNumber(), 4);
  auto* room = panel->GetComponent<game::ChestRoomPopUpHandler>();
  auto states = [&] {
    std::string out;
    for (const game::ChestBoxDetails& d : room->_chestBoxDetails)
      out += (Active(d.chestBox) ? d.chestAnimator->playing() : std::string("open")) + " ";
    return out;
  };
  // The closed chests pulse while keys can open them, and bob once the keys are spent.
  EXPECT_EQ(states(), "ChestBoxAnim3 ChestBoxAnim3 ChestBoxAnim3 ChestBoxAnim3 ChestBoxAnim3 ChestBoxAnim3 ");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap(Reg()._chestRoomPopUp, "Chest" + std::to_string(i)));
  EXPECT_EQ(states(), "open open open ChestBoxAnim2 ChestBoxAnim2 ChestBoxAnim2 ");
  EXPECT_FALSE(Active(room->ContinueButton));  // 2 s of game time after the last key
  StepSeconds(2.1);
  EXPECT_EQ(game::PanelWayOut::Of(panel)->VisibleButton(), room->ContinueButton.get());
  // Escape now presses Continue: the room goes on to the next level as the button does.
  engine::Input::InjectKey(engine::Key::Escape, true);
  Step();
  engine::Input::InjectKey(engine::Key::Escape, false);
  StepSeconds(1.5);
  EXPECT_EQ(GenericVariables::getLevelNumber(), 5);
}

// Declining the gift, by its button or by Escape once the button shows, makes the football
// obtainable later, and the next gift offers the next locked chest football.
TEST_F(LevelEnd, DeclinedGiftIsNotOfferedAgain) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "No Thanks");
    h.reset();
    Begin(4);
    engine::GameObject* panel = Reg()._claimGiftPopUp.get();
    EXPECT_EQ(FindDeep(panel->transform(), "CloseButton"), nullptr);
    Reg().ClaimGiftPopUpEnableDisable(true);
    Step();
    auto* gift = panel->GetComponent<game::ClaimGiftPopUpHandler>();
    EXPECT_EQ(gift->rewardFootballNumber, 48);
    EXPECT_EQ(game::PanelWayOut::Of(panel)->VisibleButton(), nullptr);  // only the unlock for 2 s
    StepSeconds(2.1);
    if (escape) {
      engine::Input::InjectKey(engine::Key::Escape, true);
      Step();
      engine::Input::InjectKey(engine::Key::Escape, false);
      Step();
    } else {
      ASSERT_TRUE(Tap(Reg()._claimGiftPopUp, "NoThanksButton"));
    }
    EXPECT_FALSE(Active(Reg()._claimGiftPopUp));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(GenericVariables::checkUnlockedFootballWithStatus(48), 1);
    Reg().ClaimGiftPopUpEnableDisable(true);
    Step();
    EXPECT_EQ(gift->rewardFootballNumber, 49);
  }
}

// The bar's gain, the purse that opens the chest room and the rate-us levels are authored.
TEST_F(LevelEnd, RewardProgressFollowsItsContent) {
  testing_support::TempDir dir;
  std::string content = testing_support::CopyProjectContent(dir);
  std::string file = testing_support::ReadFile(content + "/levelend.json");
  const std::string authored = R"("rewardProgress": { "progressPerLevel": 0.35, "chestRoomKeys": 3, "rateUsEvery": 3 })";
  ASSERT_NE(file.find(authored), std::string::npos);
  file.replace(file.find(authored), authored.size(), R"("rewardProgress": { "progressPerLevel": 0.5, "chestRoomKeys": 2, "rateUsEvery": 4 })");
  testing_support::WriteFile(content + "/levelend.json", file);
  struct Case {
    int level, keys;
    float expected;
    bool chestRoom, rateUs;
  };
  const Case cases[] = {{5, 2, 0.5f, true, false}, {8, 1, 0.5f, false, true}, {6, 1, 0.5f, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", keys " + std::to_string(c.keys));
    h.reset();
    timed.clear();
    Begin(c.level, [&](engine::Store& s) { s.SetInt("_keys", c.keys); }, "fill", content);
    Reg().RewardProgressPopUpEnableDisable(true);
    StepSeconds(3.5);
    EXPECT_NEAR(GenericVariables::getRewardProgress(), c.expected, 1e-5f);
    EXPECT_EQ(Active(Reg()._chestRoomPopUp), c.chestRoom);
    EXPECT_EQ(H().log().Contains("RateUs Multiple of 3 "), c.rateUs);
  }
}

namespace {
class Offer : public testing_support::StoreFixture {};
}  // namespace

// A damaged slot number starts the walk again from the first slot instead of freezing the offer.
TEST_F(Offer, ASlotNumberOutOfRangeStartsAgainFromTheFirstSlot) {
  for (int stored : {0, -3, 17, 400}) {
    SCOPED_TRACE(stored);
    store->SetInt("_gameOverRewardNumber", stored);
    store->SetString("_gameOverRewardClaim1", "Claimed");
    game::LevelEndRewardOffer offer;
    offer.SelectRewardToOffer();
    EXPECT_EQ(offer.rewardFootballIndex, 19);  // slot 1 is claimed: slot 2's football
    EXPECT_EQ(GenericVariables::getGameOverRewardNumber(), 2);
    EXPECT_EQ(GenericVariables::getLevelEndRewardedFootballIndex(), 19);
  }
  // Slot 16 means every slot is done: it stays.
  store->SetInt("_gameOverRewardNumber", 16);
  game::LevelEndRewardOffer done;
  done.SelectRewardToOffer();
  EXPECT_EQ(GenericVariables::getGameOverRewardNumber(), 16);
}

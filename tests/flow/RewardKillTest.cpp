// A game killed at any frame of a reward (a kill -9 keeps exactly the last frame's commit): the
// next start pays every coin already paid for, once. Each case claims a reward through the
// panels while the committed store is copied at frames inside the window (the press, the video,
// the coins' flight); each copy is then started as the next run would be.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/ShopPopUpHandler.h"
#include "game/player/GenericVariables.h"
#include "game/rewards/DailyRewardPopUpHandler.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using game::GenericVariables;
using game::PopUpsHandler;
namespace fs = std::filesystem;

namespace {

engine::Transform* FindDeep(engine::Transform& t, const std::string& name) {
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    engine::Transform* c = t.GetChild(i);
    if (c->gameObject().name() == name) return c;
    if (engine::Transform* d = FindDeep(*c, name)) return d;
  }
  return nullptr;
}

// The saved state a reward can pay for: everything but the coin balance itself and the counters
// a start or a report moves on its own.
std::string PaidForState(const engine::Store& s) {
  std::string sig;
  for (const auto& e : s.Entries()) {
    const std::string& k = e.key;
    if (k == "_coins" || k == "_coinsInFlight" || k == "_characterReturn" || k == "GameSession" ||
        k.rfind("firebase", 0) == 0 || k.rfind("achivement_Unlock_", 0) == 0 || k.rfind("tROAS", 0) == 0)
      continue;
    sig += k + "=";
    if (const int* i = std::get_if<int>(&e.value)) sig += std::to_string(*i);
    else if (const float* f = std::get_if<float>(&e.value)) sig += std::to_string(*f);
    else sig += std::get<std::string>(e.value);
    sig += ";";
  }
  return sig;
}

struct Snapshot {
  std::string dir;
  std::string state;   // PaidForState when it was taken
  int promised = 0;    // coins plus coins in flight, as committed
};

class RewardKill : public flow::Flow {
 public:
  void SetUp() override { engine::DateTime::SetNowForTesting(engine::DateTime::FromUnixSeconds(1.8e9)); }
  void TearDown() override { engine::DateTime::SetNowForTesting(std::nullopt); }

  void Begin(int level, const std::function<void(engine::Store&)>& prepare) {
    testing_support::HarnessOptions o;
    o.start = false;
    Start(o);
    ASSERT_TRUE(engine::AdService::SetPolicy("fill"));
    GenericVariables::setLevelNumber(level);
    if (prepare) prepare(H().store());
    H().app().Start();
    ASSERT_TRUE(UntilGameplay());
    Frames(42);
  }
  PopUpsHandler& Reg() { return *PopUpsHandler::Instance.get(); }

  // One frame, then what it committed: its paid-for state and coins, and a copy of the files
  // when this frame is one the case kills at.
  void Frame() {
    Step();
    if (!recording) return;
    const std::string state = PaidForState(H().store());
    if (state != lastState) {
      lastState = state;
      sinceChange = 0;
    } else {
      ++sinceChange;
    }
    // The last frame of a state has everything it paid for, landed or on its way.
    owed[state] = GenericVariables::getCoins() + GenericVariables::getCoinsInFlight();
    bool kill = false;
    for (int at : killOffsets) kill |= sinceChange == at;
    if (!kill) return;
    const std::string dir = work.path() + "/kill" + std::to_string(++taken);
    fs::create_directories(dir);
    const std::string data = H().app().options().dataDir;
    for (const char* f : {"store.db", "store.db-wal"})
      if (fs::exists(data + "/" + f)) fs::copy_file(data + "/" + f, dir + "/" + f);
    snapshots.push_back({dir, state, GenericVariables::getCoins() + GenericVariables::getCoinsInFlight()});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool Tap(const engine::Ref<engine::GameObject>& panel, const std::string& button) {
    if (!panel || !panel->activeInHierarchy()) return false;
    engine::Transform* t = FindDeep(panel->transform(), button);
    if (!t || !t->gameObject().activeInHierarchy()) return false;
    auto* rt = t->gameObject().GetComponent<engine::RectTransform>();
    engine::Vec2 c = rt->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight()).center();
    engine::Input::Inject({0, engine::PointerAction::Down, c});
    engine::Input::Inject({0, engine::PointerAction::Up, c});
    Frames(2);
    return true;
  }
  // A viewer who watches a rewarded video to its end and closes it.
  void WatchVideo() {
    const int before = engine::AdService::rewardsEarned();
    for (int i = 0; i < 8 * 60; ++i) {
      if (engine::AdService::IsShowing() && engine::AdService::rewardsEarned() > before && engine::AdService::CanClose())
        engine::AdService::Close();
      Frame();
    }
  }
  void CloseAds() {
    for (int i = 0; i < 20 * 60 && engine::AdService::IsShowing(); ++i) {
      if (engine::AdService::CanClose()) engine::AdService::Close();
      Frame();
    }
  }

  testing_support::TempDir work;
  bool recording = false;
  std::vector<int> killOffsets;
  std::string lastState;
  int sinceChange = 0;
  std::map<std::string, int> owed;
  std::vector<Snapshot> snapshots;
  int taken = 0;
};

struct WindowCase {
  const char* name;
  int level;
  std::function<void(engine::Store&)> prepare;
  std::function<void(RewardKill&)> open;   // brings up the panel, before the window
  std::function<void(RewardKill&)> claim;  // the press (and video) that pays
  // Whether the store holds what pays for the reward (a level advance, a spent key, a day of the
  // calendar). A video's reward (combo, shop) and a free spin's prize are known to the store only
  // once their coins start to fly; from then on the coins are promised like the others.
  bool paidFor = true;
  bool paysCoins = true;  // the gift pays a football
};

const WindowCase kWindows[] = {
    {"level-end claim", 4, {},
     [](RewardKill& t) {
       t.Reg().LevelPassedPopUpEnableDisable(true);
       t.Frames(12);
       t.CloseAds();
       t.Frames(120);
     },
     [](RewardKill& t) { ASSERT_TRUE(t.Tap(t.Reg()._levelPassedPopUp, "ContinueButton")); }},
    {"level-end claim for a video", 4, {},
     [](RewardKill& t) {
       t.Reg().LevelPassedPopUpEnableDisable(true);
       t.Frames(12);
       t.CloseAds();
       t.Frames(120);
     },
     [](RewardKill& t) {
       ASSERT_TRUE(t.Tap(t.Reg()._levelPassedPopUp, "ClaimButton"));
       t.WatchVideo();
     }},
    {"combo", 4, {},
     [](RewardKill& t) {
       t.Reg()._comboRewardPopUp->SetActive(true);
       t.Frames(360);
       t.CloseAds();
     },
     [](RewardKill& t) {
       ASSERT_TRUE(t.Tap(t.Reg()._comboRewardPopUp, "ClaimButton"));
       t.WatchVideo();
     },
     false},
    {"chest", 4,
     [](engine::Store& s) {
       s.SetInt("_keys", 3);
       s.SetString("_chestRoomFirstVisit", "No");
     },
     [](RewardKill& t) {
       t.Reg().ChestRoomPopUpEnableDisable(true);
       t.Frames(2);
     },
     [](RewardKill& t) {
       for (int i = 0; i < 3; ++i) {
         ASSERT_TRUE(t.Tap(t.Reg()._chestRoomPopUp, "Chest" + std::to_string(i)));
         t.Frames(270);  // its coins land before the next chest opens
       }
     }},
    {"gift", 4, {},
     [](RewardKill& t) {
       t.Reg()._claimGiftPopUp->SetActive(true);
       t.Frames(360);
       t.CloseAds();
     },
     [](RewardKill& t) {
       ASSERT_TRUE(t.Tap(t.Reg()._claimGiftPopUp, "UnlockButton"));
       t.WatchVideo();
     },
     true, false},
    {"daily reward", 4, {},
     [](RewardKill& t) {
       t.Reg().DailyRewardPopUpEnableDisable(true);
       t.Frames(2);
     },
     [](RewardKill& t) {
       ASSERT_TRUE(t.Tap(t.Reg()._dailyRewardPopUp, "ClaimButton"));
     }},
    {"shop", 1, {},
     [](RewardKill& t) {
       t.Reg().ShopPopUpEnableDisable(true);
       t.Frames(2);
     },
     [](RewardKill& t) {
       game::ShopPopUpHandler::Instance->OnClickRewardPack_1_Btn();
       t.WatchVideo();
     },
     false},
    {"wheel", 1, {},
     [](RewardKill& t) {
       t.Reg().FortuneWheelPopUpEnableDisable(true);
       t.Frames(2);
     },
     [](RewardKill& t) {
       game::FortuneWheelManager::Instance->TurnWheel();
       t.Frames(11 * 60);
     },
     false},
};

// make soak sets the number of kills per case (KA_REWARD_KILL_ROUNDS) and they land at random
// frames of the window; make test kills at fixed ones: the frame that committed a payment, the
// next, and during and after the coins' flight.
std::vector<int> KillOffsets(unsigned seed) {
  const char* env = std::getenv("KA_REWARD_KILL_ROUNDS");
  if (!env) return {0, 1, 40, 130, 200};
  std::mt19937 gen(seed);
  std::vector<int> out;
  for (int i = 0, n = std::atoi(env); i < n; ++i) out.push_back(static_cast<int>(gen() % 260));
  return out;
}

TEST_F(RewardKill, AKillAnywhereInARewardLosesNothingPaidForAndPaysNothingTwice) {
  unsigned seed = 1;
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.name);
    snapshots.clear();
    owed.clear();
    lastState.clear();
    recording = false;
    killOffsets = KillOffsets(seed++);
    Begin(c.level, c.prepare);
    c.open(*this);
    const int before = GenericVariables::getCoins();
    recording = true;
    c.claim(*this);
    Frames(300);  // every flight has landed
    recording = false;
    const int after = GenericVariables::getCoins();
    if (c.paysCoins) EXPECT_GT(after, before) << "the case pays coins";
    EXPECT_EQ(GenericVariables::getCoinsInFlight(), 0);
    h.reset();

    ASSERT_FALSE(snapshots.empty());
    int rounds = 0;
    for (const Snapshot& s : snapshots) {
      SCOPED_TRACE(s.dir);
      testing_support::HarnessOptions o;
      o.dataDir = s.dir;
      Start(o);
      H().StepFrames(3);
      const int coins = GenericVariables::getCoins();
      EXPECT_EQ(GenericVariables::getCoinsInFlight(), 0) << "settled at start";
      EXPECT_EQ(coins, s.promised) << "coins committed as flying are paid at the next start";
      if (c.paidFor) EXPECT_EQ(coins, owed[s.state]) << "what was paid for comes with its coins, once: " << s.state;
      h.reset();
      ++rounds;
    }
    std::printf("%s: %d kills, coins %d -> %d\n", c.name, rounds, before, after);
  }
}

}  // namespace

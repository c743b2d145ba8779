// A monkey on the real game: seeded random taps, drags, flicks, typing and keys from the main menu
// on, through whatever panels they open. Nothing may crash or stall, and the economy holds at
// every frame: no negative balance, no football lost once owned, the stored level within the
// level list. make test plays one short seed; make soak plays KA_MONKEY_SEEDS seeds of
// KA_MONKEY_FRAMES frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "game/player/GenericVariables.h"
#include "tests/support/GameHarness.h"

namespace {

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

class Monkey {
 public:
  explicit Monkey(unsigned seed) : gen_(seed) {}
  // This frame's input: mostly nothing, now and then a tap, a drag or flick, a key or text.
  void Act() {
    const int w = engine::Camera::pixelWidth(), h = engine::Camera::pixelHeight();
    if (dragLeft_ > 0) {
      at_ += engine::Vec2(Uniform(-40, 40), Uniform(-40, 40));
      engine::Input::Inject({0, engine::PointerAction::Move, at_});
      if (--dragLeft_ == 0) engine::Input::Inject({0, engine::PointerAction::Up, at_});
      return;
    }
    const int roll = static_cast<int>(gen_() % 100);
    if (roll < 6) {
      engine::Vec2 p(Uniform(0, static_cast<float>(w)), Uniform(0, static_cast<float>(h)));
      engine::Input::Inject({0, engine::PointerAction::Down, p});
      engine::Input::Inject({0, engine::PointerAction::Up, p});
    } else if (roll < 8) {
      at_ = engine::Vec2(Uniform(0, static_cast<float>(w)), Uniform(0, static_cast<float>(h)));
      engine::Input::Inject({0, engine::PointerAction::Down, at_});
      dragLeft_ = 2 + static_cast<int>(gen_() % 40);
    } else if (roll < 9) {
      const engine::Key keys[] = {engine::Key::Escape, engine::Key::Return, engine::Key::Left, engine::Key::Up,
                                  engine::Key::Space};
      engine::Key k = keys[gen_() % 5];
      engine::Input::InjectKey(k, true);
      engine::Input::InjectKey(k, false);
    } else if (roll < 10) {
      const char* texts[] = {"a", "Zoë", "\b", "\n", "\x1b[31m"};
      engine::Input::InjectText(texts[gen_() % 5]);
    }
  }
  // An advertisement on screen is closed when it may be, most of the time (or it would cover all).
  void CloseAds() {
    if (engine::AdService::IsShowing() && engine::AdService::CanClose() && gen_() % 30 == 0) engine::AdService::Close();
  }

 private:
  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen_); }
  std::mt19937 gen_;
  engine::Vec2 at_{0};
  int dragLeft_ = 0;
};

TEST(MonkeySoak, RandomInputAcrossThePanelsKeepsTheEconomyWhole) {
  const int seeds = EnvInt("KA_MONKEY_SEEDS", 1);
  const int frames = EnvInt("KA_MONKEY_FRAMES", 2400);
  std::set<std::string> allPanels;
  for (int seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Odd seeds start under the main menu, even ones in play on a later level.
    testing_support::HarnessOptions o;
    o.seed = static_cast<std::uint64_t>(seed);
    o.mainMenu = seed % 2 == 1;
    o.start = false;
    testing_support::GameHarness h(o);
    if (seed % 2 == 0) game::GenericVariables::setLevelNumber((seed * 7) % static_cast<int>(h.app().content().levels.size()));
    h.app().Start();
    engine::Log::SetEcho(false);
    const int levelCount = static_cast<int>(h.app().content().levels.size());
    Monkey monkey(static_cast<unsigned>(seed));
    std::map<int, int> owned;  // football -> highest state seen
    std::set<std::string> panels;
    int failures = 0;
    for (int f = 0; f < frames && failures < 5; ++f) {
      monkey.Act();
      monkey.CloseAds();
      h.StepFrames(1);
      for (const std::string& p : h.app().OpenPanels()) panels.insert(p);
      const int coins = game::GenericVariables::getCoins(), keys = game::GenericVariables::getKeys();
      const int level = game::GenericVariables::getLevelNumber();
      bool ok = coins >= 0 && keys >= 0 && game::GenericVariables::getCoinsInFlight() >= 0;
      ok = ok && level >= 0 && level < levelCount;
      for (int ball = 0; ball < 63; ++ball) {
        int state = game::GenericVariables::checkUnlockedFootballWithStatus(ball);
        int& best = owned[ball];
        if (state < best && best == 2) {
          ADD_FAILURE() << "frame " << f << ": football " << ball << " was owned and is now " << state;
          ++failures;
        }
        best = std::max(best, state);
      }
      if (!ok) {
        ADD_FAILURE() << "frame " << f << ": coins " << coins << ", keys " << keys << ", level " << level << " of "
                      << levelCount;
        ++failures;
      }
    }
    EXPECT_FALSE(h.app().exitCode()) << "the run stopped itself";
    for (const std::string& p : panels) allPanels.insert(p);
    std::printf("seed %d: %d frames, %zu panels seen, level %d, coins %d\n", seed, frames, panels.size(),
                game::GenericVariables::getLevelNumber(), game::GenericVariables::getCoins());
    engine::Log::SetEcho(true);
  }
  std::string names;
  for (const std::string& p : allPanels) names += " " + p;
  std::printf("%zu panels seen in all:%s\n", allPanels.size(), names.c_str());
  EXPECT_GE(allPanels.size(), 2u) << "the monkey got off the first screen";
}

}  // namespace

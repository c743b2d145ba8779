/*
 * Exercises the links between game objects that may disappear at any time: an event with several
 * listeners, a hook with one, and the football choice that announces itself through such an event.
 * Listeners and hooks are tied to an owner object, and the tests destroy owners to see that
 * nothing is called on their behalf afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/store/Store.h"
#include "game/player/GameEvent.h"
#include "game/player/GenericVariables.h"
#include "game/player/SelectedFootball.h"
#include "tests/support/StoreFixture.h"

namespace {

TEST(GameEvent, LiveSubscribersHearInOrderAndDestroyedOnesAreDropped) {
  game::GameEvent<int> e;
  auto a = std::make_unique<engine::Object>();
  auto b = std::make_unique<engine::Object>();
  std::vector<std::pair<char, int>> heard;
  e.Subscribe(a.get(), [&](int v) { heard.push_back({'a', v}); });
  // Each call of this listener adds one more. Emit(1) reaches a and b; Emit(2) reaches b and the
  // one added during the first round, while the one added in the second has to wait.
  e.Subscribe(b.get(), [&](int v) {
    heard.push_back({'b', v});
    // One subscribing meanwhile hears the next time only.
    e.Subscribe(b.get(), [&](int w) { heard.push_back({'c', w}); });
  });
  e.Emit(1);
  EXPECT_EQ(heard, (std::vector<std::pair<char, int>>{{'a', 1}, {'b', 1}}));
  a.reset();
  heard.clear();
  e.Emit(2);
  EXPECT_EQ(heard, (std::vector<std::pair<char, int>>{{'b', 2}, {'c', 2}}));
  b.reset();
  e.Emit(3);
  // With b gone its own listener and the two added in its name are all dropped, so the list is
  // empty.
  EXPECT_EQ(e.listeners(), 0u);
}

struct Face {
  virtual ~Face() = default;
  virtual int Value() = 0;
};
// Is both the interface and an engine object. Face alone cannot tell whether its object still
// lives, so Install also needs the owner.
struct Impl : engine::Object, Face {
  int Value() override { return 7; }
};

TEST(Hook, ReadsAsAbsentOnceItsOwnerIsGoneOrRemovedItself) {
  game::Hook<Face> hook;
  EXPECT_EQ(hook.get(), nullptr);
  auto first = std::make_unique<Impl>();
  hook.Install(first.get(), first.get());
  ASSERT_NE(hook.get(), nullptr);
  EXPECT_EQ(hook.get()->Value(), 7);
  Impl other;
  hook.Remove(&other);  // not the installed one: nothing changes
  EXPECT_EQ(hook.get(), first.get());
  // Destroys the owner without calling Remove; the hook has to notice by itself and read as null.
  first.reset();
  EXPECT_EQ(hook.get(), nullptr);
  hook.Install(&other, &other);
  hook.Remove(&other);
  EXPECT_EQ(hook.get(), nullptr);
}

class SelectedFootballTest : public testing_support::StoreFixture {};

TEST_F(SelectedFootballTest, ChoosingStoresBothAndTellsTheListenersOnce) {
  engine::Object ball;
  std::vector<int> told;
  // The event is static and outlives this test, but the subscription ends with ball, so the
  // captured vector is not written to later.
  game::SelectedFootball::changed.Subscribe(&ball, [&](int i) { told.push_back(i); });
  game::GenericVariables::setCurSelectedBall(3);
  game::SelectedFootball::Choose(12);
  EXPECT_EQ(game::GenericVariables::getCurSelectedBall(), 12);
  EXPECT_EQ(game::GenericVariables::getPreviousSelectedBall(), 12);
  game::SelectedFootball::PutInPlay(50);  // a won football: the one chosen before stays
  EXPECT_EQ(game::SelectedFootball::Current(), 50);
  EXPECT_EQ(game::GenericVariables::getPreviousSelectedBall(), 12);
  // The list has no 3: setting the ball through GenericVariables stores it silently, while Choose
  // and PutInPlay announce it.
  EXPECT_EQ(told, (std::vector<int>{12, 50}));
}

}  // namespace

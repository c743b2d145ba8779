/*
 * Runs coins against a ball in a small physics scene and checks when they notice it, how they
 * chase it, and what the first chase sets off. The fixture builds the sound manager, the gameplay
 * manager with the magnet switch, and the ball; each test then spawns its coins, flips the switch
 * or moves the ball, and steps time. Notice needs the magnet on and the ball in range on the right
 * layer, and once given it lasts.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/GameplayManager.h"
#include "game/props/CoinHandler.h"
#include "game/sound/SoundManager.h"
#include "tests/support/StoreFixture.h"

using engine::GameObject;
using engine::Vec3;
using game::CoinHandler;

namespace {
// At speed 2 a coin covers 0.04 units in one step, the distance the tests measure against.
constexpr float kDt = 0.02f;
constexpr int kBallLayer = 8;
constexpr float kSight = 5.0f;
constexpr float kSpeed = 2.0f;

class Coins : public testing_support::StoreFixture {
 protected:
  Coins() {
    // The physics world comes first, as the colliders and bodies made below and the coins' search
    // for the ball belong to it.
    engine::PhysicsWorld::Install(engine);

    GameObject* sound = GameObject::Create("Sound");
    effect = sound->AddComponent<engine::AudioSource>();
    auto* sm = sound->AddComponent<game::SoundManager>();
    sm->_effectSource = effect;
    sm->magnetSound = engine::AudioClip{"magnet", 0.4f};

    GameObject* level = GameObject::Create("Level");
    gm = level->AddComponent<game::GameplayManager>(std::array<std::string, 50>{}, std::array<std::string, 10>{});
    // Only its magnet switch and ball are wanted here, not its level start sequence.
    gm->SetEnabled(false);

    ball = GameObject::Create("Ball");
    ball->SetTag("Player");
    ball->SetLayer(kBallLayer);
    ball->transform().SetPosition(Vec3(3, 0, 0));
    ball->AddComponent<engine::SphereCollider>();
    // Without gravity the ball stays where a test puts it, so distances do not change on their
    // own.
    ball->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    gm->_ballObject = ball;
  }

  CoinHandler* SpawnCoin(Vec3 at = Vec3(0)) {
    GameObject* go = GameObject::Create("Coin");
    go->transform().SetPosition(at);
    auto* coin = go->AddComponent<CoinHandler>();
    // The field is a mask of layers, not a layer number: layer 8 becomes bit 8, which is 256.
    coin->whatisPlayer = 1 << kBallLayer;
    coin->_sightRange = kSight;
    coin->speed = kSpeed;
    return coin;
  }

  void MoveBall(Vec3 to) { ball->transform().SetPosition(to); }

  engine::AudioSource* effect = nullptr;
  game::GameplayManager* gm = nullptr;
  GameObject* ball = nullptr;
};

Vec3 Pos(const CoinHandler* c) { return c->transform().position(); }
}  // namespace

TEST_F(Coins, IgnoreTheBallUntilTheMagnetIsOn) {
  CoinHandler* coin = SpawnCoin();
  // The helper never assigns the ball; the coin has found it by itself before the first step.
  EXPECT_EQ(coin->_Player.get(), ball);

  engine.StepSeconds(1.0, kDt);
  EXPECT_EQ(Pos(coin), Vec3(0));
  EXPECT_EQ(coin->transform().localScale(), Vec3(1));
  EXPECT_FALSE(coin->_playerInSightRange);  // nothing is latched while the magnet is off
  EXPECT_EQ(effect->playCount(), 0);

  gm->coinMagnetCheck = true;
  engine.Step(kDt);
  EXPECT_TRUE(coin->_playerInSightRange);
  EXPECT_NEAR(Pos(coin).x, kSpeed * kDt, 1e-5);
}

TEST_F(Coins, BallOutOfSightOrOnAnotherLayerIsNotNoticed) {
  struct Case {
    const char* name;
    Vec3 ballAt;
    int ballLayer;
  };
  // The first ball is 7 away against a range of 5. The second is near enough, but on layer 9,
  // which the mask leaves out.
  for (const Case& c : {Case{"beyond sight range", Vec3(kSight + 2, 0, 0), kBallLayer},
                        Case{"on a layer the coin does not look at", Vec3(3, 0, 0), kBallLayer + 1}}) {
    SCOPED_TRACE(c.name);
    MoveBall(c.ballAt);
    ball->SetLayer(c.ballLayer);
    gm->coinMagnetCheck = true;
    CoinHandler* coin = SpawnCoin();
    engine.StepSeconds(1.0, kDt);
    EXPECT_FALSE(coin->_playerInSightRange);
    EXPECT_EQ(Pos(coin), Vec3(0));
    EXPECT_EQ(effect->playCount(), 0);
    GameObject::Destroy(&coin->gameObject());
    // One more step lets the destroyed coin go before the next case begins.
    engine.Step(kDt);
  }
}

TEST_F(Coins, NoticedCoinKeepsHomingAfterTheBallLeavesSightRange) {
  gm->coinMagnetCheck = true;
  CoinHandler* coin = SpawnCoin();
  engine.Step(kDt);
  ASSERT_TRUE(coin->_playerInSightRange);

  const Vec3 far(0, 0, 50);
  // The ball is so far off that ten steps, 0.4 units in all, cannot reach it, so each must be a
  // full step.
  MoveBall(far);
  for (int i = 0; i < 10; ++i) {
    const Vec3 before = Pos(coin);
    engine.Step(kDt);
    const Vec3 step = Pos(coin) - before;
    EXPECT_NEAR(glm::length(step), kSpeed * kDt, 1e-5);
    // The direction is measured anew from the place before each step, so the coin has to turn to
    // the ball's new position and not keep its first heading.
    EXPECT_GT(glm::dot(glm::normalize(step), glm::normalize(far - before)), 0.9999f);
  }

  // Once there it stays on the ball (within one step) without blowing up on a zero direction.
  MoveBall(Vec3(1, 0, 0));
  // Three seconds allow 6 units of travel, far more than is left, so the coin spends most of them
  // at the ball.
  engine.StepSeconds(3.0, kDt);
  const Vec3 p = Pos(coin);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_LE(glm::length(p - Vec3(1, 0, 0)), kSpeed * kDt + 1e-5f);
}

TEST_F(Coins, FirstChaseShrinksTheCoinOverHalfASecondAndPlaysTheMagnetSoundOnce) {
  gm->coinMagnetCheck = true;
  CoinHandler* coin = SpawnCoin();
  engine.Step(kDt);
  EXPECT_EQ(effect->playCount(), 1);
  EXPECT_EQ(effect->clip.name, "magnet");

  // About 0.26 seconds have now passed since the chase began, roughly the middle of the shrink, so
  // the scale must lie strictly between 1 and 0.
  engine.StepSeconds(0.24, kDt);
  const float mid = coin->transform().localScale().x;
  EXPECT_GT(mid, 0.0f);
  EXPECT_LT(mid, 1.0f);
  // This brings the total to about 0.56 seconds, past the end of the shrink.
  engine.StepSeconds(0.3, kDt);
  EXPECT_NEAR(coin->transform().localScale().x, 0.0f, 1e-6);

  // Switching the magnet off and on again does not start a second shrink or sound.
  gm->coinMagnetCheck = false;
  engine.StepSeconds(0.5, kDt);
  gm->coinMagnetCheck = true;
  engine.StepSeconds(1.0, kDt);
  // The chase goes on with the magnet back on, yet the count stays 1 and the scale stays 0.
  EXPECT_EQ(effect->playCount(), 1);
  EXPECT_NEAR(coin->transform().localScale().x, 0.0f, 1e-6);
}

/*
 * Runs one coin burst from scatter to payment as two chained coroutines: Burst places and tweens
 * the coins, then starts Counter, which ticks the label and calls Pay. The payment follows
 * Counter's own waits, not the end of the tweens. The paid_ flag lets both Counter and OnDestroy
 * ask for payment while the coins are credited once.
 */
#include "game/perks/PerksObjectHandler.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/player/GenericVariables.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr int kCountSteps = 20;
constexpr double kCountStepSeconds = 0.06;

// Screen pixels to the anchored position of a coin laid out from its parent's bottom-left corner.
float PixelsPerUnit(engine::GameObject& coin) {
  // Without a canvas the factor is 1, so one anchored unit equals one pixel and SetScreen still
  // has a usable divisor.
  auto* rt = coin.GetComponent<engine::RectTransform>();
  engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
  return canvas ? canvas->ScaleFactor(engine::Canvas::screenWidth(), engine::Canvas::screenHeight()) : 1.0f;
}

void SetScreen(engine::GameObject& coin, Vec2 pixels) {
  if (auto* rt = coin.GetComponent<engine::RectTransform>()) rt->anchoredPosition = pixels / PixelsPerUnit(coin);
}

Vec2 GetScreen(engine::GameObject& coin) {
  auto* rt = coin.GetComponent<engine::RectTransform>();
  return rt ? rt->anchoredPosition * PixelsPerUnit(coin) : Vec2(0);
}

engine::TweenHandle MoveOnScreen(engine::GameObject& coin, Vec2 to, float seconds) {
  // The tween holds a Ref and not a bare pointer, because the coin can be destroyed before the
  // move ends.
  engine::Ref<engine::GameObject> ref(&coin);
  auto t = engine::Tweens::To(
      &coin, [ref] { return ref ? GetScreen(*ref) : Vec2(0); },
      [ref](const Vec2& p) {
        if (ref) SetScreen(*ref, p);
      },
      to, seconds);
  return t;
}

// Flips between the start and the end value, ending on the end.
float Flash(float t) { return t >= 1.0f ? 1.0f : static_cast<float>(static_cast<int>(t * 8.0f) % 2); }
}  // namespace

void PerksObjectHandler::Start() {
  // Settled once at the start: if the label is destroyed during the flight, the burst still counts
  // as payable.
  payable_ = static_cast<bool>(counterText) || creditHeld;
  StartCoroutine(Burst());
}

engine::Coroutine PerksObjectHandler::Burst() {
  auto& children = transform().children();
  initialPos.assign(children.size(), Vec2(0));
  co_await engine::WaitForSeconds(0.1);
  for (std::size_t k = 0; k < children.size(); ++k) {
    engine::GameObject& coin = children[k]->gameObject();
    SetScreen(coin, _startingPos);
    coin.transform().SetLocalScale(Vec3(0.5f, 0.5f, 1));
    initialPos[k] = _startingPos;
    Vec2 scatter(engine::Random::Range(_startingPos.x - startingPosThreshold, _startingPos.x + startingPosThreshold),
                 engine::Random::Range(_startingPos.y - startingPosThreshold, _startingPos.y + startingPosThreshold));
    MoveOnScreen(coin, scatter, 0.5f);
  }
  co_await engine::WaitForSecondsRealtime(0.5);
  for (std::size_t k = 0; k < children.size(); ++k) {
    engine::Transform& t = *children[k];
    // Delays grow by 0.1 s per coin so they leave in a row. Counted from here, coin 0 flies from
    // 0.1 s to 0.6 s and coin 5 from 0.6 s to 1.1 s.
    float d = 0.1f * static_cast<float>(k);
    engine::tw::DOScale(t, Vec3(1), 0.3f)->SetDelay(d).SetEase(engine::Ease::OutBack);
    MoveOnScreen(t.gameObject(), _targetPos, 0.5f)->SetDelay(0.1f * static_cast<float>(k + 1)).SetEase(engine::Ease::InBack);
    engine::tw::DORotate(t, Vec3(0), 0.5f)->SetDelay(d + 0.5f).SetEase(std::function<float(float)>(Flash));
    engine::tw::DOScale(t, Vec3(0), 0.3f)->SetDelay(d + 1.8f).SetEase(engine::Ease::OutBack);
  }
  StartCoroutine(Counter());
}

engine::Coroutine PerksObjectHandler::Counter() {
  // This branch does not call Pay; if the label vanished after Start, OnDestroy pays when the
  // burst is destroyed here.
  if (!counterText) {
    engine::Log::Info("No Counter of text because its not player coins to claim he/she lost in multiplayer ................");
    co_await engine::WaitForSecondsRealtime(3.0);
    engine::GameObject::Destroy(&gameObject());
    co_return;
  }
  engine::Log::Info("Start Counter of text ................");
  co_await engine::WaitForSecondsRealtime(1.0);
  long value = 0;
  if (counterText) {
    const std::string& text = counterText->text();
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);  // a counter that is not a number counts from 0
  }
  // The count is for show and rises by 20 whatever the reward. From 100 with a reward of 50 the
  // label runs 101 to 120 in about 1.2 s, then Pay writes the stored 150.
  for (int i = 0; i < kCountSteps; ++i) {
    ++value;
    if (counterText) counterText->SetText(std::to_string(value));
    co_await engine::WaitForSecondsRealtime(kCountStepSeconds);
  }
  Pay();
  engine::GameObject::Destroy(&gameObject());
}

void PerksObjectHandler::Pay() {
  if (paid_ || !payable_) return;
  // Set before the credit, so a Pay reached again through the coin event returns at once.
  paid_ = true;
  if (_perks != GamePerks::coins) return;
  // Credited and taken off the coins in flight in one frame: one commit holds both.
  GenericVariables::addCoins(endAmountToShow);
  // A burst that held nothing must not subtract here, or it would take away coins held for another
  // burst.
  if (creditHeld) GenericVariables::landCoinsInFlight(endAmountToShow);
  if (counterText) counterText->SetText(std::to_string(GenericVariables::getCoins()));
}

void PerksObjectHandler::OnDestroy() {
  // A flight cut short (the scene reloads under it) still pays what it carried, exactly once.
  if (!paid_ && payable_) {
    engine::Log::Info("Coin flight cut short; its coins are paid now");
    Pay();
  }
}

}  // namespace game

#include "game/ui/PanelFocusHandler.h"

#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/player/GameControls.h"
#include "game/ui/PanelWayOut.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::Selectable;
using engine::Vec2;

namespace {
Vec2 CentreOf(const Selectable* s) {
  auto* rt = s->gameObject().GetComponent<engine::RectTransform>();
  return rt ? rt->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight()).center() : Vec2(0);
}
float AreaOf(const Selectable* s) {
  auto* rt = s->gameObject().GetComponent<engine::RectTransform>();
  if (!rt) return 0;
  auto r = rt->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight());
  return r.width * r.height;
}
}  // namespace

engine::GameObject* PanelFocusHandler::TopPanel() {
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  if (!reg) return nullptr;
  engine::GameObject* top = nullptr;
  for (const std::string& name : PopUpsHandler::FieldNames()) {
    engine::GameObject* panel = reg->FieldByName(name)->get();
    if (!panel || !panel->activeInHierarchy()) continue;
    PanelWayOut* w = PanelWayOut::Of(panel);
    using K = PanelWayOut::Kind;
    if (w && (w->kind == K::SelfClosing || w->kind == K::PassThrough)) continue;
    if (!top || panel->transform().GetSiblingIndex() > top->transform().GetSiblingIndex()) top = panel;
  }
  return top;
}

std::vector<Selectable*> PanelFocusHandler::Candidates() {
  std::vector<Selectable*> out;
  if (engine::AdService::IsPromptShowing()) {
    // A dialogue of the ad layer is on top of everything: its choices are what keys reach.
    for (engine::Button* b : engine::AdService::PromptButtons())
      if (b->IsInteractable()) out.push_back(b);
    return out;
  }
  if (engine::AdService::IsShowing()) {
    // The advertisement covers everything; only its close can be pressed, once it works.
    if (engine::Button* close = engine::AdService::CloseButton(); close && engine::AdService::CanClose() && close->IsInteractable())
      out.push_back(close);
    return out;
  }
  engine::GameObject* panel = TopPanel();
  if (!panel) return out;
  for (Selectable* s : panel->GetComponentsInChildren<Selectable>())
    if (s->IsInteractable() && s->gameObject().activeInHierarchy() && s->gameObject().GetComponent<engine::RectTransform>())
      out.push_back(s);
  return out;
}

Selectable* PanelFocusHandler::Neighbour(const std::vector<Selectable*>& candidates, Selectable* from, Vec2 step) {
  if (!from || step == Vec2(0)) return nullptr;
  const Vec2 at = CentreOf(from);
  const Vec2 dir = step / std::sqrt(step.x * step.x + step.y * step.y);
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : candidates) {
    if (s == from) continue;
    Vec2 d = CentreOf(s) - at;
    float along = d.x * dir.x + d.y * dir.y;
    if (along <= 1) continue;
    float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // Straight ahead wins over nearer ones far off to the side.
    float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

void PanelFocusHandler::Focus(Selectable* s) {
  if (Selectable* old = focused_.get(); old && old != s) old->SetFocused(false);
  focused_ = s;
  if (s) s->SetFocused(true);
}

void PanelFocusHandler::Update() {
  const Vec2 step = GameControls::FocusStep(stickWasOut_);
  const bool confirm = GameControls::ConfirmPressed();
  // A finger or the mouse takes over: the ring goes until a key is used again.
  if (engine::Input::GetMouseButtonDown(0)) {
    Focus(nullptr);
    return;
  }
  if (step == Vec2(0) && !confirm) {
    if (focused_ && !focused_->IsInteractable()) Focus(nullptr);
    return;
  }
  std::vector<Selectable*> candidates = Candidates();
  Selectable* current = focused_.get();
  bool valid = false;
  for (Selectable* s : candidates) valid = valid || s == current;
  if (!valid) {
    Focus(nullptr);
    if (candidates.empty()) return;
    // The first key shows the ring on the panel's biggest button (its main action), the
    // top-most and then left-most of buttons of one size; nothing is pressed yet.
    Selectable* first = candidates.front();
    for (Selectable* s : candidates) {
      const float a = AreaOf(s), best = AreaOf(first);
      const Vec2 c = CentreOf(s), bc = CentreOf(first);
      const bool sameSize = a <= best * 1.01f && a >= best * 0.99f;
      if (a > best * 1.01f || (sameSize && (c.y > bc.y + 1 || (std::fabs(c.y - bc.y) <= 1 && c.x < bc.x)))) first = s;
    }
    Focus(first);
    return;
  }
  if (step != Vec2(0)) {
    if (Selectable* next = Neighbour(candidates, current, step)) Focus(next);
    return;
  }
  current->Click();
}

}  // namespace game

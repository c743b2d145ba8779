/*
 * Keeps one record per football in catalogue order and turns an index into a picture, a price, a
 * part of the selection item or a look on a ball. SetCatalogue has to run before the lookups can
 * find anything, and Details makes the range check that the getters build on. For 3D balls the
 * work goes to the BallRendererHandler on the ball or below it, whose hidden models
 * BuildFootballModels creates, one per look; a flat display just gets another sprite.
 */
#include "game/customization/CustomizationManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/ball/BallRendererHandler.h"

namespace game {

namespace {
constexpr int kSphereRings = 16;
constexpr int kSphereSegments = 24;

// The ball's own handler wins over one on a child; null means there is no ball or no handler, and
// callers then leave the ball as it is.
BallRendererHandler* Renderers(engine::GameObject* ball) {
  if (!ball) return nullptr;
  if (auto* h = ball->GetComponent<BallRendererHandler>()) return h;
  return ball->GetComponentInChildren<BallRendererHandler>(true);
}
}  // namespace

void CustomizationManager::Awake() {
  if (!Instance) Instance = this;
}

// A second manager that never became Instance must not clear the pointer to the live one.
void CustomizationManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

// Replaces the whole list, so a football's index is its place in the catalogue. The button, base
// and animator refs start empty again, and pointers handed out earlier by Details no longer hold.
void CustomizationManager::SetCatalogue(const FootballCatalogue& catalogue) {
  _ballsDetails.clear();
  for (const FootballRecord& r : catalogue.footballs) {
    BallsDetails d;
    d.ballImage = engine::BallLookSprite(r.look);
    d._isCoinsBased = r.coinsBased;
    d._priceValue = r.price;
    d.name = r.name;
    d.group = r.group;
    d.look = r.look;
    _ballsDetails.push_back(std::move(d));
  }
}

// Points into _ballsDetails, so use the record at once and don't keep it across a SetCatalogue.
const BallsDetails* CustomizationManager::Details(int index) const {
  return IsFootballIndex(index) ? &_ballsDetails[static_cast<std::size_t>(index)] : nullptr;
}

void CustomizationManager::ChangeSelectedFootball(engine::GameObject* _football, int index) {
  BallRendererHandler* h = Renderers(_football);
  if (!h) return;
  // With 5 footballs, index 7 is logged and becomes 0, while 4 passes unchanged.
  if (!IsFootballIndex(index)) {
    engine::Log::Error("Football " + std::to_string(index) + " is not in the catalogue; showing football 0");
    index = 0;
  }
  h->DisableAllFootballs();
  h->SelectFootball(index);
}

const BallsDetails* CustomizationManager::ShowFootballOn(engine::GameObject* _football, int index) {
  if (!IsFootballIndex(index)) return nullptr;
  if (BallRendererHandler* h = Renderers(_football)) {
    h->DisableAllFootballs();
    h->SelectFootball(index);
  }
  // The record comes back even when the ball is null or has no handler; it proves the index valid,
  // not that a look was shown.
  return Details(index);
}

const BallsDetails* CustomizationManager::ShowFootballOn(engine::Image* _football, int index) {
  // Refusing here keeps getFootballImage from falling back to football 0, which would show a
  // picture that doesn't match the null result.
  if (!IsFootballIndex(index)) return nullptr;
  if (_football) _football->sprite = getFootballImage(index);
  return Details(index);
}

void CustomizationManager::ChangeSelectedFootball(engine::Image* _football, int index) {
  if (_football) _football->sprite = getFootballImage(index);
}

void CustomizationManager::DisableAllFootball(engine::GameObject* _football) {
  if (BallRendererHandler* h = Renderers(_football)) h->DisableAllFootballs();
}

void CustomizationManager::DisableSelectedFootball(engine::GameObject* _football, int index) {
  if (BallRendererHandler* h = Renderers(_football)) h->DisableSelectedFootball(index);
}

engine::GameObject* CustomizationManager::getFootballButton(int index) const {
  const BallsDetails* d = Details(index);
  return d ? d->footballButton.get() : nullptr;
}
engine::GameObject* CustomizationManager::getFootballSelectedBase(int index) const {
  const BallsDetails* d = Details(index);
  return d ? d->selecteBase.get() : nullptr;
}
engine::GameObject* CustomizationManager::getFootballLockedBase(int index) const {
  const BallsDetails* d = Details(index);
  return d ? d->lockedBase.get() : nullptr;
}
engine::GameObject* CustomizationManager::getFootballVideBase(int index) const {
  const BallsDetails* d = Details(index);
  return d ? d->videoAdBase.get() : nullptr;
}
// Falls back in two steps: an unknown index gives the first football's picture, and an empty list
// gives the plain "football" sprite, so the caller gets a sprite name in each case.
std::string CustomizationManager::getFootballImage(int index) const {
  const BallsDetails* d = Details(index);
  if (d) return d->ballImage;
  engine::Log::Error("Football " + std::to_string(index) + " is not in the catalogue; showing football 0");
  return _ballsDetails.empty() ? std::string("football") : _ballsDetails.front().ballImage;
}
engine::Animator* CustomizationManager::getFootballAnimator(int index) const {
  const BallsDetails* d = Details(index);
  return d ? d->ballAnimator.get() : nullptr;
}
std::string CustomizationManager::getFootballAnimationClip(int index) const {
  const BallsDetails* d = Details(index);
  return d ? d->ballAnimationClip : std::string();
}
bool CustomizationManager::getFootballCoinBased(int index) const {
  const BallsDetails* d = Details(index);
  return d && d->_isCoinsBased;
}
bool CustomizationManager::getCoinsBased(int index) const { return getFootballCoinBased(index); }
// A price of 0 may also mean an unknown index; check IsFootballIndex where the difference matters.
int CustomizationManager::getFootballPrice(int index) const {
  const BallsDetails* d = Details(index);
  return d ? d->_priceValue : 0;
}
int CustomizationManager::getBallDetailsArrayLength() const { return static_cast<int>(_ballsDetails.size()); }

engine::Material CustomizationManager::FootballMaterial(const engine::BallLook& look) {
  engine::Material m;
  m.texture = engine::TextureKind::Football;
  m.color = look.panel;
  m.color2 = look.patch;
  m.lineColor = look.seam;
  m.ball = look.pattern;
  m.shine = look.shine;
  return m;
}

void CustomizationManager::BuildFootballModels(BallRendererHandler& handler, const std::vector<engine::BallLook>& looks, float radius) {
  // The radius goes into the mesh itself, and all the models share this one mesh, differing only
  // in material.
  auto mesh = std::make_shared<const engine::MeshData>(engine::MeshData::Sphere(radius, kSphereRings, kSphereSegments));
  // The former models go first, so a rebuild doesn't leave two sets under the handler.
  for (auto& old : handler.foorball_Renderers)
    if (old) engine::GameObject::Destroy(old.get());
  handler.foorball_Renderers.clear();
  for (std::size_t i = 0; i < looks.size(); ++i) {
    engine::GameObject* model = engine::GameObject::Create("Football" + std::to_string(i), &handler.transform());
    model->AddComponent<engine::MeshFilter>(mesh);
    model->AddComponent<engine::MeshRenderer>()->material = FootballMaterial(looks[i]);
    model->SetActive(false);
    // Pushed in the order of looks, so looks[2] becomes entry 2; looks must follow the catalogue's
    // order for an index to mean the same football in both.
    handler.foorball_Renderers.push_back(model);
  }
}

}  // namespace game

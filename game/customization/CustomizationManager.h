#pragma once
// Every football of the game by its index: its picture, its selection item's parts, whether it
// is sold for coins and at what price. It also puts a football's look on any ball object that
// carries a BallRendererHandler. It keeps no saved state: ownership lives in the player store.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "game/content/FootballCatalogue.h"

namespace game {

class BallRendererHandler;

struct BallsDetails {
  engine::Ref<engine::GameObject> footballButton;  // the football selection fills these four
  engine::Ref<engine::GameObject> selecteBase;
  engine::Ref<engine::GameObject> lockedBase;
  engine::Ref<engine::GameObject> videoAdBase;
  std::string ballImage;  // the picture: a sprite that draws this football's own look
  engine::Ref<engine::Animator> ballAnimator;
  std::string ballAnimationClip;
  bool _isCoinsBased = false;
  int _priceValue = 0;
  bool isUnlocked = false;  // kept for the record; ownership is read from the store
  std::string name;
  std::string group;
  engine::BallLook look;
};

class CustomizationManager : public engine::Component {
 public:
  static inline engine::Ref<CustomizationManager> Instance;

  std::vector<BallsDetails> _ballsDetails;

  void Awake() override;
  void OnDestroy() override;

  // Fills _ballsDetails from the authored list.
  void SetCatalogue(const FootballCatalogue& catalogue);

  // On the ball object (or a child of it): hide every look, then show look index. An index
  // outside the list is refused with an error line and football 0 is shown.
  void ChangeSelectedFootball(engine::GameObject* _football, int index);
  // The same on a flat football display: the picture of that football (football 0 if refused).
  void ChangeSelectedFootball(engine::Image* _football, int index);
  void DisableAllFootball(engine::GameObject* _football);
  void DisableSelectedFootball(engine::GameObject* _football, int index);

  // Lookups by index; an index outside the list gives an empty part, false or 0.
  engine::GameObject* getFootballButton(int index) const;
  engine::GameObject* getFootballSelectedBase(int index) const;
  engine::GameObject* getFootballLockedBase(int index) const;
  engine::GameObject* getFootballVideBase(int index) const;
  std::string getFootballImage(int index) const;
  engine::Animator* getFootballAnimator(int index) const;
  std::string getFootballAnimationClip(int index) const;
  bool getFootballCoinBased(int index) const;
  bool getCoinsBased(int index) const;
  int getFootballPrice(int index) const;
  int getBallDetailsArrayLength() const;

  bool IsFootballIndex(int index) const { return index >= 0 && index < getBallDetailsArrayLength(); }
  const BallsDetails* Details(int index) const;
  // Shows football `index` on that ball (as ChangeSelectedFootball) and gives its record; null,
  // with nothing shown, for an index outside the catalogue.
  const BallsDetails* ShowFootballOn(engine::GameObject* _football, int index);
  const BallsDetails* ShowFootballOn(engine::Image* _football, int index);

  // The 3D material of a look, shared by the ball in play and any preview ball.
  static engine::Material FootballMaterial(const engine::BallLook& look);
  // One child model per football under parent (all hidden), registered on the handler.
  static void BuildFootballModels(BallRendererHandler& handler, const std::vector<engine::BallLook>& looks, float radius);
};

}  // namespace game

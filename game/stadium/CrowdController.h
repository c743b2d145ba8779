#pragma once
// The crowd in the stands: every fan bobs on his own beat; a goal has them all jumping with their
// arms up, a failed level slumps them in their seats for a while. It watches the level controller
// for the goal and the failure, so no play code needs to know the crowd is there.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshFilter;
}

namespace game {

class GameplayManager;

class CrowdController : public engine::Component {
 public:
  enum class Mood { Calm, Cheer, Groan };

  float bobHeight = 0.04f, bobHz = 1.2f;
  float cheerHeight = 0.35f, cheerHz = 2.6f, cheerSeconds = 4;
  float groanSink = 0.12f, groanSeconds = 3;
  // What the fans hold their arms as: down while calm or groaning, up while cheering.
  std::shared_ptr<const engine::MeshData> armsDown, armsUp;

  // A fan sitting on his seat now; phase (0..1) sets where in his beat he starts.
  void Add(engine::GameObject& fan, float phase);
  std::size_t fanCount() const { return fans_.size(); }
  float FanLift(std::size_t i) const;  // metres above his seat now (below 0 while slumped)

  void Cheer();
  void Groan();
  Mood mood() const { return mood_; }

  void Update() override;

 private:
  struct Fan {
    engine::Transform* transform;
    engine::MeshFilter* filter;
    engine::Vec3 seat;
    float phase;
    float lift = 0;
  };
  void SetMood(Mood m);

  std::vector<Fan> fans_;
  Mood mood_ = Mood::Calm;
  double moodLeft_ = 0;
  double clock_ = 0;
  engine::Ref<GameplayManager> watched_;
  bool sawPassed_ = false, sawFailed_ = false;
};

}  // namespace game

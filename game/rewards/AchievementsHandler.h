#pragma once
// The achievements panel: a one-off reward for coming back, and four stepped tracks (goals,
// perfect goals, tackles, zones). A track whose counter reaches its step's target offers a
// claim; claiming pays the step's coins through the fly-to-counter animation, moves the track to
// its next step and restarts the counter. The counters grow where the events happen; this panel
// reads, shows and pays.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/content/MenuContent.h"

namespace game {

// One row of the panel.
struct AchievementRow {
  engine::Ref<engine::GameObject> row;  // the row object that shrinks and grows after a claim
  engine::Ref<engine::GameObject> claimButton;
  engine::Ref<engine::GameObject> progressBase;
  engine::Ref<engine::Image> progressBar;
  engine::Ref<engine::Label> progressText;
  engine::Ref<engine::Label> rewardShowingText;
  engine::Ref<engine::GameObject> claimTick;
  engine::Ref<engine::GameObject> coinsImage;
};

class AchievementsHandler : public engine::Component {
 public:
  enum class TrackId { Goal = 0, PerfectGoal = 1, PlayerTackel = 2, ZoneComplete = 3 };

  static inline engine::Ref<AchievementsHandler> Instance;

  AchievementRow starReturn;
  int rewardAmountGivingStarReturn = 100;
  AchievementRow rows[4];  // by TrackId
  std::vector<AchievementStep> _goalsDetails, _perfectGoalsDetails, _playersTackelsDetails, _zonesCompleteDetails;

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

  void CheckCharcterReturnAchivement();
  void CheckGoalAchivement() { CheckTrack(TrackId::Goal); }
  void CheckPerfectGoalsAchivement() { CheckTrack(TrackId::PerfectGoal); }
  void CheckPlayerTackelAchivement() { CheckTrack(TrackId::PlayerTackel); }
  void CheckZoneCompleteAchivement() { CheckTrack(TrackId::ZoneComplete); }
  void OnClickStarReturnClaim();
  void OnClickGoalClaim() { ClaimTrack(TrackId::Goal); }
  void OnClickPerfectGoalClaim() { ClaimTrack(TrackId::PerfectGoal); }
  void OnClickPlayerTackelClaim() { ClaimTrack(TrackId::PlayerTackel); }
  void OnClickZonesCompleteClaim() { ClaimTrack(TrackId::ZoneComplete); }
  void OnClickClosePanel();

  void CheckTrack(TrackId id);
  void ClaimTrack(TrackId id);
  const std::vector<AchievementStep>& Steps(TrackId id) const;

 private:
  engine::Coroutine delayUpdateAchivements(engine::Ref<engine::GameObject> achivementObj, std::string _type);
};

}  // namespace game

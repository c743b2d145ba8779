/*
 * Shows the achievement rows from stored counters and pays out claims. The four stepped tracks
 * share one code path: kTracks supplies the stored-value functions and texts of a track, Steps its
 * targets and rewards, and rows its widgets, all picked by TrackId. OnEnable refreshes every row
 * through the check methods; a claim button leads to ClaimTrack, which pays, advances the step and
 * starts delayUpdateAchivements, and that ends in CheckTrack again for the new step. The star
 * return row has no steps and keeps its own pair of methods.
 */
#include "game/rewards/AchievementsHandler.h"

#include <charconv>

#include "engine/tween/TransformTweens.h"
#include "game/menus/MenuActions.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::Log;
using namespace menu;
using Type = AnalyticsManagerTormaly::AchivementType;
using AState = AnalyticsManagerTormaly::AchivementState;

namespace {

constexpr float kRefreshWait = 0.5f;
// Used both as the tween length and as the wait after the shrink starts, so the row has time to
// shrink before it grows again.
constexpr float kRefreshTween = 0.5f;

// What differs between the four tracks: their stored values, names and log lines.
struct Track {
  int (*step)();
  void (*setStep)(int);
  int (*progress)();
  void (*resetProgress)();
  int (*claimState)(int);
  void (*saveClaimState)(int, int);
  Type type;
  const char* typeText;
  const char* stepLine;
  const char* beforeLine;
  const char* progressLine;  // null: none
  const char* afterLine;
  const char* claimedLine;
  const char* readyLine;
  const char* lockedLine;
  const char* allDoneLine;
};

using G = GenericVariables;
// The order must match TrackId, which indexes this table and rows alike. typeText is also the key
// by which delayUpdateAchivements finds the track again, so the four texts must stay distinct.
const Track kTracks[4] = {
    {&G::getGoalDetails, &G::setGoalDetails, &G::getGoalDetailsProgress, &G::resetGoalDetailsProgress,
     &G::checkGoalDetailsClaimWithStatus, &G::saveGoalDetailsClaimWithStatus, Type::Goals, "Goal", "Goal Details Reward Number : ",
     "Goal Details Reward Unlocked Status Before Calculation: ", "Progress Bar of Goals Achivement : ",
     "Goal Details Reward Unlocked Status After Calculation: ", "Goals Achivements Claimed", "Goals Achivements Unlocked But not Claimed",
     "Goals Achivements Locked", "All rewards of Goals Achivements has been completed "},
    {&G::getPerfectGoalDetails, &G::setPerfectGoalDetails, &G::getPerfectGoalDetailsProgress, &G::resetPerfectGoalDetailsProgress,
     &G::checkPerfectGoalDetailsClaimWithStatus, &G::savePerfectGoalDetailsClaimWithStatus, Type::GoalsPerfact, "PerfectGoal",
     "CheckPerfectGoalsAchivement() Perfect Goal Details Reward Number : ",
     "CheckPerfectGoalsAchivement() Perfect Goal Details Reward Unlocked Status Before Calculation: ", nullptr,
     "CheckPerfectGoalsAchivement() Perfect Goal Details Reward Unlocked Status After Calculation: ",
     "CheckPerfectGoalsAchivement() Perfect Goals Achivements Claimed",
     "CheckPerfectGoalsAchivement() Perfect Goals Achivements Unlocked But not Claimed",
     "CheckPerfectGoalsAchivement() Perfect Goals Achivements Locked",
     "CheckPerfectGoalsAchivement() All rewards of Perfect Goals Achivements has been completed "},
    {&G::getPlayerTackelDetails, &G::setPlayerTackelDetails, &G::getPlayerTackelDetailsProgress, &G::resetPlayerTackelDetailsProgress,
     &G::checkPlayerTackelDetailsClaimWithStatus, &G::savePlayerTackelDetailsClaimWithStatus, Type::PlayerTackle, "PlayerTackel",
     "Player Tackel Details Reward Number : ", "Player Tackel Details Reward Unlocked Status Before Calculation : ", nullptr,
     "Player Tackel Details Reward Unlocked Status After Calculation : ", "Player Tackel Achivements Claimed",
     "Player Tackel Achivements Unlocked But not Claimed", "Player Tackel Achivements Locked",
     "All rewards of Player Tackel Achivements has been completed "},
    {&G::getZoneCompleteDetails, &G::setZoneCompleteDetails, &G::getZoneCompleteDetailsProgress, &G::resetZoneCompleteDetailsProgress,
     &G::checkZoneCompleteDetailsClaimWithStatus, &G::saveZoneCompleteDetailsClaimWithStatus, Type::ZoneComplete, "ZoneComplete",
     "CheckZoneCompleteAchivement() Zone Complete Details Reward Number : ",
     "CheckZoneCompleteAchivement() Zone Complete Details Reward Unlocked Status Before Calculation : ",
     "CheckZoneCompleteAchivement() Calculated Progress for zone achivement is : ",
     "CheckZoneCompleteAchivement() Zone Complete Details Reward Unlocked Status After Calculation : ",
     "CheckZoneCompleteAchivement() Zone Complete Achivements Claimed",
     "CheckZoneCompleteAchivement() Zone Complete Achivements Unlocked But not Claimed",
     "CheckZoneCompleteAchivement() Zone Complete Achivements Locked",
     "CheckZoneCompleteAchivement() All rewards of Zone Complete Achivements has been completed "},
};

std::string Decimal(float v) {
  char buf[32];
  // to_chars gives the shortest text that reads back as the same float, such as 0.5 for 5 of 10,
  // and adds no terminator, hence the end pointer.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

void Menu(Type t, AState s, int n) { AnalyticsManagerTormaly::Instance()->AchivementMenu(t, s, n); }

}  // namespace

void AchievementsHandler::Awake() {
  if (!Instance) Instance = this;
}

void AchievementsHandler::OnDestroy() {
  // Awake lets the first panel keep the slot, so only that holder may clear it; destroying a
  // duplicate leaves the live panel registered.
  if (Instance.get() == this) Instance.reset();
}

const std::vector<AchievementStep>& AchievementsHandler::Steps(TrackId id) const {
  switch (id) {
    case TrackId::Goal: return _goalsDetails;
    case TrackId::PerfectGoal: return _perfectGoalsDetails;
    case TrackId::PlayerTackel: return _playersTackelsDetails;
    case TrackId::ZoneComplete: break;
  }
  return _zonesCompleteDetails;
}

void AchievementsHandler::OnEnable() {
  UICheck(true);
  SettingBar(false);
  // Rows are refreshed from stored values at each opening, since the counters can grow while the
  // panel is closed.
  CheckCharcterReturnAchivement();
  CheckGoalAchivement();
  CheckPerfectGoalsAchivement();
  CheckPlayerTackelAchivement();
  CheckZoneCompleteAchivement();
}

void AchievementsHandler::OnDisable() {
  UICheck(false);
  SettingBar(true);
}

void AchievementsHandler::CheckCharcterReturnAchivement() {
  if (starReturn.rewardShowingText) starReturn.rewardShowingText->SetText(std::to_string(rewardAmountGivingStarReturn));
  // Both marks are hidden first, so a state that matches no branch below leaves neither showing;
  // state 1 with a return count of 1 is such a case.
  Show(starReturn.claimButton.get(), false);
  Show(starReturn.claimTick.get(), false);
  const int state = G::checkCharacterReturnClaimWithStatus();
  if (state == 0) {
    Log::Info("Starts Return Achivements Locked");
    return;
  }
  if (G::getCharacterReturn() > 1 && state == 1) {
    Log::Info("Starts Return Achivements Unlocked But not Claimed");
    Menu(Type::Start_Return, AState::readyToClaim, 1);
    Show(starReturn.claimButton.get(), true);
    return;
  }
  if (state == 2) {
    Log::Info("Starts Return Achivements Claimed");
    Show(starReturn.claimTick.get(), true);
  }
}

void AchievementsHandler::OnClickStarReturnClaim() {
  Menu(Type::Start_Return, AState::claim, 1);
  Play(&SoundManager::clickSound);
  // State 2 is stored before the coins fly, so the next check shows the tick rather than the
  // button.
  G::saveCharacterReturnClaimWithStatus(2);
  FlyCoins(starReturn.coinsImage.get(), rewardAmountGivingStarReturn);
  Show(starReturn.claimTick.get(), true);
  Show(starReturn.claimButton.get(), false);
  Log::Info("Claim Star Retun");
}

// Refreshes one row: reads the current step index and counter, stores whether the target is
// reached, then picks the widgets to show. It also runs after a claim, when the step index has
// moved on.
void AchievementsHandler::CheckTrack(TrackId id) {
  const Track& k = kTracks[static_cast<int>(id)];
  AchievementRow& row = rows[static_cast<int>(id)];
  const std::vector<AchievementStep>& steps = Steps(id);
  const int n = k.step();
  int s = k.claimState(n);
  Log::Info(k.stepLine + std::to_string(n));
  Log::Info(k.beforeLine + std::to_string(s));
  // After the last claim the index equals the list size: with 5 steps, 5 means finished, and the
  // row keeps only its tick. An empty list ends here too, before steps is indexed.
  if (n < 0 || n >= static_cast<int>(steps.size())) {
    Show(row.progressBase.get(), false);
    Show(row.claimButton.get(), false);
    Show(row.claimTick.get(), true);
    Log::Info(k.allDoneLine);
    return;
  }
  const AchievementStep& step = steps[static_cast<std::size_t>(n)];
  const int p = k.progress();
  const int t = step.target;
  // A target below 1 never counts as reached: nothing has been done yet.
  const float f = t > 0 ? static_cast<float>(p) / static_cast<float>(t) : 0.0f;
  if (k.progressLine) Log::Info(k.progressLine + Decimal(f));
  if (row.rewardShowingText) row.rewardShowingText->SetText(std::to_string(step.rewardAmountGiving));
  if (row.progressText) row.progressText->SetText(std::to_string(p) + "/" + std::to_string(t));
  if (row.progressBar) row.progressBar->SetFillAmount(f);
  Show(row.progressBase.get(), false);
  Show(row.claimButton.get(), false);
  Show(row.claimTick.get(), false);
  // With 3 of 10, f is 0.3 and state 0 is stored; at 10 of 10, f is 1 and the step becomes
  // claimable.
  if (f < 1) {
    k.saveClaimState(n, 0);
  } else {
    k.saveClaimState(n, 1);
    // s was read before the counter was compared, so it is brought into line with the stored state
    // for the branches below.
    s = 1;
  }
  Log::Info(k.afterLine + std::to_string(s));
  if (s == 2) {
    Log::Info(k.claimedLine);
    Show(row.progressBase.get(), true);
  } else if (s == 1) {
    Log::Info(k.readyLine);
    Menu(k.type, AState::readyToClaim, n);
    Show(row.claimButton.get(), true);
  } else if (s == 0) {
    Log::Info(k.lockedLine);
    Show(row.progressBase.get(), true);
  }
}

// Pays the current step and moves the track on. The counter is not compared with the target here:
// the claim button that CheckTrack shows is the gate.
void AchievementsHandler::ClaimTrack(TrackId id) {
  const Track& k = kTracks[static_cast<int>(id)];
  AchievementRow& row = rows[static_cast<int>(id)];
  const std::vector<AchievementStep>& steps = Steps(id);
  Play(&SoundManager::clickSound);
  const int n = k.step();
  Menu(k.type, AState::claim, n);
  // A finished track has no step to pay; leaving here also keeps the index from growing past the
  // list size.
  if (n < 0 || n >= static_cast<int>(steps.size())) return;
  // n remains the paid step throughout: for n = 2, claim state 2 is saved under index 2, that
  // step's coins are paid, the stored index becomes 3 and the counter restarts for it.
  k.saveClaimState(n, 2);
  FlyCoins(row.coinsImage.get(), steps[static_cast<std::size_t>(n)].rewardAmountGiving);
  k.setStep(n + 1);
  k.resetProgress();
  Show(row.claimTick.get(), true);
  Show(row.claimButton.get(), false);
  Show(row.progressBase.get(), false);
  // The tick stays up until this coroutine runs CheckTrack for the next step.
  StartCoroutine(delayUpdateAchivements(row.row, k.typeText));
}

// Both arguments are taken by value because the coroutine outlives the call. The row reference is
// tested after each wait, as the row can be destroyed in between.
engine::Coroutine AchievementsHandler::delayUpdateAchivements(engine::Ref<engine::GameObject> achivementObj, std::string _type) {
  co_await engine::WaitForSecondsRealtime(kRefreshWait);
  if (achivementObj)
    engine::tw::DOScale(achivementObj->transform(), engine::Vec3(0), kRefreshTween)->SetEase(engine::Ease::InBack).SetUpdate(true);
  co_await engine::WaitForSecondsRealtime(kRefreshTween);
  if (achivementObj)
    engine::tw::DOScale(achivementObj->transform(), engine::Vec3(1, 1, 0), kRefreshTween)->SetEase(engine::Ease::OutBack).SetUpdate(true);
  // Runs just as the row starts to grow back, so the next step's values are in place before they
  // can be read.
  for (int i = 0; i < 4; ++i)
    if (_type == kTracks[i].typeText) CheckTrack(static_cast<TrackId>(i));
}

void AchievementsHandler::OnClickClosePanel() {
  Play(&SoundManager::clickSound);
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->AchivementsPopUpEnableDisable(false);
}

}  // namespace game

#pragma once
// The daily reward calendar: seven days, each paying once, one day per claim. A free claim is
// possible once 24 hours have passed since the last one (or when nothing was ever claimed);
// after it the panel counts down to the next and offers the next day early for a rewarded
// video. Claiming the last day starts again at day 1.
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/input/DragScroll.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/content/DailyRewardContent.h"
#include "game/rules/DailyCalendar.h"

namespace game {

// One day on screen.
struct Reward {
  engine::Ref<engine::Image> Image;           // the day's reward picture
  engine::Ref<engine::Label> Name;            // the day's label
  engine::Ref<engine::GameObject> lockedImage;  // shown over days already collected
  engine::Ref<engine::GameObject> containerImage;  // the day's frame
};

class DailyRewardPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<DailyRewardPopUpHandler> Instance;

  std::vector<std::string> rewardNames;
  std::vector<std::string> rewardImages;  // sprites; entry 6 becomes the special football on offer
  std::vector<Reward> dailyRewards;
  std::vector<DailyRewardDay> rewardTable;  // what each day pays
  int ballIndex = 0;
  int totalRewardDays = 7;
  int currentDay = 1;
  int currentDayIndex = 0;
  bool hasClaimedReward = false;
  engine::Ref<engine::GameObject> claimButton;
  engine::Ref<engine::GameObject> claimByRewardAd;
  bool extraRewardWatched = false;
  engine::Ref<engine::GameObject> content;   // the scrolling list of days
  engine::Ref<engine::GameObject> viewport;  // the list's window, which cuts rows at its edges
  engine::Ref<engine::DragScroll> scroll;    // a drag on the window scrolls the list
  float listStep = 255;
  float rewardResetTime = 24;  // hours
  engine::DateTime lastClaimTime;
  engine::Ref<engine::Label> timeLeftText;
  bool showTimeLeft = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void GiveReward();
  void OnClickClaimNow();
  void ExtraRewardWatched();
  void CloseMenu();
  bool CheckIfRewardAvailable() const;

  void LoadProgress();
  void SaveProgress();
  void ResetProgress();
  void GetLastSavedTime();
  void SaveCurrentTime();
  void UpdateTimeLeft();
  void SetRewards();
  void SetContentPos();
  void SetIndexesOfRewardItems();
  void SetRewardImages();
  void SetRewardImage(int rewardno, const std::string& picture);
  void SetClaimButton(bool state);
  void GiveReward(int rewardNo);

  // "HH:MM:SS" of the time left before the next free claim (the hours within the day).
  static std::string FormatTimeLeft(double secondsLeft);

 private:
  void Claim(bool free);
  double HoursSinceLastClaim() const;
};

}  // namespace game

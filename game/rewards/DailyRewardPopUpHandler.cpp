/*
 * Shows the reward calendar and moves it on one day per claim, with the day, the claimed flag and
 * the last claim time kept in the store. OnEnable fills the rows and picks the buttons; Update
 * refreshes the countdown. Free and video claims meet in Claim, which stamps the time, reloads,
 * pays the current day, advances and saves. LoadProgress overwrites the fields from the store, so
 * a change that must survive has to be stored before the next load.
 */
#include "game/rewards/DailyRewardPopUpHandler.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/RewardReceivedHandler.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/customization/CustomizationManager.h"
#include "game/hud/HeaderBarHandler.h"
#include "game/menus/MenuManager.h"
#include "game/perks/PerksAnimationManager.h"
#include "game/player/GenericVariables.h"
#include "game/sound/SoundManager.h"

namespace game {

using engine::Log;
using State = AnalyticsManagerTormaly::DailyReward;

namespace {
constexpr double kSecondsPerHour = 3600.0;
constexpr int kFootballPictureDay = 6;  // day 7 shows the special football on offer
constexpr int kOwned = 2;
constexpr double kResetBackDays = 2;

void Report(State s) { AnalyticsManagerTormaly::Instance()->DailyRewarMenu(s); }
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (engine::GameObject* o = g.get()) o->SetActive(on);
}
void PlaySound(engine::AudioClip SoundManager::*clip) {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->*clip);
}
}  // namespace

void DailyRewardPopUpHandler::Awake() {
  if (!Instance) Instance = this;
}

void DailyRewardPopUpHandler::OnEnable() {
  Report(State::shown);
  if (HeaderBarHandler* header = HeaderBarHandler::Instance.get()) Show(header->settingBar, false);
  if (MenuManager* m = MenuManager::Instance.get()) m->UICheck(true);
  showTimeLeft = true;
  // The order matters: the index chooses the football, its picture goes into rewardImages, and
  // SetRewards copies that list onto the rows.
  SetIndexesOfRewardItems();
  SetRewardImages();
  SetRewards();
  // Claim sets this value to 1 on the first claim. Until then there is no wait to load, so the
  // free button shows and the countdown is hidden.
  if (GenericVariables::GetDailyRewardTime() != 0) {
    LoadProgress();
  } else {
    SetClaimButton(true);
    if (timeLeftText) timeLeftText->gameObject().SetActive(false);
  }
  SetContentPos();
}

void DailyRewardPopUpHandler::OnDisable() {
  showTimeLeft = false;
  if (HeaderBarHandler* header = HeaderBarHandler::Instance.get()) Show(header->settingBar, true);
  if (MenuManager* m = MenuManager::Instance.get()) m->UICheck(false);
}

void DailyRewardPopUpHandler::Update() {
  if (showTimeLeft) UpdateTimeLeft();
}

// Fractional hours: 5400 seconds since the claim give 1.5.
double DailyRewardPopUpHandler::HoursSinceLastClaim() const {
  return (engine::DateTime::Now().unixSeconds() - lastClaimTime.unixSeconds()) / kSecondsPerHour;
}

// Works from lastClaimTime in memory, so the answer is as fresh as the last load or claim.
bool DailyRewardPopUpHandler::CheckIfRewardAvailable() const {
  return DailyCalendar::ClaimDue(GenericVariables::GetDailyRewardTime() != 0, HoursSinceLastClaim(), rewardResetTime);
}

std::string DailyRewardPopUpHandler::FormatTimeLeft(double secondsLeft) {
  // A wait already over reads zero rather than a negative time.
  long long total = secondsLeft > 0 ? static_cast<long long>(std::floor(secondsLeft)) : 0;
  char buf[16];
  // Each part is reduced to two digits, so the text fits the buffer: 5025 seconds give 01:23:45.
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", total / 3600 % 24, total / 60 % 60, total % 60);
  return buf;
}

void DailyRewardPopUpHandler::UpdateTimeLeft() {
  if (!timeLeftText) return;
  double left = rewardResetTime * kSecondsPerHour -
                (engine::DateTime::Now().unixSeconds() - lastClaimTime.unixSeconds());
  std::string text = FormatTimeLeft(left);
  // This runs every frame but the text changes about once a second, so the label is written only
  // when it differs.
  if (timeLeftText->text() != text) timeLeftText->SetText(text);
}

// Shows one button and hides the other. The state with neither, after a watched video, is set
// directly by the callers.
void DailyRewardPopUpHandler::SetClaimButton(bool state) {
  Show(claimButton, state);
  Show(claimByRewardAd, !state);
}

// Picks the first special football with status 0, or the last in the list when none has it. The
// list must not be empty, because back() on an empty vector is undefined.
void DailyRewardPopUpHandler::SetIndexesOfRewardItems() {
  const auto& special = GenericVariables::SpecialFootballs;
  ballIndex = special.back();
  for (int index : special)
    if (GenericVariables::checkUnlockedFootballWithStatus(index) == 0) {
      ballIndex = index;
      break;
    }
}

void DailyRewardPopUpHandler::SetRewardImages() {
  // Entry 6 exists only with at least seven pictures; a shorter list is left as it is.
  if (static_cast<int>(rewardImages.size()) > kFootballPictureDay)
    if (CustomizationManager* c = CustomizationManager::Instance.get()) rewardImages[kFootballPictureDay] = c->getFootballImage(ballIndex);
}

void DailyRewardPopUpHandler::SetRewardImage(int rewardno, const std::string& picture) {
  if (rewardno < 0 || rewardno >= static_cast<int>(dailyRewards.size())) return;
  if (engine::Image* img = dailyRewards[rewardno].Image.get()) img->sprite = picture;
}

// Reads the day from the store and not from currentDay, so a new day must be saved before this
// call. With day 3 stored, rows 0 and 1 get the collected cover and row 2 onwards does not. Rows
// without a matching name or picture keep what they had.
void DailyRewardPopUpHandler::SetRewards() {
  int d = engine::Store::Active().GetInt("CurrentDay", 1);
  for (int b = 0; b < totalRewardDays && b < static_cast<int>(dailyRewards.size()); ++b) {
    Reward& day = dailyRewards[b];
    Show(day.lockedImage, b < d - 1);
    if (day.Name && b < static_cast<int>(rewardNames.size())) day.Name->SetText(rewardNames[b]);
    if (b < static_cast<int>(rewardImages.size())) SetRewardImage(b, rewardImages[b]);
  }
}

// Brings the current day's row to the top: day 4 has index 3, and 3 * 255 gives 765. Without a
// DragScroll the list is moved directly and keeps its x.
void DailyRewardPopUpHandler::SetContentPos() {
  float y = currentDayIndex * listStep;
  // The list stops at its last row, so the last days fill the window instead of leaving it empty.
  if (engine::DragScroll* s = scroll.get()) {
    s->ScrollTo(y);
    return;
  }
  engine::GameObject* list = content.get();
  if (!list) return;
  if (auto* rt = list->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({rt->anchoredPosition.x, y});
}

// Sets the field as well as the stored text, replacing whatever time lastClaimTime held.
void DailyRewardPopUpHandler::SaveCurrentTime() {
  lastClaimTime = engine::DateTime::Now();
  engine::Store::Active().SetString("LastClaimTime", lastClaimTime.ToRoundTripLocal());
}

// Leaves lastClaimTime set on every path. An empty or unreadable text is also replaced in the
// store, so the next load does not meet it again.
void DailyRewardPopUpHandler::GetLastSavedTime() {
  std::string text = engine::Store::Active().GetString("LastClaimTime", "");
  if (text.empty()) {
    lastClaimTime = engine::DateTime::Now();
    SaveCurrentTime();
    return;
  }
  if (auto parsed = engine::DateTime::Parse(text)) {
    lastClaimTime = *parsed;
    return;
  }
  // A claim time that cannot be read counts as a claim now: the next day is due in 24 hours.
  Log::Error("Daily reward: the stored claim time '" + text + "' cannot be read; counting from now");
  SaveCurrentTime();
}

void DailyRewardPopUpHandler::LoadProgress() {
  engine::Store& store = engine::Store::Active();
  currentDay = store.GetInt("CurrentDay", 1);
  // A stored day outside 1 to totalRewardDays, such as 0 or 8, falls back to day 1, which keeps
  // currentDayIndex from going negative.
  if (currentDay < 1 || currentDay > totalRewardDays) currentDay = 1;
  currentDayIndex = currentDay - 1;
  hasClaimedReward = store.GetInt("HasClaimedReward", 0) == 1;
  GetLastSavedTime();
  // Three button states follow: free claim when the wait is over, nothing when the video was
  // already used during this wait, and the video offer otherwise. A finished wait also clears
  // extraRewardWatched, so the next wait offers a video again.
  if (DailyCalendar::ClaimDue(true, HoursSinceLastClaim(), rewardResetTime)) {
    hasClaimedReward = false;
    if (timeLeftText) timeLeftText->gameObject().SetActive(false);
    extraRewardWatched = false;
    SetClaimButton(true);
  } else if (extraRewardWatched) {
    Show(claimButton, false);
    Show(claimByRewardAd, false);
  } else {
    SetClaimButton(false);
  }
}

void DailyRewardPopUpHandler::SaveProgress() {
  engine::Store& store = engine::Store::Active();
  store.SetInt("CurrentDay", currentDay);
  store.SetInt("HasClaimedReward", hasClaimedReward ? 1 : 0);
  store.SetString("LastClaimTime", lastClaimTime.ToRoundTripLocal());
  store.Save();
}

void DailyRewardPopUpHandler::ResetProgress() {
  currentDay = 1;
  hasClaimedReward = false;
  // Dating the claim 48 hours back, beyond the 24-hour wait, makes day 1 of the new cycle
  // claimable on the next load.
  lastClaimTime = engine::DateTime::FromUnixSeconds(engine::DateTime::Now().unixSeconds() -
                                                    kResetBackDays * 24 * kSecondsPerHour);
  SaveProgress();
}

void DailyRewardPopUpHandler::GiveReward() { Claim(true); }

// Pays the current day and moves on. Both kinds of claim restart the wait: a video claim 5 hours
// after a free one puts the next free claim 24 hours after the video, not 19.
void DailyRewardPopUpHandler::Claim(bool free) {
  // The free claim waits for its 24 hours; the video claim is the early collection of the next day.
  if (free && hasClaimedReward) {
    Log::Info("Reward already claimed for the current day.");
    return;
  }
  PlaySound(&SoundManager::normalRewardSound);
  if (GenericVariables::GetDailyRewardTime() != 1) {
    GenericVariables::SetDailyRewardTime(1);
    if (timeLeftText) timeLeftText->gameObject().SetActive(true);
  }
  Log::Info("Reward given for day " + std::to_string(currentDay));
  hasClaimedReward = true;
  lastClaimTime = engine::DateTime::Now();
  Log::Info("----------------Claim Time---------------" + lastClaimTime.ToRoundTripLocal());
  // The new time must be stored before LoadProgress reads it back; with the old one the wait could
  // look finished and the free button would return.
  SaveCurrentTime();
  LoadProgress();
  hasClaimedReward = true;  // the reload read the flag from before this claim
  // Pays before the day advances, because the table is indexed by the day being claimed: day 1 is
  // entry 0.
  GiveReward(currentDay - 1);
  const DailyStep step = DailyCalendar::AfterClaim(currentDay, totalRewardDays);
  if (step.turn == CalendarTurn::CycleCompleted) {
    Log::Info("Cycle completed! Starting from the beginning.");
    currentDay = step.nextDay;
    ResetProgress();
    // Picks up the reset values, so the free button for day 1 appears at once and the countdown is
    // hidden.
    LoadProgress();
  } else {
    // Covers the row just collected; once the index has moved, the same field is used to uncover
    // the next row.
    if (currentDayIndex < static_cast<int>(dailyRewards.size())) Show(dailyRewards[currentDayIndex].lockedImage, true);
    if (step.turn == CalendarTurn::NextDay) {
      currentDay = step.nextDay;
      ++currentDayIndex;
    } else {
      Report(State::reset);
      currentDay = step.nextDay;
    }
    if (extraRewardWatched) {
      Show(claimButton, false);
      Show(claimByRewardAd, false);
    } else {
      SetClaimButton(false);
    }
    if (currentDayIndex < static_cast<int>(dailyRewards.size())) Show(dailyRewards[currentDayIndex].lockedImage, false);
    if (timeLeftText) timeLeftText->gameObject().SetActive(true);
    SetContentPos();
  }
  // Saving comes first because SetRewards takes the day from the store.
  SaveProgress();
  SetRewards();
}

// Takes a zero-based entry, while the log messages name the day as entry plus one. A football
// payout ends the method before any coins are considered.
void DailyRewardPopUpHandler::GiveReward(int rewardNo) {
  Report(State::claimed);
  if (rewardNo < 0 || rewardNo >= static_cast<int>(rewardTable.size())) {
    Log::Error("Daily reward: no reward authored for day " + std::to_string(rewardNo + 1));
    return;
  }
  const DailyRewardDay& day = rewardTable[rewardNo];
  const DailyPayout pay = DailyCalendar::Payout(day.coins, day.specialFootball,
                                                GenericVariables::checkUnlockedFootballWithStatus(ballIndex) == kOwned);
  if (pay.football) {
    // Overwrites any lower status, so a football that was merely obtainable becomes owned.
    GenericVariables::saveUnlockedFootballWithStatus(ballIndex, kOwned);
    Log::Info("Daily reward: football " + std::to_string(ballIndex) + " given for day " + std::to_string(rewardNo + 1));
    return;
  }
  if (pay.coins <= 0) return;
  HeaderBarHandler* header = HeaderBarHandler::Instance.get();
  PerksAnimationManager* perks = PerksAnimationManager::instance.get();
  engine::GameObject* from = rewardNo < static_cast<int>(dailyRewards.size()) && dailyRewards[rewardNo].Image
                                 ? &dailyRewards[rewardNo].Image->gameObject()
                                 : nullptr;
  // The flight needs a start picture and the header's coin as its target. The amount is handed to
  // the animation, so it is not added here as well.
  if (perks && header && header->coinImage && from) {
    perks->PerksToMove(from, &header->coinImage->gameObject(), GamePerks::coins, header->CoinText(), pay.coins);
  } else {
    // Nothing to fly the coins with: pay them straight away rather than lose them.
    GenericVariables::addCoins(pay.coins);
  }
}

void DailyRewardPopUpHandler::OnClickClaimNow() {
  Report(State::rewardClaimNow_Clicked);
  PlaySound(&SoundManager::clickSound);
  engine::Ref<DailyRewardPopUpHandler> self(this);
  if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get())
    gateway->ShowRewardAd([self] {
      // Checks that the panel still exists, but not that it is open, so a reward arriving after
      // closing is still paid.
      if (self) self->ExtraRewardWatched();
    });
}

void DailyRewardPopUpHandler::ExtraRewardWatched() {
  Report(State::rewardClaimNow_Complete);
  // Must be set before Claim, which reads it to hide both buttons instead of offering another
  // video.
  extraRewardWatched = true;
  Claim(false);
  LoadProgress();
}

void DailyRewardPopUpHandler::CloseMenu() {
  Report(State::closed);
  PlaySound(&SoundManager::clickSound);
  gameObject().SetActive(false);
}

}  // namespace game

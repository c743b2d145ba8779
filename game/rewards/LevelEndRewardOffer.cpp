/*
 * Walks the numbered reward slots kept in GenericVariables and puts the picture of the first open
 * one on the bar's two images. SelectRewardToOffer and IncrementRewardNumber call each other until
 * a slot is open or the stored number stands one past the last slot, which means nothing is left
 * to offer. The stored number leads and RewardNumber is a copy read at each selection, so a step
 * must store the new number before it selects again.
 */
#include "game/rewards/LevelEndRewardOffer.h"

#include "engine/core/Log.h"
#include "game/customization/CustomizationManager.h"
#include "game/player/GenericVariables.h"

namespace game {

namespace {
std::string FootballPicture(int index) {
  CustomizationManager* catalogue = CustomizationManager::Instance.get();
  return catalogue ? catalogue->getFootballImage(index) : std::string("football");
}
}  // namespace

void LevelEndRewardOffer::SelectRewardToOffer() {
  RewardNumber = GenericVariables::getGameOverRewardNumber();
  engine::Log::Info("Reward Number is " + std::to_string(RewardNumber));
  int total = GenericVariables::TotalGameOverRewards;
  if (RewardNumber < 1 || RewardNumber > total + 1) {
    // A damaged slot number would freeze the offer for good; walk the slots again from the
    // first (claimed ones are skipped on the way).
    engine::Log::Error("Level-end reward number " + std::to_string(RewardNumber) + " is out of range; starting from slot 1");
    RewardNumber = 1;
    GenericVariables::setGameOverRewardNumber(RewardNumber);
  }
  if (RewardNumber >= 1 && RewardNumber <= total) {
    int f = GenericVariables::LevelEndRewardFootballs[static_cast<std::size_t>(RewardNumber - 1)];
    // GetGameOverRewardClaim2 answers true while the slot is still open, hence the negation. A
    // football with a nonzero status is passed over even if its slot was never claimed.
    if (!GenericVariables::GetGameOverRewardClaim2(RewardNumber) || GenericVariables::checkUnlockedFootballWithStatus(f) != 0) {
      engine::Log::Info("SelectRewardToOffer() Reward is Claimed or Bought");
      // The slot is marked before moving on because the search in IncrementRewardNumber looks at
      // the claim flag alone, not at ownership.
      GenericVariables::setGameOverRewardClaim(RewardNumber);
      IncrementRewardNumber();
    } else {
      engine::Log::Info("SelectRewardToOffer() Reward is not Claimed or Bought");
      rewardFootballIndex = f;
      GenericVariables::setLevelEndRewardedFootballIndex(f);
      SetLevelEndRewardImage(FootballPicture(f));
    }
  } else if (RewardNumber == total + 1) {
    engine::Log::Info("All reward Claimed");
  }
}

void LevelEndRewardOffer::IncrementRewardNumber() {
  int total = GenericVariables::TotalGameOverRewards;
  if (RewardNumber < total) {
    GenericVariables::setGameOverRewardNumber(RewardNumber + 1);
  } else {
    int stored = GenericVariables::getGameOverRewardNumber();
    engine::Log::Info("IncrementRewardNumber +" + std::to_string(stored));
    // With 15 slots, a stored 16 skips this search and stays 16; a stored 15 looks for open slots
    // from slot 1 again.
    if (stored <= total) {
      for (int slot = 1; slot <= total; ++slot)
        if (GenericVariables::GetGameOverRewardClaim2(slot)) {
          GenericVariables::setGameOverRewardNumber(slot);
          SelectRewardToOffer();
          return;
        }
    }
    GenericVariables::setGameOverRewardNumber(total + 1);
  }
  SelectRewardToOffer();
}

void LevelEndRewardOffer::SetLevelEndRewardImage(const std::string& picture) {
  if (footballBaseImage) footballBaseImage->sprite = picture;
  if (footballFillImage) footballFillImage->sprite = picture;
}

}  // namespace game

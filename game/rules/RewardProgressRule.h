#pragma once
// The panel after every passed level: how far the football bar fills, and where play goes next.
namespace game {

enum class AfterProgress {
  LevelEndReward,  // the bar is full: the level-end football reward
  ChestRoom,       // enough keys on a level that does not end a zone
  ComboReward,     // the level ended a zone
  NextLevel,
};

struct RewardProgressRule {
  // The bar after one more passed level, never past full.
  static float Fill(float progress, float perLevel);
  // A full bar wins over the combo reward and the chest room; a zone level wins over the chest
  // room. The room opens from `keysForRoom` keys on, so a fourth key cannot lock it away.
  static AfterProgress Route(float filled, int keys, int keysForRoom, bool zoneLevel);
  // The rate-us prompt is asked on every `every`-th level while the bar is not full and the
  // keys do not open the room.
  static bool AskRateUs(int level, int keys, int keysForRoom, int every);
};

}  // namespace game

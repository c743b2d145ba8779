/*
 * Fills the pop-up texts and the hint's hand motion from one JSON file, all or nothing: values go
 * into a second object, which is returned only if the file has no reported error by the end.
 */
#include "game/content/SmallPopUpsContent.h"

#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"

namespace game {

SmallPopUpsContent SmallPopUpsContent::Load(const std::string& path, std::vector<std::string>* skippedFiles) {
  SmallPopUpsContent c;
  auto file = engine::ContentFile::Load(path);
  if (!file) {
    if (skippedFiles) skippedFiles->push_back(path);
    return c;
  }
  engine::JsonNode root = file->root();
  SmallPopUpsContent read;
  read.tournamentText = root.String("tournamentText", "");
  read.tutorialSentences = root.StringList("tutorialSentences", {});
  read.noInternetText = root.String("noInternetText", "");
  read.freeStrengthText = root.String("freeStrengthText", "");
  read.freeMagnetText = root.String("freeMagnetText", "");
  engine::JsonNode hand = root["handHint"];
  if (hand.Exists()) {
    // The current swipe is the fallback, so leaving it out still gives two numbers. A list such as
    // [10] or [1, 2, 3] is reported on its field and costs the whole file, texts included.
    std::vector<float> swipe = hand.FloatList("swipe", {read.handSwipe.x, read.handSwipe.y});
    if (swipe.size() == 2)
      read.handSwipe = {swipe[0], swipe[1]};
    else
      hand["swipe"].Fail("two numbers [x, y]");
    read.handSeconds = hand.Float("seconds", 0.05f, 10.0f, read.handSeconds);
  }
  if (!file->ok()) {
    engine::Log::Error("Small pop-up content skipped: " + file->name());
    if (skippedFiles) skippedFiles->push_back(file->name());
    return c;
  }
  return read;
}

}  // namespace game

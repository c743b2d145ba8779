/*
 * Loads the shipped football catalogue into a manager and checks its records, the models and
 * pictures it shows, and how it answers a bad index. Saved data refers to footballs by index, so
 * the catalogue's order matters: the same index picks the record, the model under a ball and the
 * picture. MakeBall builds the models from the loaded looks and Visible reads back which are
 * active. The last test leaves the shipped file alone and loads catalogues written to a temporary
 * directory, to see faulty ones refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "game/ball/BallRendererHandler.h"
#include "game/content/GameContent.h"
#include "game/customization/CustomizationManager.h"
#include "game/player/GenericVariables.h"
#include "tests/support/StoreFixture.h"

using engine::GameObject;
using game::BallRendererHandler;
using game::CustomizationManager;
using game::FootballCatalogue;
using game::GenericVariables;

namespace {

class Catalogue : public testing_support::StoreFixture {
 protected:
  Catalogue() {
    catalogue.Load(game::GameContent::ResolveDir("") + "/footballs.json");
    manager = GameObject::Create("CustomizationManager")->AddComponent<CustomizationManager>();
    manager->SetCatalogue(catalogue);
  }

  // A ball object with one model per football, as the scene builds it.
  GameObject* MakeBall() {
    GameObject* ball = GameObject::Create("Football");
    GameObject* models = GameObject::Create("Footballs", &ball->transform());
    auto* h = models->AddComponent<BallRendererHandler>();
    std::vector<engine::BallLook> looks;
    // Looks are gathered in catalogue order, so model i belongs to record i.
    for (const auto& f : catalogue.footballs) looks.push_back(f.look);
    CustomizationManager::BuildFootballModels(*h, looks, 0.22f);
    return ball;
  }
  // Returns the indices of the active models. Comparing the whole list catches a second model left
  // showing as well as a wrong one.
  static std::vector<int> Visible(GameObject* ball) {
    std::vector<int> out;
    auto* h = ball->GetComponentInChildren<BallRendererHandler>(true);
    for (std::size_t i = 0; i < h->foorball_Renderers.size(); ++i)
      if (h->foorball_Renderers[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }

  FootballCatalogue catalogue;
  CustomizationManager* manager = nullptr;
};

}  // namespace

TEST_F(Catalogue, EverySavedFootballIndexHasARecordOfItsGroup) {
  // Stops the test here if the list is short, because the loops below read indices up to 62.
  ASSERT_GE(manager->getBallDetailsArrayLength(), 63);
  EXPECT_EQ(CustomizationManager::Instance.get(), manager);
  // Details is dereferenced unchecked, so pass only indices known to be in the catalogue.
  auto groupOf = [&](int i) { return manager->Details(i)->group; };
  for (int f : GenericVariables::LevelEndRewardFootballs) EXPECT_EQ(groupOf(f), "LevelEndItem") << f;
  for (int f : GenericVariables::SpecialFootballs) EXPECT_EQ(groupOf(f), "SpecialItem") << f;
  for (int f : GenericVariables::ChestBoxFootballs) EXPECT_EQ(groupOf(f), "ChestBaseItem") << f;
  for (int i = 0; i < 18; ++i) EXPECT_EQ(groupOf(i), "CoinBaseItem") << i;
  // The starting ball is free; the others of the selection are sold, the rewards are not.
  EXPECT_FALSE(manager->getFootballCoinBased(0));
  for (int i = 1; i < 18; ++i) {
    EXPECT_TRUE(manager->getCoinsBased(i)) << i;
    EXPECT_GT(manager->getFootballPrice(i), 0) << i;
  }
  // Indices 18 to 62 are the reward footballs, which must not be offered for coins.
  for (int i = 18; i < 63; ++i) EXPECT_FALSE(manager->getFootballCoinBased(i)) << i;
}

TEST_F(Catalogue, EveryFootballLooksDifferentAndItsPictureDrawsThatLook) {
  // A set drops duplicates, so its size equals the catalogue's length only if no two pictures are
  // the same.
  std::set<std::string> pictures;
  for (int i = 0; i < manager->getBallDetailsArrayLength(); ++i) {
    std::string picture = manager->getFootballImage(i);
    engine::BallLook look;
    // The picture is a string that describes a look, and it must parse back. Only the pattern is
    // then compared with the record.
    ASSERT_TRUE(engine::ParseBallLookSprite(picture, look)) << picture;
    EXPECT_EQ(look.pattern, manager->Details(i)->look.pattern) << i;
    pictures.insert(picture);
  }
  EXPECT_EQ(pictures.size(), static_cast<std::size_t>(manager->getBallDetailsArrayLength()));
}

TEST_F(Catalogue, ChangeSelectedFootballShowsExactlyThatLook) {
  GameObject* ball = MakeBall();
  manager->ChangeSelectedFootball(ball, 5);
  EXPECT_EQ(Visible(ball), std::vector<int>{5});
  // Football 5 is still showing at this point, so the change has to hide it as well as show 62.
  manager->ChangeSelectedFootball(ball, 62);
  EXPECT_EQ(Visible(ball), std::vector<int>{62});
  auto* picture = GameObject::Create("Picture")->AddComponent<engine::Image>();
  // This overload takes an Image and sets its sprite instead of switching models.
  manager->ChangeSelectedFootball(picture, 62);
  EXPECT_EQ(picture->sprite, manager->getFootballImage(62));
  manager->DisableSelectedFootball(ball, 62);
  EXPECT_TRUE(Visible(ball).empty());
  // Show one again first, or the check after DisableAllFootball would pass without it doing
  // anything.
  manager->ChangeSelectedFootball(ball, 7);
  manager->DisableAllFootball(ball);
  EXPECT_TRUE(Visible(ball).empty());
}

TEST_F(Catalogue, AnIndexOutsideTheListIsRefusedAndFootballZeroShown) {
  GameObject* ball = MakeBall();
  // One below the first index, one past the last of 63 records, and one far outside.
  for (int bad : {-1, 63, 1000}) {
    SCOPED_TRACE(bad);
    // Starting from 9 proves that the bad call itself switches to 0. The log is cleared afterwards
    // so that the message must come from that call too.
    manager->ChangeSelectedFootball(ball, 9);
    log.Clear();
    manager->ChangeSelectedFootball(ball, bad);
    EXPECT_EQ(Visible(ball), std::vector<int>{0});
    EXPECT_TRUE(log.ContainsPart("is not in the catalogue"));
    EXPECT_EQ(manager->getFootballImage(bad), manager->getFootballImage(0));
    auto* picture = GameObject::Create("Picture")->AddComponent<engine::Image>();
    manager->ChangeSelectedFootball(picture, bad);
    EXPECT_EQ(picture->sprite, manager->getFootballImage(0));
    // Only the look falls back to football 0. The button and animator are null, and the price is 0
    // and not for coins, so a bad index cannot be sold as another football.
    EXPECT_EQ(manager->getFootballButton(bad), nullptr);
    EXPECT_EQ(manager->getFootballAnimator(bad), nullptr);
    EXPECT_FALSE(manager->getCoinsBased(bad));
    EXPECT_EQ(manager->getFootballPrice(bad), 0);
  }
  // A ball without models is left alone.
  manager->ChangeSelectedFootball(GameObject::Create("Bare"), 3);
  // The cast picks the GameObject overload; a bare nullptr would fit the Image one equally well.
  manager->ChangeSelectedFootball(static_cast<GameObject*>(nullptr), 3);
}

// A catalogue file with a fault is refused as a whole, naming the file and the field.
TEST_F(Catalogue, ABadCatalogueFileIsRefusedWithItsFieldNamed) {
  const std::string good =
      R"({"name": "A", "group": "CoinBaseItem", "coinsBased": false, "price": 0, "look": {"pattern": "classic", "count": 6, "stripes": 0, "panel": "#FFFFFF", "patch": "#000000", "seam": "#333333", "shine": 0.2}})";
  // Builds n records with the given one last, so in the 63-record cases 62 good ones come before
  // the fault.
  auto many = [&](int n, const std::string& last) {
    std::string s = R"({"footballs": [)";
    for (int i = 0; i < n - 1; ++i) s += good + ",";
    return s + last + "]}";
  };
  struct Case {
    const char* name;
    std::string text;
    const char* field;
  };
  std::string badPattern = good, badShine = good, noPrice = good;
  badPattern.replace(badPattern.find("classic"), 7, "spiral");
  // The search includes the closing brace to find the shine value, but only three characters are
  // replaced, so the brace stays and the JSON remains well formed.
  badShine.replace(badShine.find("0.2}"), 3, "1.5");
  // The 12 characters cover the key, its value, the comma and the space after it, so the field is
  // missing but the syntax is still valid.
  noPrice.replace(noPrice.find(R"("price": 0, )"), 12, "");
  const Case cases[] = {
      {"too few", many(62, good), "footballs"},
      {"unknown pattern", many(63, badPattern), "pattern"},
      {"shine above 1", many(63, badShine), "shine"},
      {"no price", many(63, noPrice), "price"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir / "footballs.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(path) << c.text;
    log.Clear();
    FootballCatalogue f;
    EXPECT_FALSE(f.Load(path));
    // Good records read before the fault must not remain either.
    EXPECT_TRUE(f.footballs.empty());
    EXPECT_TRUE(log.ContainsPart("footballs.json")) << c.field;
    EXPECT_TRUE(log.ContainsPart(c.field));
  }
  std::ofstream(dir / "footballs.json") << many(63, good);
  FootballCatalogue f;
  // These are 63 copies of one record, so the count matters to Load but repeated records do not.
  EXPECT_TRUE(f.Load(dir / "footballs.json"));
  EXPECT_EQ(f.footballs.size(), 63u);
}

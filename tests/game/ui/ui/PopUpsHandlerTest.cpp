/*
 * Builds the pop-up panels from loaded content on top of the store fixture and checks, through the
 * PopUpsHandler registry, which ones are showing. KA_POPUP_PANELS expands into a table that pairs
 * a field name with the operation that shows or hides that panel. The first two tests walk the
 * whole table, while the later ones call named operations and read the fields directly.
 */
#include <gtest/gtest.h>

#include "game/content/GameContent.h"
#include "game/scenes/GameplayScene.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/support/StoreFixture.h"

using game::PopUpsHandler;

namespace {
class PopUps : public testing_support::StoreFixture {
 protected:
  // The base fixture has already set the current store and made the engine when this runs. The
  // registry pointer is read only after BuildPopUps, and the tests then share it.
  PopUps() : content(game::GameContent::Load(game::GameContent::ResolveDir(""))) {
    game::BuildPopUps(content);
    reg = PopUpsHandler::Instance.get();
  }
  game::GameContent content;
  PopUpsHandler* reg = nullptr;
};

struct ShowHide {
  const char* field;
  void (*op)(PopUpsHandler&, bool);
};
// The field name becomes a string for FieldByName. The lambda captures nothing, which is what lets
// it convert to the plain function pointer in ShowHide.
#define KA_CASE(field, op) ShowHide{#field, [](PopUpsHandler& r, bool show) { r.op(show); }},
const ShowHide kAll[] = {KA_POPUP_PANELS(KA_CASE)};
#undef KA_CASE
}  // namespace

TEST_F(PopUps, EveryPanelOfTheRegistryIsBuiltFromContent) {
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(std::size(kAll), 30u);  // the 27 panels, the fortune wheel, the pause menu and the settings
  for (const ShowHide& c : kAll) EXPECT_TRUE(*reg->FieldByName(c.field)) << c.field;
  EXPECT_FALSE(log.ContainsPart("Pop-up panel missing"));
}

TEST_F(PopUps, EachOperationShowsAndHidesItsOwnPanelOnly) {
  auto states = [&] {
    std::vector<bool> v;
    for (const ShowHide& c : kAll) {
      engine::GameObject* g = reg->FieldByName(c.field)->get();
      EXPECT_NE(g, nullptr) << c.field;
      // A null panel counts as hidden, so the vector keeps one entry per row and its indexes still
      // match kAll.
      v.push_back(g && g->activeSelf());
    }
    return v;
  };
  for (std::size_t i = 0; i < std::size(kAll); ++i) {
    const ShowHide& c = kAll[i];
    engine::GameObject* panel = reg->FieldByName(c.field)->get();
    ASSERT_NE(panel, nullptr) << c.field;
    bool before = panel->activeSelf();
    // Taken afresh for each row, so only entry i may differ: at i = 2, expected[2] goes true and
    // then false, and a change in another panel fails the comparison.
    std::vector<bool> expected = states();
    c.op(*reg, true);
    c.op(*reg, true);  // showing an open panel changes nothing
    expected[i] = true;
    EXPECT_EQ(states(), expected) << c.field;
    c.op(*reg, false);
    expected[i] = false;
    EXPECT_EQ(states(), expected) << c.field;
    // Puts the panel back as it was, so the next row starts from the state the content gave.
    c.op(*reg, before);
  }
}

TEST_F(PopUps, PanelsStackWithoutExclusion) {
  reg->RewardProgressPopUpEnableDisable(true);
  reg->LevelFailedPopUpEnableDisable(true);
  EXPECT_TRUE(reg->_rewardProgressPopUp->activeSelf());
  EXPECT_TRUE(reg->_levelFailedPopUp->activeSelf());
}

TEST_F(PopUps, ActiveChecksLookAtTheWholeHierarchy) {
  reg->FootballSelectionPopUpEnableDisable(true);
  EXPECT_TRUE(reg->checkFootballSelectionPopUpActive());
  reg->gameObject().SetActive(false);  // its canvas parent goes away
  EXPECT_TRUE(reg->_footballSelectionPopUp->activeSelf());
  EXPECT_FALSE(reg->checkFootballSelectionPopUpActive());
  EXPECT_FALSE(reg->checkMainMenuPopUpActive());
}

TEST_F(PopUps, AMissingPanelIsSkippedAndASecondRegistryChangesNothing) {
  reg->_shopPopUp.reset();
  reg->ShopPopUpEnableDisable(true);  // nothing to show, no crash
  engine::GameObject* other = engine::GameObject::Create("second");
  other->AddComponent<PopUpsHandler>();
  EXPECT_EQ(PopUpsHandler::Instance.get(), reg);
}

TEST_F(PopUps, StartStateFollowsContent) {
  EXPECT_TRUE(reg->_tapToContinuePopUp->activeSelf());
  EXPECT_TRUE(reg->_headerCoinsObject->activeSelf());
  EXPECT_FALSE(reg->_levelFailedPopUp->activeSelf());
  EXPECT_FALSE(reg->_loadingPopUp->activeSelf());
}

/*
 * Casts pointer positions into a scene of overlapping canvases and checks which widgets are hit,
 * in what order, and which button a press would reach. The first fixture builds one shared scene
 * whose objects the tests then reorder, hide or destroy before casting again. The second holds a
 * single button and passes the hit list through ClickTarget or FindButton to its pointer calls.
 * Ray cast points count y down from the top of the screen, while layouts count y up from the
 * bottom. The last test leaves ray casts aside and compares two ways to find the back-most root
 * canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIRaycaster.h"

using namespace engine;

namespace {

constexpr int W = 1000, H = 2000;
// The middle of the screen reads the same with y up or y down, so this point needs no conversion.
const Vec2 kCentre{500, 1000};

std::vector<std::string> Names(const std::vector<UIRaycastResult>& hits) {
  std::vector<std::string> out;
  for (auto& h : hits) out.push_back(h.gameObject ? h.gameObject->name() : "<null>");
  return out;
}

// Three canvases created out of sort order, with overlapping widgets at the screen centre and
// the things a ray cast must pass over.
class RaycastTest : public ::testing::Test {
 protected:
  // The reference size equals the screen size, so layout units are pixels. Around the centre,
  // First spans 300..700 by 800..1200, Second 350..650 by 850..1150, and the 100x100 images
  // 450..550 by 950..1050.
  void SetUp() override {
    high = MakeCanvas("High", 10, {W, H});
    MakeImage(high, "HighImg", UILayout::Centered({100, 100}), "");
    low = MakeCanvas("Low", 0, {W, H});
    mid = MakeCanvas("Mid", 5, {W, H});
    MakeImage(mid, "MidImg", UILayout::Centered({100, 100}), "")->gameObject().SetLayer(7);

    MakePanel(low, "Bg", UILayout::Fill(), {0, 0, 0, 1});
    first = &MakeImage(low, "First", UILayout::Centered({400, 400}), "")->gameObject();
    MakeImage(first, "FirstChild", UILayout::Centered({100, 100}), "");
    MakeImage(low, "Second", UILayout::Centered({300, 300}), "");
    // Hidden and the full-size images after it are later siblings than Second, so a cast that
    // failed to skip one would list it ahead of Second.
    GameObject* hidden = MakePanel(low, "Hidden", UILayout::Fill(), {1, 0, 0, 1});
    MakeImage(hidden, "HiddenChild", UILayout::Fill(), "");
    hidden->SetActive(false);
    MakeImage(low, "NoTarget", UILayout::Fill(), "")->raycastTarget = false;
    MakeImage(low, "Disabled", UILayout::Fill(), "")->SetEnabled(false);
    MakeImage(low, "Elsewhere", UILayout::At({0, 0}, {0, 0}, {50, 50}), "");

    // Orders 100 and 50 lie above High's 10, so a hit on either canvas would take the front of the
    // list. Here the Canvas component is disabled while its object stays active.
    GameObject* off = MakeCanvas("Off", 100, {W, H});
    MakeImage(off, "OffImg", UILayout::Fill(), "");
    off->GetComponent<Canvas>()->SetEnabled(false);
    GameObject* world = MakeCanvas("World", 50, {W, H});
    world->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    MakeImage(world, "WorldImg", UILayout::Fill(), "");
  }

  ManualClock clock;
  // The engine takes the clock's address, so the clock must be declared first; it is then also
  // destroyed last.
  Engine engine{&clock};
  GameObject *high = nullptr, *low = nullptr, *mid = nullptr, *first = nullptr;
};

TEST_F(RaycastTest, FrontMostFirstAcrossAndWithinCanvases) {
  auto hits = UIRaycaster::RaycastAll(kCentre, W, H);
  // Canvases come by falling sort order 10, 5, 0. Inside Low the draw order Bg, First, FirstChild,
  // Second is reversed, so a child comes before its parent and a later sibling before an earlier
  // one.
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"HighImg", "MidImg", "Second", "FirstChild", "First", "Bg"}));
  ASSERT_EQ(hits.size(), 6u);
  EXPECT_EQ(hits[0].sortOrder, 10);
  EXPECT_EQ(hits[0].canvas, high->GetComponent<Canvas>());
  EXPECT_EQ(hits[1].layer, 7);
  EXPECT_EQ(hits[2].layer, kUILayer);
  EXPECT_EQ(hits[2].sortOrder, 0);
  // Depth is compared inside one canvas: hits[2] to hits[5] all belong to Low, so the loop starts
  // at 3 and looks one back.
  for (std::size_t i = 3; i < hits.size(); ++i) EXPECT_LT(hits[i].depth, hits[i - 1].depth);
  EXPECT_NE(hits[2].graphic.get(), nullptr);
}

// The kept-list form gives the same hits and drops what an earlier cast left in the list.
TEST_F(RaycastTest, KeptListHoldsOnlyTheLatestCast) {
  std::vector<UIRaycastResult> kept;
  UIRaycaster::RaycastAll(kCentre, W, H, kept);
  EXPECT_EQ(Names(kept), Names(UIRaycaster::RaycastAll(kCentre, W, H)));
  // The first cast left six entries, so a cast that appended would show more than Bg here. The
  // next point is off the screen, where even the full-size panels are missed and the list must end
  // up empty.
  UIRaycaster::RaycastAll({10, 10}, W, H, kept);
  EXPECT_EQ(Names(kept), (std::vector<std::string>{"Bg"}));
  UIRaycaster::RaycastAll({-5, -5}, W, H, kept);
  EXPECT_TRUE(kept.empty());
}

TEST_F(RaycastTest, SiblingOrderNotCreationOrderDecides) {
  // 1100 from the top is 900 from the bottom: inside First and Second, but below the 100x100
  // images, which start at 950.
  first->transform().SetAsLastSibling();
  EXPECT_EQ(Names(UIRaycaster::RaycastAll({500, 1100}, W, H)),  // outside the 100x100 images
            (std::vector<std::string>{"First", "Second", "Bg"}));
  // Order 20 lifts Low above High's 10 while the scene is live, and FirstChild leads because its
  // parent is now the last sibling.
  low->GetComponent<Canvas>()->sortOrder = 20;
  EXPECT_EQ(Names(UIRaycaster::RaycastAll(kCentre, W, H)).front(), "FirstChild");
}

TEST_F(RaycastTest, PointOutsideEverythingButTheBackground) {
  EXPECT_EQ(Names(UIRaycaster::RaycastAll({10, 10}, W, H)), (std::vector<std::string>{"Bg"}));
  // (0..50, 0..50) from the bottom is y 1950..2000 from the top.
  EXPECT_EQ(Names(UIRaycaster::RaycastAll({10, 1990}, W, H)), (std::vector<std::string>{"Elsewhere", "Bg"}));
}

TEST_F(RaycastTest, DestroyedAndInactiveCanvasesDropOut) {
  // One front canvas is made inactive and the other destroyed. The engine steps before the cast,
  // so nothing is claimed about a cast made between Destroy and the step.
  high->SetActive(false);
  GameObject::Destroy(mid);
  engine.Step(0.02);
  EXPECT_EQ(Names(UIRaycaster::RaycastAll(kCentre, W, H)).front(), "Second");
}

// The members build the scene in declaration order: the canvas needs the engine, and the button
// needs the canvas and the counter its callback raises. Moving one above what it uses would break
// the set-up.
class ClickRoutingTest : public ::testing::Test {
 protected:
  ManualClock clock;
  Engine engine{&clock};
  GameObject* canvas = MakeCanvas("Canvas", 0, {W, H});
  int clicks = 0;
  Button* button = MakeButton(canvas, "Play", UILayout::At({1, 0}, {-20, 20}, {200, 100}), "Play", [this] { ++clicks; });
  // Pointer at the button's centre: x 780..980, y 20..120 from the bottom.
  const Vec2 onButton{880, H - 70};
};

TEST_F(ClickRoutingTest, PressAndReleaseOverAButtonClicksIt) {
  auto down = UIRaycaster::RaycastAll(onButton, W, H);
  Selectable* target = UIRaycaster::ClickTarget(down);
  ASSERT_EQ(target, button);
  target->OnPointerDown();
  EXPECT_EQ(button->currentTint(), button->pressedColor);
  // The press target is kept, and the release says whether a fresh cast still finds that same
  // target. This is the flag that decides if the press becomes a click.
  target->OnPointerUp(UIRaycaster::ClickTarget(UIRaycaster::RaycastAll(onButton, W, H)) == target);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ClickRoutingTest, HitOnAChildFindsTheButtonAbove) {
  Image* icon = MakeImage(&button->gameObject(), "Icon", UILayout::Fill(10), "play");
  auto hits = UIRaycaster::RaycastAll(onButton, W, H);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].graphic, icon);
  EXPECT_EQ(UIRaycaster::FindButton(hits[0]), button);
  // A disabled button component is passed over to the next one up.
  Button* inner = icon->gameObject().AddComponent<Button>();
  inner->SetEnabled(false);
  EXPECT_EQ(UIRaycaster::FindButton(hits[0]), button);
}

TEST_F(ClickRoutingTest, APanelInFrontBlocksAndANonInteractableButtonSwallows) {
  button->SetInteractable(false);
  auto hits = UIRaycaster::RaycastAll(onButton, W, H);
  ASSERT_FALSE(hits.empty());
  // The point still hits something, yet no button is offered while it is not interactable.
  EXPECT_EQ(UIRaycaster::FindButton(hits[0]), nullptr);
  button->SetInteractable(true);

  GameObject* popup = MakeCanvas("Popup", 1, {W, H});
  MakePanel(popup, "Dim", UILayout::Fill(), {0, 0, 0, 0});  // transparent still blocks
  hits = UIRaycaster::RaycastAll(onButton, W, H);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"Dim", "Play"}));
  // Play is in the list, but the front-most hit alone decides the target. Dim has no button on it
  // or above it, so the press goes nowhere instead of falling through.
  EXPECT_EQ(UIRaycaster::ClickTarget(hits), nullptr);
  popup->SetActive(false);
  EXPECT_EQ(UIRaycaster::ClickTarget(UIRaycaster::RaycastAll(onButton, W, H)), button);
}

}  // namespace

// The back-most root canvas, found without building the list, is the list's first in every case.
TEST_F(RaycastTest, BackRootCanvasIsTheFirstOfTheActiveRootCanvases) {
  // The list runs from back to front, so its front is the expected answer. Inside this test the
  // lambda's name hides the fixture's member of the same name.
  auto first = [] {
    auto all = Canvas::ActiveRootCanvases();
    return all.empty() ? nullptr : all.front();
  };
  EXPECT_EQ(Canvas::BackRootCanvas(), low->GetComponent<Canvas>());
  GameObject* tie = MakeCanvas("Tie", 0, {W, H});  // equal order, created later: stays behind Low
  EXPECT_EQ(Canvas::BackRootCanvas(), first());
  low->SetActive(false);
  EXPECT_EQ(Canvas::BackRootCanvas(), tie->GetComponent<Canvas>());
  EXPECT_EQ(Canvas::BackRootCanvas(), first());
  // The order is changed on a live canvas: -3 puts Mid behind Tie at 0, so neither lookup may rely
  // on the order held at creation.
  mid->GetComponent<Canvas>()->sortOrder = -3;
  EXPECT_EQ(Canvas::BackRootCanvas(), mid->GetComponent<Canvas>());
  EXPECT_EQ(Canvas::BackRootCanvas(), first());
  // Low is already inactive. World counts as a root canvas here, although ray casts pass over it.
  for (GameObject* g : {high, mid, tie}) g->SetActive(false);
  EXPECT_EQ(Canvas::BackRootCanvas(), first());  // Off is disabled; World is the one left
}

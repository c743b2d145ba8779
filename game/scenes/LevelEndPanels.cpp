/*
 * Fills the pop-up panels held by the PopUpsHandler registry with handlers, buttons, pictures and
 * labels, taking amounts, delays and colours from GameContent. WireLevelEndPanels runs one Wire
 * call per panel; a typical one finds its panel through Panel, adds a handler component and stores
 * the widgets it builds in that handler's fields. Presses come back through button callbacks,
 * which hold an engine::Ref to their target and do nothing once it is gone. The registry and its
 * panels must exist beforehand, because a Wire function that finds no panel returns without
 * building anything.
 */
#include "game/scenes/LevelEndPanels.h"
#include "game/content/Strings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/levelend/ComboRewardHandler.h"
#include "game/levelend/LevelEndRewardHandler.h"
#include "game/levelend/LevelFailedHandler.h"
#include "game/levelend/LevelPassedPopUpHandler.h"
#include "game/levelend/PointerMovement.h"
#include "game/levelend/RevivePopUpHandler.h"
#include "game/levelend/SkipLevelPopUpHandler.h"
#include "game/rewards/ChestRoomPopUpHandler.h"
#include "game/rewards/ClaimCoinsPopUpHandler.h"
#include "game/rewards/ClaimGiftPopUpHandler.h"
#include "game/rewards/NoEnoughCoinsHandler.h"
#include "game/sound/SoundManager.h"
#include "game/ui/AnimatedElement.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::GameObject;
using engine::UILayout;
using engine::Vec2;

namespace {

// Layout of the panels, in canvas units from the screen's centre. A landscape window leaves
// about 190 units above the centre for content (the header and the panel's heading take the
// rest) and 440 below it, so everything stays between those; the buttons stay above the native
// banner some panels show at the bottom.
constexpr Vec2 kButton{520, 110};
// Stacked buttons are 110 tall, so centres at -150 and -275 leave a 15-unit gap between them (-205
// to -220). Change these offsets together with kButton.
constexpr float kFirstButtonY = -150;
constexpr float kSecondButtonY = -275;
constexpr Vec2 kBigFootball{220, 220};
// The 220-unit football spans y -60 to 160 here, which keeps it 35 units above the first button's
// top edge at -95.
constexpr float kFootballY = 50;
constexpr float kTopRowY = 150;  // coins and the football bar's picture, just under the heading
constexpr Vec2 kBar{860, 90};
constexpr Vec2 kSideButton{380, 120};
constexpr float kSideInset = 120;   // inside the panel's card
constexpr float kSideButtonY = -190;  // under the bar, so a narrow portrait screen keeps them apart
constexpr float kBarY = -50;
// Puts the text's centre at y 60. Its 80-unit box then spans 20 to 100, between the pointer's top
// edge and the bottom of the 100-unit pictures in the top row.
constexpr float kMultiplierTextAbove = 110;  // the multiplier's text over the bar
// The combo panel has both the bar and centred buttons. The pointer reaches down to y -120, and a
// button at kFirstButtonY would start at -95, so these two sit 40 units lower and the upper one
// starts at -135.
constexpr float kComboFirstButtonY = -190;
constexpr float kComboSecondButtonY = -315;
// Taller than the 90-unit bar, so the pointer sticks out 25 units above and below it.
constexpr Vec2 kPointer{30, 140};
constexpr int kLabelSize = 56;
constexpr int kButtonLabel = 46;
// Width of the whole bar in the units of a band's upTo: the centre is 0 and the ends are 2.5 to
// either side.
constexpr float kBandsPerBar = 5.0f;
const engine::Color kVideoButton{0.35f, 0.85f, 0.45f, 1};
const engine::Color kPlainButton{0.9f, 0.9f, 0.92f, 1};
// Ordered from the outermost band inwards; BuildMultiplierBar counts from the end of the band list
// to pick one.
const engine::Color kBandColours[] = {{0.95f, 0.3f, 0.3f, 1}, {0.98f, 0.6f, 0.2f, 1}, {0.98f, 0.85f, 0.2f, 1}, {0.5f, 0.8f, 0.3f, 1}};
const engine::Color kChestColour{0.62f, 0.38f, 0.16f, 1};
const engine::Color kPointerColour{0.1f, 0.1f, 0.12f, 1};

// Takes a pointer to a registry member, so callers can name a panel without fetching the registry
// themselves. Gives null when there is no registry or the field holds no object; callers must test
// for that before adding components.
GameObject* Panel(engine::Ref<GameObject> PopUpsHandler::*field) {
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  return reg ? (reg->*field).get() : nullptr;
}

// Ties a button to a method of the panel's handler. The handler type is a template parameter, so
// one helper serves handlers that share no base class here; video picks the green button colour
// over the plain one.
template <class H>
GameObject* Button(GameObject* parent, const char* name, const UILayout& layout, const std::string& text, H* handler, void (H::*op)(),
                   bool video) {
  // The callback can outlive the handler, so it keeps a Ref and tests it at the moment of the
  // press. A raw pointer would dangle after the handler is destroyed.
  engine::Ref<H> ref(handler);
  engine::Button* b = engine::MakeButton(
      parent, name, layout, text,
      [ref, op] {
        if (ref) (ref.get()->*op)();
      },
      video ? kVideoButton : kPlainButton);
  // The caption is a child object named Label, so the font size is set through it. If the child or
  // its component is missing, the button keeps its default size.
  if (auto* label = b->gameObject().transform().Find("Label"))
    if (auto* l = label->gameObject().GetComponent<engine::Label>()) l->fontSize = kButtonLabel;
  return &b->gameObject();
}

// Shorthand for the standard 520 by 110 button at an offset from the centre. Panels that need
// other anchors pass a UILayout to the overload above.
template <class H>
GameObject* Button(GameObject* parent, const char* name, Vec2 at, const std::string& text, H* handler, void (H::*op)(), bool video) {
  return Button(parent, name, UILayout::Centered(kButton, at), text, handler, op, video);
}

// Panels that bring up the native banner (a large view at the bottom centre) keep their buttons
// at the screen's sides, clear of it in a landscape window and above it in a portrait one.
UILayout SideButton(bool left) {
  // Anchor and pivot share the x of the chosen edge, so the inset is measured to the button's
  // outer side. The left button covers 120 to 500 units from the left edge, and the right one
  // mirrors it with a negative offset.
  return UILayout::At({left ? 0.0f : 1.0f, 0.5f}, {left ? kSideInset : -kSideInset, kSideButtonY}, kSideButton,
                      {left ? 0.0f : 1.0f, 0.5f});
}

// The bar of multiplier bands, centred on its own origin, with the sweeping pointer on it.
void BuildMultiplierBar(GameObject* parent, MultiplierPointer& m, const LevelEndContent& c) {
  GameObject* barObject = engine::MakeRect(parent, "MultiplierBar", UILayout::Centered(kBar, {0, kBarY}));
  auto* bar = barObject->GetComponent<engine::RectTransform>();
  // One band unit is 860 / 5 = 172 canvas units. Band limits are distances from the centre, so
  // they are cut at half the bar, 2.5 units.
  const float unit = kBar.x / kBandsPerBar;
  const float edge = kBandsPerBar / 2;
  float from = 0;
  for (std::size_t i = 0; i < c.bands.size(); ++i) {
    // A band runs from the previous limit to its own upTo. The last band is stretched to the bar's
    // end whatever its upTo says, so no blank ends remain. Limits of 0.5, 1.5 and 2.5 give the
    // ranges 0 to 0.5, 0.5 to 1.5 and 1.5 to 2.5.
    float to = i + 1 < c.bands.size() ? std::min(static_cast<float>(c.bands[i].upTo), edge) : edge;
    // Drops a band without width, as when its limit repeats the one before or an earlier band
    // already reached the end. from is left alone, so the next band starts at the same point.
    if (to <= from) continue;
    // With three bands, i = 0 takes colour 2 and i = 2 takes colour 0. With more than four, the
    // innermost ones share the last colour, because the index is capped at 3.
    const engine::Color colour = kBandColours[std::min<std::size_t>(c.bands.size() - 1 - i, std::size(kBandColours) - 1)];
    const std::string label = c.labelPrefix + std::to_string(c.bands[i].value);
    // The centre band spans the origin once; the others come in pairs, one either side.
    const std::vector<float> centres = from == 0 ? std::vector<float>{0} : std::vector<float>{-(from + to) * 0.5f, (from + to) * 0.5f};
    // The centre band covers both sides, hence the doubled width: 0 to 0.5 becomes one unit, 172
    // wide. The pair for 0.5 to 1.5 is also 172 wide, centred at x -172 and 172.
    const float width = from == 0 ? 2 * to : to - from;
    for (std::size_t k = 0; k < centres.size(); ++k) {
      GameObject* band = engine::MakePanel(barObject, "Band" + std::to_string(i) + "_" + std::to_string(k),
                                           UILayout::Centered({width * unit, kBar.y}, {centres[k] * unit, 0}), colour);
      engine::MakeLabel(band, "Label", UILayout::Fill(), label, 44, engine::TextAlignment::MiddleCenter, kPointerColour);
    }
    from = to;
  }
  // These tiny rects mark the ends of the sweep at x -430 and 430. They are children of the bar,
  // as the pointer is, so the three share one coordinate space.
  GameObject* left = engine::MakeRect(barObject, "LeftTarget", UILayout::Centered({1, 1}, {-kBar.x / 2, 0}));
  GameObject* right = engine::MakeRect(barObject, "RightTarget", UILayout::Centered({1, 1}, {kBar.x / 2, 0}));
  engine::Image* pointer = engine::MakeImage(barObject, "Pointer", UILayout::Centered(kPointer), "", kPointerColour);
  pointer->raycastTarget = false;
  auto* sweep = pointer->gameObject().AddComponent<PointerMovement>();
  sweep->leftTarget = left;
  sweep->rightTarget = right;
  sweep->moveDuration = c.sweepSeconds;
  // The multiplier gets the band list, bar rect and label prefix that the drawing above used.
  // Feeding it from another source would let the shown bands and the multiplier disagree.
  m.pointer = &pointer->gameObject();
  m.bar = bar;
  m.bands = c.bands;
  m.labelPrefix = c.labelPrefix;
  // Starts with the first band's value, or 1 when content has no bands, as front() on an empty
  // list is undefined.
  m.multiplierText = engine::MakeLabel(parent, "MultiplierText", UILayout::Centered({600, 80}, {0, kBarY + kMultiplierTextAbove}),
                                       c.labelPrefix + std::to_string(c.bands.empty() ? 1 : c.bands.front().value), 72,
                                       engine::TextAlignment::MiddleCenter, {1.0f, 0.85f, 0.2f, 1});
}

void WireLevelPassed(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_levelPassedPopUp);
  if (!panel) return;
  const LevelEndContent& c = content.levelEnd;
  auto* h = panel->AddComponent<LevelPassedPopUpHandler>();
  // The widgets go under this child rather than the panel itself. The handler keeps it, so the
  // content can be switched without touching the panel object.
  GameObject* canvas = engine::MakeRect(panel, "Canvas", UILayout::Fill());
  h->levelPassedCanvas = canvas;
  h->levelCoins = c.levelPassedCoins;
  h->progressPerLevel = c.progressPerLevel;
  h->freeFillLevels = c.freeFillLevels;
  h->rateUsEvery = c.rateUsEvery;
  // WireChestRoom reads the same content value for its row of keys, so both handlers work with one
  // number.
  h->chestRoomKeys = c.keysPerRoom;
  h->offer.footballBaseImage = engine::MakeImage(canvas, "FootballBase", UILayout::Centered({100, 100}, {0, kTopRowY}), "football", {1, 1, 1, 0.35f});
  // Lies exactly over the faint base image. Being vertically filled, it can show just part of the
  // football while the base stays visible for the rest.
  h->offer.footballFillImage = engine::MakeImage(canvas, "FootballFill", UILayout::Centered({100, 100}, {0, kTopRowY}), "football");
  h->offer.footballFillImage->type = engine::ImageType::Filled;
  h->offer.footballFillImage->fillMethod = engine::FillMethod::Vertical;
  h->footballRewardProgressText = engine::MakeLabel(canvas, "Progress", UILayout::Centered({300, 80}, {220, kTopRowY}), "0%", kLabelSize,
                                                    engine::TextAlignment::MiddleCenter, content.ui.coinColor);
  engine::Image* coin = engine::MakeImage(canvas, "CoinImage", UILayout::Centered({80, 80}, {-330, kTopRowY}), "coin", content.ui.coinColor);
  h->coinImage = &coin->gameObject();
  engine::MakeLabel(canvas, "Coins", UILayout::Centered({200, 80}, {-180, kTopRowY}), std::to_string(c.levelPassedCoins), 60,
                    engine::TextAlignment::MiddleLeft);
  BuildMultiplierBar(canvas, h->multiplier, c);
  h->claimRewardBtn = Button(canvas, "ClaimButton", SideButton(true), Tr("button.claimVideo"), h, &LevelPassedPopUpHandler::OnClickReward, true);
  h->continueBtn = Button(canvas, "ContinueButton", SideButton(false), Tr("button.continue"), h, &LevelPassedPopUpHandler::OnClickContinueBtn, false);
  // Keep this after the two assignments above; before them the handler's button fields are still
  // empty.
  h->EnableDisableLevelPassedButton(false);
}

void WireLevelFailed() {
  GameObject* panel = Panel(&PopUpsHandler::_levelFailedPopUp);
  if (!panel) return;
  auto* h = panel->AddComponent<LevelFailedHandler>();
  h->retryBtn = Button(panel, "RetryButton", SideButton(false), Tr("button.retry"), h, &LevelFailedHandler::OnClickRetryButton, false);
  // Skip sits above Retry, clear of the native banner's slot in the lower half.
  h->skipBtn = Button(panel, "SkipButton", UILayout::Stretch({0.3f, 0.71f}, {0.7f, 0.79f}), Tr("button.skipLevelVideo"), h,
                      &LevelFailedHandler::OnClickSkipButton, true);
}

// Serves panels that need just a video button and Close. Neither button is stored in the handler,
// so a panel whose handler must show or hide them needs its own function. videoText is shown as
// passed in, while the Close caption goes through Tr.
template <class H>
void WireSmallOffer(engine::Ref<GameObject> PopUpsHandler::*field, const char* videoName, const char* videoText, void (H::*video)(),
                    void (H::*close)()) {
  GameObject* panel = Panel(field);
  if (!panel) return;
  auto* h = panel->AddComponent<H>();
  Button(panel, videoName, {0, kFirstButtonY}, videoText, h, video, true);
  Button(panel, "CloseButton", {0, kSecondButtonY}, Tr("button.close"), h, close, false);
}

void WireLevelEndReward() {
  GameObject* panel = Panel(&PopUpsHandler::_levelEndRewardPopUp);
  if (!panel) return;
  auto* h = panel->AddComponent<LevelEndRewardHandler>();
  // The picture and both buttons are kept in the handler's fields, which WireSmallOffer does not
  // do.
  h->UIFootball = engine::MakeImage(panel, "UIFootball", UILayout::Centered(kBigFootball, {0, kFootballY}), "football");
  h->getNowRewardBtn = Button(panel, "GetNowButton", {0, kFirstButtonY}, Tr("button.getItNowVideo"), h, &LevelEndRewardHandler::OnClickGetNowBtn, true);
  h->noThanksBtn = Button(panel, "NoThanksButton", {0, kSecondButtonY}, Tr("button.noThanks"), h, &LevelEndRewardHandler::OnClickNoThanksBtn, false);
}

void WireComboReward(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_comboRewardPopUp);
  if (!panel) return;
  const LevelEndContent& c = content.levelEnd;
  auto* h = panel->AddComponent<ComboRewardHandler>();
  h->earnedCoins = c.comboCoins;
  engine::MakeImage(panel, "CoinImage", UILayout::Centered({80, 80}, {-80, kTopRowY}), "coin", content.ui.coinColor);
  // Begins at 0 while the real amount goes into earnedCoins above; the handler holds both and can
  // update the text.
  h->coinsText = engine::MakeLabel(panel, "CoinsText", UILayout::Centered({260, 80}, {100, kTopRowY}), "0", 64, engine::TextAlignment::MiddleLeft);
  BuildMultiplierBar(panel, h->multiplier, c);
  h->claimRewardButton = Button(panel, "ClaimButton", {0, kComboFirstButtonY}, Tr("button.claimVideo"), h, &ComboRewardHandler::OnClickGetComboReward, true);
  h->continueButton = Button(panel, "ContinueButton", {0, kComboSecondButtonY}, Tr("button.continue"), h, &ComboRewardHandler::OnClickContinueBtn, false);
}

void WireChestRoom(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_chestRoomPopUp);
  if (!panel) return;
  const LevelEndContent& c = content.levelEnd;
  auto* h = panel->AddComponent<ChestRoomPopUpHandler>();
  h->keysPerRoom = c.keysPerRoom;
  h->coinSteps = c.chestCoinSteps;
  h->continueDelay = c.chestContinueDelay;
  h->bestRewardLabel = c.bestRewardLabel;
  h->CoinTint = content.ui.coinColor;
  engine::MakeLabel(panel, "BestRewardTitle", UILayout::Centered({260, 70}, {-330, kTopRowY}), Tr("label.bestReward"), 40);
  h->BestRewardImage = engine::MakeImage(panel, "BestRewardImage", UILayout::Centered({110, 110}, {-120, kTopRowY}), "coin");
  GameObject* keys = engine::MakeRect(panel, "Keys", UILayout::Centered({360, 100}, {250, kTopRowY}));
  // Spreads the keys evenly about the middle of their rect: three keys get offsets -110, 0 and
  // 110, two get -55 and 55. Three take 310 of the rect's 360 units, so a fourth would stick out.
  for (int i = 0; i < c.keysPerRoom; ++i)
    h->KeysArray.push_back(&engine::MakeImage(keys, "Key" + std::to_string(i + 1),
                                              UILayout::Centered({90, 90}, {(i - (c.keysPerRoom - 1) * 0.5f) * 110, 0}), "key",
                                              content.ui.keyColor)
                                ->gameObject());
  // Three chests to a row.
  constexpr int kPerRow = 3;
  constexpr Vec2 kChest{160, 160};
  for (int i = 0; i < c.chests; ++i) {
    // Column and row come from i: chest 4 is column 1, row 1, so it lands at (0, -175). Two rows
    // end at y -255, just above the buttons, whose top edge is at -275. A seventh chest would
    // start a row at -350 and overlap them.
    Vec2 at{((i % kPerRow) - (kPerRow - 1) * 0.5f) * 220, -(i / kPerRow) * 175.0f};
    ChestBoxDetails d;
    engine::Ref<ChestRoomPopUpHandler> ref(h);
    // The index given to OnClickChestBox has to match the chest's place in _chestBoxDetails. One
    // push_back per turn of this loop keeps the two in step.
    engine::Button* chest = engine::MakeButton(
        panel, "Chest" + std::to_string(i), UILayout::Centered(kChest, at), "?",
        [ref, i] {
          if (ref) ref->OnClickChestBox(i);
        },
        kChestColour);
    d.chestBox = &chest->gameObject();
    d.chestAnimator = AnimatedElement::Add(chest->gameObject(), content.animations.FindController("ChestBox"), "");
    // Has the chest's size and position and starts hidden, so it can take the chest's place on
    // screen.
    GameObject* base = engine::MakePanel(panel, "Reward" + std::to_string(i), UILayout::Centered(kChest, at), {0.2f, 0.22f, 0.3f, 1});
    d.rewardImage = engine::MakeImage(base, "RewardImage", UILayout::Centered({100, 100}, {0, 20}), "coin", content.ui.coinColor);
    d.textToShow = engine::MakeLabel(base, "Text", UILayout::Centered({170, 50}, {0, -60}), "", 40);
    base->SetActive(false);
    d.RewardBase = base;
    // Pushed once its fields are filled, because the list receives a copy and later changes to d
    // would not reach it.
    h->_chestBoxDetails.push_back(d);
  }
  h->Keys3xButton = Button(panel, "Keys3xButton", {-290, -330}, Tr("button.moreKeysVideo"), h, &ChestRoomPopUpHandler::OnClickGet3xKeysBtn, true);
  h->ContinueButton = Button(panel, "ContinueButton", {290, -330}, Tr("button.continue"), h, &ChestRoomPopUpHandler::OnClickContinueButton, false);
  h->Keys3xButton->SetActive(false);
  h->ContinueButton->SetActive(false);
}

void WireGift(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_claimGiftPopUp);
  if (!panel) return;
  auto* h = panel->AddComponent<ClaimGiftPopUpHandler>();
  h->noThanksDelay = content.levelEnd.giftNoThanksDelay;
  h->giftImage = engine::MakeImage(panel, "GiftImage", UILayout::Centered({110, 110}, {-230, kFootballY + 60}), "gift");
  h->UIFootball = engine::MakeImage(panel, "UIFootball", UILayout::Centered(kBigFootball, {0, kFootballY}), "football");
  h->unlockbtn = Button(panel, "UnlockButton", {0, kFirstButtonY}, Tr("button.unlockVideo"), h, &ClaimGiftPopUpHandler::OnClickUnlockGiftBtn, true);
  h->nothanksbtn = Button(panel, "NoThanksButton", {0, kSecondButtonY}, Tr("button.noThanks"), h, &ClaimGiftPopUpHandler::OnClickNoThanksBtn, false);
}

void WireShortage(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_notEnoughCoinsPopUp);
  if (!panel) return;
  auto* h = panel->AddComponent<NoEnoughCoinsHandler>();
  h->coinsValue = content.levelEnd.shortageCoins;
  h->closeDelay = content.levelEnd.shortageCloseDelay;
  engine::MakeImage(panel, "CoinImage", UILayout::Centered({110, 110}, {-80, kFootballY}), "coin", content.ui.coinColor);
  // Reads the amount back from the handler, so coinsValue must be assigned first; the label and
  // the handler then show and use the same number.
  engine::MakeLabel(panel, "Coins", UILayout::Centered({260, 110}, {110, kFootballY}), std::to_string(h->coinsValue), 80, engine::TextAlignment::MiddleLeft);
  h->getNowCoinsBtn = Button(panel, "GetCoinsButton", {0, kFirstButtonY}, Tr("button.getCoinsVideo"), h, &NoEnoughCoinsHandler::OnClickGetNowCoinsRewardBtn, true);
  h->nothanksBtn = Button(panel, "NoThanksButton", {0, kSecondButtonY}, Tr("button.noThanks"), h, &NoEnoughCoinsHandler::OnClickNoThanksBtn, false);
}

// The notices a video request may bring up (no connection, no video ready) sit over these panels;
// they get a way out unless the pop-up builder already gave them one.
void WireVideoNoticeClose(engine::Ref<GameObject> PopUpsHandler::*field) {
  GameObject* panel = Panel(field);
  // The search also means that a second call on the same panel adds nothing, as it finds the
  // button made by the first.
  if (!panel || panel->transform().Find("CloseButton")) return;
  engine::Ref<GameObject> ref(panel);
  engine::MakeButton(panel, "CloseButton", UILayout::Centered(kButton, {0, kFirstButtonY}), Tr("button.ok"), [ref] {
    // No handler stands behind this button, so it plays the click sound itself, if there is a
    // SoundManager, and then hides the panel.
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
    if (ref) ref->SetActive(false);
  }, kPlainButton);
}

}  // namespace

// Call this once per scene build, after PopUpsHandler::Instance is set. Apart from the two
// notices, the Wire functions do not look for earlier work, so a second call would add another
// handler and another set of widgets to the same panels.
void WireLevelEndPanels(const GameContent& content) {
  WireVideoNoticeClose(&PopUpsHandler::_noRewardAvailablePopUp);
  WireVideoNoticeClose(&PopUpsHandler::_noInternetPopUp);
  WireLevelPassed(content);
  WireLevelFailed();
  WireSmallOffer<RevivePopUpHandler>(&PopUpsHandler::_revivePopUp, "ReviveButton", "Revive (video)",
                                     &RevivePopUpHandler::OnClickReviveLevelBtn, &RevivePopUpHandler::OnClickClosePanel);
  WireSmallOffer<SkipLevelPopUpHandler>(&PopUpsHandler::_skipLevelPopUp, "SkipButton", "Skip Level (video)",
                                        &SkipLevelPopUpHandler::OnClickSkipLevelBtn, &SkipLevelPopUpHandler::OnClickClosePanel);
  WireLevelEndReward();
  WireComboReward(content);
  WireChestRoom(content);
  WireGift(content);
  WireShortage(content);
  WireSmallOffer<ClaimCoinsPopUpHandler>(&PopUpsHandler::_claimCoinsPopUp, "ClaimButton", "Claim Coins (video)",
                                         &ClaimCoinsPopUpHandler::OnClickClaimCoinsRewardBtn, &ClaimCoinsPopUpHandler::OnClickClosePanel);
}

}  // namespace game

/*
 * Builds the game's two scenes in code from the authored content: a loading scene holding a single
 * loader object, and a gameplay scene with pop-ups, header, HUD, ball, goalkeeper, level manager,
 * camera and goal marker. RegisterGameScenes hands the engine a builder for each, to be run when
 * that scene loads. In the gameplay scene the pop-up canvas is built before the wiring functions,
 * which find their panels through the shared PopUpsHandler::Instance. The objects made along the
 * way are then passed to one another through component fields. Play itself happens in those
 * components; the code here creates them, fills them in and decides what is visible at the start.
 * Several callbacks keep the content by reference, so it has to outlive the scenes.
 */
#include "game/scenes/GameplayScene.h"
#include "game/content/Strings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIBuilder.h"
#include "game/ads/AdShowController.h"
#include "game/ads/RewardReceivedHandler.h"
#include "game/ads/ThreeTierManager.h"
#include "game/perks/PerksAnimationManager.h"
#include "game/perks/PerksObjectHandler.h"
#include "game/player/GenericVariables.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/ball/GoalDetermineHandler.h"
#include "game/ball/RollTheBallController.h"
#include "game/camera/CameraFollow.h"
#include "game/customization/CustomizationManager.h"
#include "game/opponents/EnemyController.h"
#include "game/opponents/NameLabelDeclutter.h"
#include "game/hud/GameplayHudHandler.h"
#include "game/hud/HeaderBarHandler.h"
#include "game/level/EnviornmentLightingHandler.h"
#include "game/level/GameplayManager.h"
#include "game/level/LevelPrefab.h"
#include "game/menus/LoadingHandler.h"
#include "game/props/RandomMotion.h"
#include "game/menus/MenuManager.h"
#include "game/scenes/AdLayer.h"
#include "game/menus/SceneLoader.h"
#include "game/rewards/RewardProgressHandler.h"
#include "game/scenes/GamePrefabs.h"
#include "game/hud/GoalBanner.h"
#include "game/hud/PauseOverlay.h"
#include "game/ui/PanelWayOut.h"
#include "game/ui/ButtonLooks.h"
#include "game/scenes/LevelEndPanels.h"
#include "game/scenes/MenuPanels.h"
#include "game/scenes/PopUpPanels.h"
#include "game/ui/PanelCard.h"
#include "game/menus/HandHintMotion.h"
#include "game/ui/AnimatedElement.h"
#include "game/ui/ShownTogether.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::GameObject;
using engine::UILayout;
using engine::Vec2;

namespace {
// A panel's heading by its field: "_shopPopUp" reads "title.shop".
std::string TitleKey(const std::string& field) {
  // Strips one leading underscore, then a trailing "PopUp", so "_loadingPopUp" becomes
  // "loadingPopUp" and then "title.loading". The size checks keep the name from being stripped to
  // nothing: "_" stays "_", and "_PopUp" gives "title.PopUp". The result must exist as a string
  // key, so renaming a panel's field also changes which heading text it looks up.
  std::string k = field.size() > 1 && field[0] == '_' ? field.substr(1) : field;
  if (k.size() > 5 && k.compare(k.size() - 5, 5, "PopUp") == 0) k.resize(k.size() - 5);
  return "title." + k;
}
// Sort orders of the scene's canvases; a higher number draws over a lower one. The joystick's
// touch area fills the screen, so it stays lowest and the HUD's buttons lie above it. The header
// at 20 remains visible over an open pop-up at 10, and the coin flights at 30 pass over both.
constexpr int kJoystickSortOrder = 4;
constexpr int kHudSortOrder = 5;
constexpr int kPopUpSortOrder = 10;
constexpr int kHeaderSortOrder = 20;
constexpr int kCoinFlightSortOrder = 30;
constexpr int kGoalBannerSortOrder = 8;  // over the HUD, under the pop-ups
constexpr int kPauseSortOrder = 90;      // over everything
// Shared by BuildPopUps, which sizes the heading band with it, and WireRewardProgress, which
// passes it on when fitting its smaller card; the two headings stay alike as long as both use this
// value.
constexpr float kPanelTitleHeight = 140;  // reference units
constexpr float kCardGap = 12;            // between the header bar and a panel's card
constexpr float kCardFrame = 8;           // the band inside the card's frame
constexpr float kTitleInset = 232;        // each side of a heading: room for the close at its right
// Number of flag sprites, named flag_0 to flag_47; raising it requires sprites under the new
// names.
constexpr int kCountryFlags = 48;
constexpr int kCoinsPerBurst = 10;

// Turns a content list of any length into the fixed array a constructor wants. With N = 10, a list
// of 12 names loses its last two, and a list of 7 leaves the last three entries as empty strings;
// neither case is reported.
template <std::size_t N>
std::array<std::string, N> FirstNames(const std::vector<std::string>& names) {
  std::array<std::string, N> out;
  for (std::size_t i = 0; i < N && i < names.size(); ++i) out[i] = names[i];
  return out;
}

// Builds two canvases: the joystick's, returned with the joystick through the reference
// parameters, and the HUD's, which is the return value. Children of a canvas draw in the order
// they are made, so the order of the calls below decides what covers what. Buttons and offers that
// start switched off are turned on later through the fields filled in here.
GameObject* BuildHud(const GameContent& content, GameObject*& joystickCanvas, engine::FloatingJoystick*& joystick) {
  const UiContent& ui = content.ui;
  joystickCanvas = engine::MakeCanvas("Gameplay_Joystick_Canvas", kJoystickSortOrder, ui.referenceResolution);
  // The whole play area takes the finger: a press here is a touch of the pitch.
  joystick = engine::MakeFloatingJoystick(joystickCanvas, "TouchArea", UILayout::Fill());
  joystick->radius = content.tuning.joystick.radius;
  joystick->deadZone = content.tuning.joystick.deadZone;
  joystick->snapX = content.tuning.joystick.snapX;
  joystick->snapY = content.tuning.joystick.snapY;
  // The layer is looked up by name, which works because RegisterGameScenes names the layers before
  // a scene is built. A negative index means the name is unknown; the touch area then keeps the
  // layer it was created with.
  int touchLayer = engine::LayerMask::NameToLayer("TouchArea");
  if (touchLayer >= 0) joystick->gameObject().SetLayer(touchLayer);
  GameObject* canvas = engine::MakeCanvas("Gameplay_UI_Canvas", kHudSortOrder, ui.referenceResolution);
  auto* hud = canvas->AddComponent<GameplayHudHandler>();
  engine::Ref<GameplayHudHandler> ref(hud);
  // Makes a HUD button that calls the given member of the handler. The click closure outlives this
  // function, so it copies the Ref and the member pointer instead of capturing locals by
  // reference, and it tests the Ref on each press, which makes a press with no handler left do
  // nothing.
  auto button = [&](const char* name, UILayout layout, const char* text, void (GameplayHudHandler::*op)(), bool active) {
    GameObject* b = &engine::MakeButton(canvas, name, layout, text, [ref, op] {
                       if (ref) (ref.get()->*op)();
                     })->gameObject();
    b->SetActive(active);
    return b;
  };
  // Full-screen blockers sit under the free offers, so only that button can be pressed; the
  // offers stand at the sides (the magnet beside the left column), clear of the ball and its way.
  hud->magnetClickBlock = engine::MakePanel(canvas, "magnetClickBlock", UILayout::Fill(), {0, 0, 0, 0.55f});
  // Both blockers are made before the hints and before the free-offer buttons. Moving either below
  // them would put the dark, press-catching panel over the button it is meant to leave open.
  hud->strengthClickBlock = engine::MakePanel(canvas, "strengthClickBlock", UILayout::Fill(), {0, 0, 0, 0.55f});
  // Each blocker says what is on offer and points a hand at the button that takes it.
  // A level may offer both at once: their words stand one above the other. Words and hand sit
  // over both blockers (neither dims the other's) and show and hide with their own blocker.
  auto explain = [&](GameObject* blocker, const std::string& words, engine::Vec2 anchor, engine::Vec2 button, float textY) {
    // The blocker's own name prefixes its hint objects, giving for instance
    // "magnetClickBlockOfferText" and "magnetClickBlockHand", so the two sets stay distinct under
    // the one canvas.
    const std::string name = blocker->name();
    engine::Label* text = engine::MakeLabel(canvas, name + "OfferText", UILayout::Centered({900, 200}, {0, textY}), words, 60);
    text->shadow = ui.textShadow;
    text->bold = true;
    // The button argument is the button's centre. The hand's centre lies 215 units below it: with
    // a button 180 high and a hand 130 high, that leaves 215 - 90 - 65 = 60 units between them,
    // and the upward swipe set below moves the hand into that gap.
    engine::Image* hand = engine::MakeImage(canvas, name + "Hand", UILayout::At(anchor, {button.x, button.y - 215}, {130, 130}, {0.5f, 0.5f}),
                                            "hand", {1, 1, 1, 0.95f});
    // The hand must not take presses, since it lies over the HUD close to the button it points at.
    hand->raycastTarget = false;
    auto* motion = hand->gameObject().AddComponent<HandHintMotion>();
    motion->swipe = {0, 30};
    motion->seconds = 0.45f;
    auto* together = blocker->AddComponent<ShownTogether>();
    together->companions = {&text->gameObject(), &hand->gameObject()};
    // Text and hand are children of the canvas, not of the blocker, so switching the blocker off
    // would not hide them by itself. They start hidden here, and ShownTogether ties them to the
    // blocker from then on.
    text->gameObject().SetActive(false);
    hand->gameObject().SetActive(false);
    return together;
  };
  // The hint positions repeat the button layouts further down and must change with them. The
  // magnet button starts at x 165 and is 250 wide, so its centre is 165 + 125 = 290; the strength
  // button ends at -30 from the right edge, so its centre is -30 - 125 = -155. The texts are 200
  // high and centred at 60 and 270, covering -40 to 160 and 170 to 370, so both can show at once
  // without touching.
  hud->magnetHints = explain(hud->magnetClickBlock.get(), content.smallPopUps.freeMagnetText, {0, 0.5f}, {290, -100}, 60);
  hud->strengthHints = explain(hud->strengthClickBlock.get(), content.smallPopUps.freeStrengthText, {1, 0.5f}, {-155, -100}, 270);
  hud->magnetClickBlock->SetActive(false);
  hud->strengthClickBlock->SetActive(false);
  hud->freeMagnetBtn = button("freeMagnetBtn", UILayout::At({0, 0.5f}, {165, -100}, {250, 180}, {0, 0.5f}), "Free Magnet",
                              &GameplayHudHandler::OnClickFreeMagnetButton, false);
  hud->freestrengthBtn = button("freestrengthBtn", UILayout::At({1, 0.5f}, {-30, -100}, {250, 180}, {1, 0.5f}), "Free Kick Power",
                                &GameplayHudHandler::OnClickGetFreeStrength, false);
  hud->rewardMagnetBtn = button("rewardMagnetBtn", UILayout::At({0, 0}, {30, 80}, {260, 120}), "Magnet",
                                &GameplayHudHandler::OnClickMagentRewardButton, false);
  hud->rewardStrengthBtn = button("rewardStrengthBtn", UILayout::At({1, 0}, {-30, 80}, {260, 120}), "Strength",
                                  &GameplayHudHandler::OnClickStrengthRewardButton, false);
  // The left column steps down by 135 units, a 115-unit button plus a gap of 20: trophy at -200,
  // flag at -335, goals at -470, balls at -605. A new button in the column should keep that step,
  // and the profile badge has to share the flag button's y.
  hud->countryBtn = button("countryBtn", UILayout::At({0, 1}, {30, -335}, {115, 115}), "Flag",
                           &GameplayHudHandler::OnClickConutryButton, false);
  hud->trophyBtn = button("trophyBtn", UILayout::At({0, 1}, {30, -200}, {115, 115}), "Cup", &GameplayHudHandler::OnClickTrophyButton, false);
  hud->achivementBtn = button("achivementBtn", UILayout::At({0, 1}, {30, -470}, {115, 115}), "Goals",
                              &GameplayHudHandler::OnClickAchivementButton, false);
  hud->footballBtn = button("footballBtn", UILayout::At({0, 1}, {30, -605}, {115, 115}), "Balls",
                            &GameplayHudHandler::OnClickFootballButton, false);
  // The left column of buttons, the bottom corners for the video boosts; the profile beside the
  // flag button, the column's second, below the zone bar's reach on a narrow phone.
  GameObject* badge = engine::MakeRect(canvas, "flagProfileObject", UILayout::At({0, 1}, {165, -335}, {420, 115}, {0, 1}));
  hud->flagImage = engine::MakeImage(badge, "Flag", UILayout::At({0, 0.5f}, {0, 0}, {110, 80}, {0, 0.5f}), "flag_0");
  // The name starts 130 units in: the flag's width of 110 plus a gap of 20. The text is empty
  // until the handler fills it.
  hud->playerNameText = engine::MakeLabel(badge, "Name", UILayout::Stretch({0, 0}, {1, 1}, {130, 0}, {0, 0}), "", 40,
                                          engine::TextAlignment::MiddleLeft);
  hud->playerNameText->shadow = ui.textShadow;
  badge->SetActive(false);
  hud->flagProfileObject = badge;
  // The level's number at the top right, under the header's keys.
  hud->levelLabel = ui.levelLabel;
  // Placed 10 units below the header's height, so a taller header in the content pushes the number
  // down with it.
  hud->levelNumberText = engine::MakeLabel(canvas, "LevelNumberText", UILayout::At({1, 1}, {-30, -ui.headerHeight - 10}, {360, 70}, {1, 1}),
                                           "", 48, engine::TextAlignment::MiddleRight);
  hud->levelNumberText->shadow = ui.textShadow;
  hud->levelNumberText->bold = true;
  // Each on-screen button leaves by its own exit state of the HUD button animator.
  for (GameObject* b : {hud->countryBtn.get(), hud->trophyBtn.get(), hud->achivementBtn.get(), hud->footballBtn.get(), badge})
    AnimatedElement::Add(*b, content.animations.FindController("HudButton"), "Shown");
  // The position in this list equals the number in the sprite's name, so an index into it picks
  // flag_<index>; the order must not change.
  for (int i = 0; i < kCountryFlags; ++i) hud->countrySprites.push_back("flag_" + std::to_string(i));
  hud->finalScoreText = engine::MakeLabel(canvas, "finalScoreText", UILayout::Centered({800, 200}, {0, 300}), "", 110);
  hud->finalScoreText->shadow = ui.textShadow;
  hud->finalScoreText->bold = true;
  // The coin is a child of the score text, so the single SetActive below hides and shows both
  // together.
  engine::MakeImage(&hud->finalScoreText->gameObject(), "CoinsFrom", UILayout::Centered({80, 80}, {0, -120}), "coin", ui.coinColor);
  hud->finalScoreText->gameObject().SetActive(false);
  return canvas;
}

// Sets up the canvas on which coin bursts fly and the template of one burst. Nothing flies yet:
// PerksAnimationManager receives the layer, a centre point and the template, and bursts are made
// from that template later.
void BuildCoinFlights(const GameContent& content) {
  GameObject* canvas = engine::MakeCanvas("CoinFlightCanvas", kCoinFlightSortOrder, content.ui.referenceResolution);
  // Coins are laid out in screen pixels from the bottom-left corner.
  GameObject* layer = engine::MakeRect(canvas, "Coins", UILayout::Fill());
  auto* perks = canvas->AddComponent<PerksAnimationManager>();
  perks->burstLayer = layer;
  perks->_centerPos = engine::MakeRect(canvas, "CenterPos", UILayout::Centered({10, 10}));
  engine::Color coin = content.ui.coinColor;
  // The template's function runs after this one has returned, so the coin colour is captured by
  // value. Each burst is a full-screen rect with its own PerksObjectHandler and ten images, Coin0
  // to Coin9.
  perks->coinsParent = engine::Prefab{"CoinBurst", [coin](GameObject& burst) {
                                        burst.SetLayer(engine::kUILayer);
                                        UILayout::Fill().ApplyTo(*burst.AddComponent<engine::RectTransform>());
                                        burst.AddComponent<PerksObjectHandler>();
                                        for (int i = 0; i < kCoinsPerBurst; ++i) {
                                          engine::Image* img = engine::MakeImage(&burst, "Coin" + std::to_string(i),
                                                                                 UILayout::At({0, 0}, {0, 0}, {70, 70}), "coin", coin);
                                          // This canvas lies above the pop-ups and the header, so
                                          // coins that took presses would block the buttons they
                                          // fly over.
                                          img->raycastTarget = false;
                                        }
                                      }};
}

// Adds the reward progress logic and its pictures to the panel BuildPopUps made. It must run after
// BuildPopUps, which also gives the panel its way out; the close action is replaced here. If the
// registry or the panel is absent it returns without doing anything, and the scene builds on
// without this step.
void WireRewardProgress(const GameContent& content) {
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  if (!reg || !reg->_rewardProgressPopUp) return;
  GameObject* panel = reg->_rewardProgressPopUp.get();
  auto* handler = panel->AddComponent<RewardProgressHandler>();
  handler->levelPassedCanvas = panel;
  handler->progressPerLevel = content.levelEnd.rewardProgressPerLevel;
  handler->chestRoomKeys = content.levelEnd.rewardProgressChestKeys;
  handler->rateUsEvery = content.levelEnd.rewardProgressRateUsEvery;
  // Whatever way out the content gives it, leaving goes on to the next step instead of cutting it.
  PanelWayOut::SetCloseAction(panel, [h = engine::Ref<RewardProgressHandler>(handler)] {
    if (h) h->GoOn();
  });
  // A card round the football and its percentage, not a screen-sized frame.
  PanelCard::Fit(panel, {680, 540}, {0, 50}, kPanelTitleHeight);
  // Two footballs of the same size lie in the same place: a faint one at 0.35 opacity and, made
  // after it and so drawn over it, one of type Filled. As the fill amount grows vertically, the
  // solid football covers the faint one.
  handler->offer.footballBaseImage =
      engine::MakeImage(panel, "FootballBase", UILayout::Centered({200, 200}, {0, 60}), "football", {1, 1, 1, 0.35f});
  handler->offer.footballFillImage = engine::MakeImage(panel, "FootballFill", UILayout::Centered({200, 200}, {0, 60}), "football");
  handler->offer.footballFillImage->type = engine::ImageType::Filled;
  handler->offer.footballFillImage->fillMethod = engine::FillMethod::Vertical;
  handler->footballRewardProgressText =
      engine::MakeLabel(panel, "Progress", UILayout::Centered({600, 90}, {0, -150}), "0%", 72, engine::TextAlignment::MiddleCenter,
                        content.ui.coinColor);
}




// Equips the loading panel from BuildPopUps with its tips and decorations, and leaves quietly when
// there is no such panel, so it too must come after BuildPopUps.
void WireLoadingCurtain(const GameContent& content) {
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  if (!reg || !reg->_loadingPopUp) return;
  GameObject* panel = reg->_loadingPopUp.get();
  // Components of an inactive panel wake when it is first shown.
  auto* loading = panel->AddComponent<LoadingHandler>();
  loading->tipsMessages = content.tuning.loadingTips;
  // Behind the tip: footballs drifting from spot to spot while the next level loads.
  const Tuning::LoadingDecorations& deco = content.tuning.loadingDecorations;
  // A count of zero simply leaves the curtain plain. Each ball starts at the centre of the panel
  // with the same speed, and RandomMotion moves it from there.
  for (int i = 0; i < deco.count; ++i) {
    engine::Image* ball = engine::MakeImage(panel, "Decoration" + std::to_string(i),
                                            UILayout::Centered({deco.size, deco.size}), deco.sprite, deco.color);
    ball->raycastTarget = false;
    ball->gameObject().AddComponent<RandomMotion>()->speed = deco.speed;
  }
  // Made after the footballs so that it draws over them.
  loading->tipsText = engine::MakeLabel(panel, "Tip", UILayout::Stretch({0.1f, 0.3f}, {0.9f, 0.4f}), "", 48);
}
}  // namespace

// Builds the header with its coins, keys and settings button, and beside it the settings bar, the
// zone bar and the bonus text. Those three are children of the canvas, not of the header, so
// hiding the header object leaves them as they are; the handler holds a field for each. Returns
// the header panel.
GameObject* BuildHeaderBar(const GameContent& content, GameObject* canvas) {
  const UiContent& ui = content.ui;
  GameObject* header =
      engine::MakePanel(canvas, "HeaderBar", UILayout::Stretch({0, 1}, {1, 1}, {0, -ui.headerHeight}, {0, 0}), ui.headerColor);
  auto* handler = header->AddComponent<HeaderBarHandler>();
  handler->headerMainPanel = header;

  GameObject* coins = engine::MakeRect(header, "Coins", UILayout::At({0, 0.5f}, {30, 0}, {320, 110}, {0, 0.5f}));
  handler->coinImage = engine::MakeImage(coins, "CoinIcon", UILayout::At({0, 0.5f}, {0, 0}, {90, 90}, {0, 0.5f}),
                                         "coin", ui.coinColor);
  handler->coinsText = engine::MakeLabel(coins, "CoinsText", UILayout::Stretch({0, 0}, {1, 1}, {110, 0}, {0, 0}), "0",
                                         56, engine::TextAlignment::MiddleLeft);
  handler->coinsText->bold = true;  // counters in the display face

  GameObject* keys = engine::MakeRect(header, "Keys", UILayout::At({1, 0.5f}, {-30, 0}, {300, 110}, {1, 0.5f}));
  // Three keys 90 wide at x 0, 100 and 200 end at 290, just inside the 300-unit holder; a fourth
  // would not fit. Key i is stored at index i but named from 1, so keys[0] is "Key1".
  for (int i = 0; i < 3; ++i) {
    engine::Image* icon = engine::MakeImage(keys, "Key" + std::to_string(i + 1),
                                            UILayout::At({0, 0.5f}, {i * 100.0f, 0}, {90, 90}, {0, 0.5f}), "key",
                                            ui.keyColor);
    handler->keys[i] = &icon->gameObject();
  }
  // The registry is optional here: with none, the header still works on its own, and only the
  // pop-ups' links to the coins and keys are left unset. BuildPopUps sets the Instance before it
  // calls this function.
  if (PopUpsHandler* reg = PopUpsHandler::Instance.get()) {
    reg->_headerCoinsObject = coins;
    reg->_headerKeysObject = keys;
  }
  engine::Ref<HeaderBarHandler> ref(handler);
  // Wraps a handler method as a click callback. The Ref and the method pointer are copied into the
  // closure, because the buttons keep it long after this function's locals are gone.
  auto call = [ref](void (HeaderBarHandler::*op)()) {
    return [ref, op] {
      if (ref) (ref.get()->*op)();
    };
  };
  // In the middle, clear of the coins on the left and the keys on the right on a narrow phone.
  engine::MakeButton(header, "SettingButton", UILayout::At({0.5f, 0.5f}, {0, 0}, {110, 110}), "Set",
                     call(&HeaderBarHandler::OnClickSettingButton));
  // The outer rect stays active and only the inner "Switches" panel is turned off further down.
  // The four 110-unit buttons sit at -20, -150, -280 and -410, a step of 130, so the last ends at
  // -520 and leaves 30 of the 550 units below it. Another switch needs a taller bar.
  GameObject* settingBar = engine::MakeRect(canvas, "SettingBar", UILayout::At({0.5f, 1}, {0, -160}, {130, 550}, {0.5f, 1}));
  GameObject* bar = engine::MakePanel(settingBar, "Switches", UILayout::Fill(), ui.headerColor);
  handler->settingBar = settingBar;
  handler->settingSwitches = bar;
  // Creates one switch already in the colour of its current setting and returns its image, which
  // the handler keeps for recolouring. The image can be null if the button carries none, so it is
  // tested before use.
  auto toggle = [&](const char* name, float y, void (HeaderBarHandler::*op)(), bool on) {
    engine::Button* b = engine::MakeButton(bar, name, UILayout::At({0.5f, 1}, {0, y}, {110, 110}, {0.5f, 1}), name, call(op));
    auto* img = b->gameObject().GetComponent<engine::Image>();
    if (img) img->SetColor(on ? HeaderBarHandler::kSwitchOn : HeaderBarHandler::kSwitchOff);
    return img;
  };
  // A status of exactly 1 counts as on; any other number shows the off colour. The status is read
  // once, while building, so later changes have to recolour the image through the handler.
  handler->musicImage = toggle("Music", -20, &HeaderBarHandler::OnClickMusicButton, GenericVariables::getMusicStatus() == 1);
  handler->soundImage = toggle("Sound", -150, &HeaderBarHandler::OnClickSoundButton, GenericVariables::getSoundStatus() == 1);
  handler->vibrationImage =
      toggle("Vibration", -280, &HeaderBarHandler::OnClickVibrationButton, GenericVariables::getVibrationStatus() == 1);
  engine::MakeButton(bar, "MoreSettings", UILayout::At({0.5f, 1}, {0, -410}, {110, 110}, {0.5f, 1}), "More",
                     call(&HeaderBarHandler::OnClickMoreSettingsButton));
  bar->SetActive(false);
  // The zone bar: markers for the levels of the zone between the current and the next zone number.
  GameObject* zone = engine::MakeRect(canvas, "ZoneHeaderBar", UILayout::At({0.5f, 1}, {0, -200}, {700, 90}, {0.5f, 1}));
  // A plate under the markers, so they read over a bright sky as over a night one.
  auto* plate = zone->AddComponent<engine::Image>();
  plate->sprite = "plate";
  plate->color = ui.zoneBarColor;
  plate->raycastTarget = false;
  handler->zoneHeaderBar = zone;
  engine::Image* current = engine::MakeImage(zone, "CurrentZone", UILayout::At({0, 0.5f}, {0, 0}, {90, 90}, {0, 0.5f}),
                                             "zone_badge", ui.zoneBadgeColor);
  handler->currentZoneindication = &current->gameObject();
  handler->currentZoneText = engine::MakeLabel(&current->gameObject(), "Text", UILayout::Fill(), "1", 44,
                                               engine::TextAlignment::MiddleCenter, ui.zoneTextColor);
  // The markers get what the two badges leave: each side is inset by 110, a 90-unit badge plus 20
  // of space, so 700 - 220 = 480 units remain in the middle.
  handler->zoneInnerPanel = engine::MakeRect(zone, "Markers", UILayout::Stretch({0, 0}, {1, 1}, {110, 0}, {-110, 0}));
  handler->zoneMarkerSize = ui.zoneMarkerSize;
  engine::Image* next = engine::MakeImage(zone, "NextZone", UILayout::At({1, 0.5f}, {0, 0}, {90, 90}, {1, 0.5f}),
                                          "zone_badge", ui.zoneBadgeColor);
  handler->NextZoneindication = &next->gameObject();
  handler->nextZoneText = engine::MakeLabel(&next->gameObject(), "Text", UILayout::Fill(), "2", 44,
                                            engine::TextAlignment::MiddleCenter, ui.zoneTextColor);
  zone->SetActive(false);
  // Marker templates set the UI layer and add the rect themselves, as they start from a bare
  // object. They set no size; zoneMarkerSize is handed to the handler separately.
  handler->zoneMarkerTemplate = engine::Prefab{"ZoneMarker", [](GameObject& m) {
                                                 m.SetLayer(engine::kUILayer);
                                                 m.AddComponent<engine::RectTransform>();
                                                 m.AddComponent<engine::Image>()->sprite = "zone_off";
                                               }};
  handler->footballMarkerTemplate = engine::Prefab{"FootballMarker", [](GameObject& m) {
                                                     m.SetLayer(engine::kUILayer);
                                                     m.AddComponent<engine::RectTransform>();
                                                     m.AddComponent<engine::Image>()->sprite = "football";
                                                   }};
  // The bonus text takes exactly the rectangle of the zone bar, 700 by 90 at y -200, so the two
  // stand in for each other and would overlap if shown together. Both start hidden. The handler
  // keeps the GameObject rather than the label, which is why the shadow is set through
  // GetComponent.
  handler->bonusText = &engine::MakeLabel(canvas, "BonusText", UILayout::At({0.5f, 1}, {0, -200}, {700, 90}, {0.5f, 1}), Tr("label.bonusLevel"), 60,
                                          engine::TextAlignment::MiddleCenter, ui.coinColor)
                            ->gameObject();
  handler->bonusText->GetComponent<engine::Label>()->shadow = ui.textShadow;
  handler->bonusText->SetActive(false);
  return header;
}

// Creates one panel per entry of the content and stores it in the registry field of the same name,
// then builds the header and the coin flights on canvases of their own. Returns the pop-up canvas.
GameObject* BuildPopUps(const GameContent& content) {
  const UiContent& ui = content.ui;
  GameObject* canvas = engine::MakeCanvas("PopUpsCanvas", kPopUpSortOrder, ui.referenceResolution);
  auto* registry = canvas->AddComponent<PopUpsHandler>();
  // Set right here because BuildHeaderBar below and the wiring functions after this call read
  // Instance during the same build. One that is already set is left alone.
  if (!PopUpsHandler::Instance) PopUpsHandler::Instance = registry;
  for (const PanelSpec& entry : ui.panels) {
    engine::Ref<GameObject>* field = registry->FieldByName(entry.field);
    if (!field) continue;  // content validation has already named it
    GameObject* panel = engine::MakePanel(canvas, entry.field, UILayout::Fill(), entry.color);
    // A panel that blocks input is a screen of its own with a card and a heading; one that does
    // not is a hint laid over running play.
    if (entry.blocksInput) {
      // A framed card under the header bar (drawn over every panel), the heading at its top.
      engine::MakeImage(panel, "Card", UILayout::Stretch({0.05f, 0.04f}, {0.95f, 1}, {0, 0}, {0, -ui.headerHeight - kCardGap}), "card",
                        ui.cardColor)
          ->raycastTarget = false;
      // The band lies 8 units inside the card's frame on the left, right and top, and ends where
      // the heading does, so it is 140 - 8 = 132 units high. Made after the card and before the
      // title, it draws between them.
      engine::MakeImage(panel, "CardBand",
                        UILayout::Stretch({0.05f, 1}, {0.95f, 1}, {kCardFrame, -ui.headerHeight - kCardGap - kPanelTitleHeight},
                                          {-kCardFrame, -ui.headerHeight - kCardGap - kCardFrame}),
                        "card_band", ui.cardBandColor)
          ->raycastTarget = false;
      engine::Label* title = engine::MakeLabel(panel, "Title",
                        UILayout::Stretch({0.05f, 1}, {0.95f, 1}, {kTitleInset, -ui.headerHeight - kCardGap - kPanelTitleHeight},
                                          {-kTitleInset, -ui.headerHeight - kCardGap}),
                        Tr(TitleKey(entry.field)), 72);
      // A translated heading can be longer than the room between the insets, so it shrinks instead
      // of running under the close button. The inset is the same on both sides, which keeps the
      // heading centred although the close stands only at the right.
      title->bold = true;
      title->shrinkToFit = true;
    } else {
      // A hint over play: a pointing hand, and presses go through to the pitch.
      if (auto* img = panel->GetComponent<engine::Image>()) img->raycastTarget = false;
      engine::MakeImage(panel, "Hand", UILayout::Centered({160, 160}, {0, -420}), "hand", {1, 1, 1, 0.9f})->raycastTarget = false;
    }
    // Both kinds of panel get their way out here, after the card and heading, so whatever it adds
    // lies on top. WireRewardProgress later swaps the close action of its own panel.
    BuildWayOut(panel, entry);
    panel->SetActive(entry.activeAtStart);
    *field = panel;
  }
  GameObject* headerCanvas = engine::MakeCanvas("HeaderCanvas", kHeaderSortOrder, ui.referenceResolution);
  BuildHeaderBar(content, headerCanvas);
  BuildCoinFlights(content);
  // Checks the other direction: a registry field no content entry filled is logged as an error,
  // but building goes on, and the wiring functions that need the panel skip their work.
  // FieldByName must know each name FieldNames lists, as its result is dereferenced without a
  // test.
  for (const std::string& name : PopUpsHandler::FieldNames())
    if (!*registry->FieldByName(name)) engine::Log::Error("Pop-up panel missing from content: " + name);
  return canvas;
}

// The loading scene holds just this loader; how long it stays comes from the tuning.
void BuildLoadingScene(const GameContent& content) {
  GameObject* loader = GameObject::Create("SceneLoader");
  loader->AddComponent<SceneLoader>()->_loadTime = content.tuning.loadingSceneSeconds;
}

// Assembles the whole gameplay scene, and does so again each time the scene is loaded. The order
// matters: language before any text, BuildPopUps before the Wire functions, BuildHud before
// whatever takes its canvases or joystick, ball and keeper before the marker and manager that
// point to them.
void BuildGameplayScene(const GameContent& content) {
  const Tuning& t = content.tuning;
  // Every text built below is in the player's language.
  Strings::SetLanguage(GenericVariables::getLanguage());
  // Render settings are shared by all scenes, so without this reset the values of the previous
  // level would still be in force after a reload.
  engine::RenderSettings::ResetToDefaults();
  // Objects that live for the whole run; a copy brought by a reload removes itself.
  GameObject::Create("MenuManager")->AddComponent<MenuManager>();
  BuildSoundManager(content.sounds);

  GameObject::Create("RewardReceivedHandler")->AddComponent<RewardReceivedHandler>();
  GameObject::Create("EnviornmentLighting")->AddComponent<EnviornmentLightingHandler>();
  GameObject::Create("AdShowController")->AddComponent<AdShowController>();
  GameObject::Create("ThreeTierManager")->AddComponent<ThreeTierManager>();
  BuildAdLayer(content);
  BuildPopUps(content);
  WireLoadingCurtain(content);
  WireRewardProgress(content);
  WireLevelEndPanels(content);
  // Both are filled in by BuildHud; the joystick then goes to the ball's controller and its canvas
  // to the level manager.
  GameObject* joystickCanvas = nullptr;
  engine::FloatingJoystick* joystick = nullptr;
  GameObject* hudCanvas = BuildHud(content, joystickCanvas, joystick);
  WirePopUpPanels(content);

  GameObject::Create("CustomizationManager")->AddComponent<CustomizationManager>()->SetCatalogue(content.footballs);
  WireMenuPanels(content, hudCanvas);
  GameObject* ball = BuildBall(t, content.footballs);
  // BuildBall must put a RollTheBallController on the object it returns: the pointer is used at
  // once, without a null test, and again for the camera below.
  auto* controller = ball->GetComponent<RollTheBallController>();
  controller->_joystick = joystick;
  GameObject* keeper = BuildGoalkeeper(t, content.animations);
  GameObject* billboard = GameObject::Create("Billboard");
  billboard->AddComponent<engine::MeshFilter>(std::make_shared<const engine::MeshData>(engine::MeshData::Box({12, 2, 0.2f})));
  auto* board = billboard->AddComponent<engine::MeshRenderer>();
  board->material.color = t.looks.billboard;
  board->material.color2 = t.looks.billboardStripe;
  board->material.texture = engine::TextureKind::Stripes;
  billboard->SetActive(false);

  GameObject* managerObject = GameObject::Create("GameplayManager");
  // The manager's constructor takes arrays of exactly these sizes, 50 player names and 10
  // goalkeeper names, so the template arguments have to change with it.
  auto* gm = managerObject->AddComponent<GameplayManager>(FirstNames<50>(t.playerNames), FirstNames<10>(t.goalkeeperNames));
  gm->levelCompleteParticle = MakeParticlePrefab("LevelCompleteParticle", t.levelPassedParticle);
  gm->levelCompleteParticlePosition = t.levelPassedParticlePosition;
  gm->enemyHitParticle = MakeParticlePrefab("EnemyHitParticle", t.enemyHitParticle);
  gm->Gameplay_Joystick_Canvas = joystickCanvas;
  gm->Gameplay_UI_Canvas = hudCanvas;
  gm->_billBoardObject = billboard;
  gm->_ballObject = ball;
  gm->_gkObject = keeper;
  // The manager receives templates for defenders, coins, keys, gifts and emoji, while ball, keeper
  // and billboard are the scene's own standing objects, handed over as they are.
  gm->_enemyTemplate = MakeDefenderPrefab(t, content.animations);
  gm->_coinTemplate = MakeCoinPrefab(t);
  gm->_keyTemplate = MakeKeyPrefab(t);
  gm->_giftTemplate = MakeGiftPrefab(t);
  gm->_emojiTemplate = MakeEmojiPrefab(t);
  gm->_winEmojiMat = t.winEmoji;
  gm->_loseEmojiMat = t.loseEmoji;
  gm->_shootEmojiMat = t.shootEmoji;
  gm->_enemySpeed = t.enemy.speed;
  gm->levelZonesNumber = content.levelZonesNumber;
  gm->levelWrap = content.levelWrap;
  gm->zoneKits = content.zoneKits;
  gm->skinColor = t.enemy.skinColor;
  // Both lists grow by one entry per level, so the same index gives a level's template and the
  // name of its lighting. Skipping a level in only one of them would shift the lighting of all
  // levels after it. The template also gets a pointer to the stadium, which lives in the content.
  for (const LevelTemplate& level : content.levels) {
    gm->levelsTemplate.push_back(MakeLevelPrefab(level, t, &content.stadium));
    gm->levelLightingNames.push_back(level.lighting);
  }
  // These two lookups let the manager find lighting and sound clips by name without knowing the
  // content type. They hold the content by reference and are called later, so it must still exist
  // for as long as the manager does.
  gm->findLighting = [&content](const std::string& name) { return LightingScriptable::Find(content.lighting, name); };
  gm->findClip = [&content](const std::string& name) { return content.sounds.Clip(name); };
  gm->navMeshSettings = t.nav;
  gm->goalkeeperOffset = t.enemy.goalkeeperOffset;

  GameObject* labels = GameObject::Create("NameLabels");
  labels->AddComponent<NameLabelDeclutter>()->maxShown = t.enemy.labelsShown;

  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  // The controller was made with the ball, before there was a camera, so it gets its camera only
  // now.
  controller->mainCamera = camera->AddComponent<engine::Camera>();
  auto* follow = camera->AddComponent<CameraFollow>();
  follow->horizontalFov = t.camera.horizontalFov;
  follow->maxVerticalFov = t.camera.maxVerticalFov;
  follow->distance = t.camera.distance;
  follow->height = t.camera.height;
  follow->goalHeight = t.goal.height;

  // The goal-mouth marker follows the ball across the mouth; it is placed with the level's goal.
  GameObject* mouth = GameObject::Create("GoalDeterminePoint");
  auto* marker = mouth->AddComponent<GoalDetermineHandler>();
  marker->ball = ball;
  marker->_gkEnemyControllerCS = keeper->GetComponent<EnemyController>();
  // The mask is built from a layer name, so like the touch area it depends on ApplyLayerNames
  // having run.
  marker->whatisPlayer = engine::LayerMask::GetMask({"Ball"});
  marker->_sightRange = t.goalMouth.sightRange;
  gm->goalMouthMarker = mouth;
  gm->goalMouthOffset = t.goalMouth.offset;
  // Width and height come from the same goal tuning the camera uses for its goal height, so
  // resizing the goal there reaches both.
  gm->goalMouthSize = {t.goal.width, t.goal.height};
  GoalBanner::Build(content.ui, kGoalBannerSortOrder);
  PauseOverlay::Build(content.ui, kPauseSortOrder);
  // Comes last, when the pop-ups, HUD, banner and pause overlay all exist; a button made after
  // this call would not be there for it to work on.
  ButtonLooks::Apply(content.ui);
}

// Names the layers once, before any builder can look one up, and registers both scenes. The
// builders run later and perhaps repeatedly, and they capture the content by reference, so the
// caller must keep that object alive as long as the engine may load a scene.
void RegisterGameScenes(engine::Engine& engine, const GameContent& content) {
  ApplyLayerNames(content.tuning);
  engine.RegisterScene(kLoadingSceneName, [&content](engine::Scene&) { BuildLoadingScene(content); });
  engine.RegisterScene(kGameplaySceneName, [&content](engine::Scene&) { BuildGameplayScene(content); });
}

}  // namespace game

/*
 * Builds the contents of the menu pop-ups (main menu, footballs, country and name, shop, fortune
 * wheel, achievements) and the HUD's menu button. WireMenuPanels runs one Wire function for each;
 * the pop-up ones look up their panel in PopUpsHandler, add its handler and hang a scaled Body
 * block in it for the widgets. Content values and widgets are stored in the handlers' fields, and
 * presses return through callbacks that drop the handler call once it is gone. The football list
 * also writes its badges into CustomizationManager's catalogue, so that object must exist
 * beforehand for the list to have items.
 */
#include "game/scenes/MenuPanels.h"
#include "game/content/Strings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/ScrollSnap.h"
#include "engine/input/TextField.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/content/GameContent.h"
#include "game/customization/CustomizationManager.h"
#include "game/hud/GameplayHudHandler.h"
#include "game/menus/CountrySelectionPopUpHandler.h"
#include "game/menus/FlagView.h"
#include "game/menus/FootballSelectionPopUpHandler.h"
#include "game/menus/MainMenuHandler.h"
#include "game/menus/MenuButtonHandler.h"
#include "game/menus/MenuButtonRows.h"
#include "game/menus/ShopPopUpHandler.h"
#include "game/rewards/AchievementsHandler.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PanelWayOut.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::GameObject;
using engine::UILayout;
using engine::Vec2;

namespace {

const engine::Color kButton{0.2f, 0.55f, 0.95f, 1};
const engine::Color kPlay{0.15f, 0.75f, 0.3f, 1};
const engine::Color kVideo{0.95f, 0.55f, 0.15f, 1};
const engine::Color kQuiet{0.35f, 0.38f, 0.48f, 1};
const engine::Color kRow{1, 1, 1, 0.08f};
const engine::Color kGold{1.0f, 0.8f, 0.1f, 1};
constexpr float kFootballSpacing = 300;
// Nine 102-unit flags and eight 12-unit gaps take 1014 units, which fits the 1040-unit grid rect;
// a tenth column would need 1128.
constexpr int kFlagColumns = 9;

// Every panel lays out in a square round the screen's centre, so it fits a tall phone and a wide window alike.
UILayout C(float x, float y, float w, float h) { return UILayout::Centered({w, h}, {x, y}); }

// Gives null when there is no registry or the field is empty. Callers return early on null, so a
// scene without some pop-up still builds the rest.
GameObject* Panel(engine::Ref<GameObject> PopUpsHandler::*field) {
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  return reg && (reg->*field) ? (reg->*field).get() : nullptr;
}

// A button that calls op on the component while it lives.
template <class C>
GameObject* Button(GameObject* parent, const std::string& name, UILayout layout, const std::string& text, C* owner, void (C::*op)(),
                   engine::Color color = kButton) {
  // The callback holds a Ref, not the raw pointer, so a press after the component is destroyed
  // does nothing.
  engine::Ref<C> ref(owner);
  return &engine::MakeButton(parent, name, layout, text, [ref, op] {
            if (ref) (ref.get()->*op)();
          }, color)->gameObject();
}

// A panel's content: one design-size block hung from just under the panel's heading band,
// scaled to fit a wide window as well as a tall phone.
constexpr float kBodyScale = 0.72f;
constexpr float kBodyGap = 20;  // between the heading band and the content
GameObject* Body(GameObject* panel) {
  // Stays 0 when the panel has no CardBand, and the body then hangs 20 units below the panel's top
  // edge. With a band whose lower offset is -150, the body starts at -170.
  float top = 0;
  if (engine::Transform* band = panel->transform().Find("CardBand"))
    if (auto* rt = band->gameObject().GetComponent<engine::RectTransform>()) top = rt->offsetMin().y;
  // Inside the body, C measures from the centre of a 1080 by 780 block, so content should stay
  // within 540 units sideways and 390 up or down. Anchor and pivot are both top-centre, so scaling
  // leaves the top edge under the band. At 0.72 the block comes out at about 778 by 562 canvas
  // units.
  GameObject* body = engine::MakeRect(panel, "Body", UILayout::At({0.5f, 1}, {0, top - kBodyGap}, {1080, 780}, {0.5f, 1}));
  body->transform().SetLocalScale(engine::Vec3(kBodyScale, kBodyScale, 1));
  return body;
}

// The panel's generic close (and Escape) does what the panel's own close button does.
template <class C>
void CloseLike(GameObject* panel, C* owner, void (C::*op)()) {
  engine::Ref<C> ref(owner);
  PanelWayOut::SetCloseAction(panel, [ref, op] {
    if (ref) (ref.get()->*op)();
  });
}

// index is the country shown at first, and follow tells the view whether to track the stored
// country instead of waiting for SetCountry calls.
GameObject* Flag(GameObject* parent, const std::string& name, UILayout layout, const GameContent& content, int index, bool follow) {
  GameObject* rect = engine::MakeRect(parent, name, layout);
  auto* view = rect->AddComponent<FlagView>();
  // The view keeps a pointer into content, not a copy, so content must outlive the flags. It is
  // set before SetCountry, which gets nothing but an index.
  view->countries = &content.menus.countries;
  view->followStoredCountry = follow;
  view->SetCountry(index);
  return rect;
}

void WireMainMenu(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_mainMenuPopUp);
  if (!panel) return;
  auto* m = panel->AddComponent<MainMenuHandler>();
  GameObject* body = Body(panel);
  m->flyingRewardCoins = content.menus.menuFlyingRewardCoins;
  // The profile line above two columns of buttons, the video offers, then Play; rows keep a
  // gap, so no two buttons (nor the flag) touch.
  GameObject* badge = engine::MakeRect(body, "Profile", C(0, 330, 760, 100));
  // The flag takes the left 150 units of the badge and the name starts at 180, which leaves a gap
  // of 30. It begins with country 0 and does not follow the stored country, so MainMenuHandler,
  // which keeps the view, has to set the player's own.
  m->flagImage = Flag(badge, "Flag", UILayout::At({0, 0.5f}, {0, 0}, {150, 100}, {0, 0.5f}), content, 0, false)->GetComponent<FlagView>();
  m->playerNameText = engine::MakeLabel(badge, "Name", UILayout::Stretch({0, 0}, {1, 1}, {180, 0}, {0, 0}), "", 56,
                                        engine::TextAlignment::MiddleLeft);
  using M = MainMenuHandler;
  // This button and the next seven are made at 0, 0 and get their places from MenuButtonRows
  // below. Their size should match its cellSize.
  m->countrySelectionButton = Button(body, "CountryButton", C(0, 0, 330, 105), Tr("button.profile"), m, &M::OnClickCountryPanelButton);
  m->footballCustomizationButton = Button(body, "FootballButton", C(0, 0, 330, 105), Tr("button.footballs"), m,
                                          &M::OnClickFootballSelectionPanelButton);
  m->achivementButton = Button(body, "AchievementsButton", C(0, 0, 330, 105), Tr("button.achievements"), m,
                               &M::OnClickAchivementPanelButton);
  m->trophyButton = Button(body, "TrophyButton", C(0, 0, 330, 105), Tr("button.trophies"), m, &M::OnClickTrophyPanelButton);
  m->shopButton = Button(body, "ShopButton", C(0, 0, 330, 105), Tr("button.shop"), m, &M::OnClickShopPanelButton);
  m->fortuneWheelButton = Button(body, "WheelButton", C(0, 0, 330, 105), Tr("button.fortuneWheel"), m, &M::OnClickFortuneWheelButton);
  // The tournament and how-to-play panels open from buttons of the menu; the tournament button
  // also reports the tournament press as the menu does.
  engine::Ref<MainMenuHandler> menu(m);
  GameObject* tournament = &engine::MakeButton(body, "TournamentButton", C(0, 0, 330, 105), Tr("button.tournament"), [menu] {
                              // The two steps are independent: if the menu handler is gone the
                              // panel still opens, and without a registry the press is still
                              // reported.
                              if (menu) menu->OnClickPlayTournamnetButton();
                              if (PopUpsHandler* reg = PopUpsHandler::Instance.get()) reg->TournamentPopUpEnableDisable(true);
                            }, kButton)->gameObject();
  // This press has no method on MainMenuHandler behind it, so the callback plays the click sound
  // itself before opening the panel.
  GameObject* tutorial = &engine::MakeButton(body, "TutorialButton", C(0, 0, 330, 105), Tr("button.howToPlay"), [] {
                            if (SoundManager* snd = SoundManager::Instance.get()) snd->PlayEffect(snd->clickSound);
                            if (PopUpsHandler* reg = PopUpsHandler::Instance.get()) reg->TutorialPopUpEnableDisable(true);
                          }, kButton)->gameObject();
  // The panels the menu opens, three a row under the profile line; the rows close up round the
  // ones the menu does not offer.
  auto* rows = body->AddComponent<MenuButtonRows>();
  // The order here is the order on screen. Eight buttons in three columns make three rows, 345
  // units high, from y 258 down to -87; the video offers start at -107.5, so a fourth row would
  // run into them. Three cells and two gaps take 1050 of the body's 1080 units.
  rows->buttons = {m->countrySelectionButton, m->footballCustomizationButton, m->achivementButton, m->trophyButton,
                   m->shopButton,             m->fortuneWheelButton,          tournament,          tutorial};
  rows->columns = 3;
  rows->cellSize = {330, 105};
  rows->spacing = {30, 15};
  rows->top = {0, 258};
  rows->Layout();
  m->meganetBtn = Button(body, "MagnetButton", C(-350, -160, 330, 105), Tr("button.magnet"), m, &M::OnClickMagentRewardButton, kVideo);
  m->strengthBtn = Button(body, "StrengthButton", C(0, -160, 330, 105), Tr("button.power"), m,
                          &M::OnClickStrengthRewardButton, kVideo);
  // The caption uses the content value that flyingRewardCoins was set from, so an amount of 50
  // reads "+50" and matches what the handler holds.
  m->flyingRewardButton = Button(body, "FlyingRewardButton", C(350, -160, 330, 105),
                                 std::string("+").append(std::to_string(content.menus.menuFlyingRewardCoins)), m, &M::OnClickGetCoinsRewardButton, kVideo);
  // Shares its rectangle with Play below, so the two must not be shown together. This one starts
  // hidden and Play starts visible.
  m->freeMeganetBtn = Button(body, "FreeMagnetButton", C(0, -305, 520, 140), Tr("button.freeMagnet"), m, &M::OnClickFreeMagnetButton, kPlay);
  m->playButton = Button(body, "PlayButton", C(0, -305, 520, 140), Tr("button.play"), m, &M::OnClickPlayClassicButton, kPlay);
  // The video offers, the free magnet, and the profile, football, achievement and trophy buttons
  // start hidden until something turns them on. Shop, wheel, tournament, how-to-play and Play are
  // left visible.
  for (auto* b : {&m->meganetBtn, &m->strengthBtn, &m->flyingRewardButton, &m->freeMeganetBtn, &m->countrySelectionButton,
                  &m->footballCustomizationButton, &m->achivementButton, &m->trophyButton})
    (*b)->SetActive(false);
  // The flag is static, so it outlasts a rebuild of the scene. Clearing it here keeps later builds
  // from opening the menu again; if the panel was missing, the early return above leaves it set
  // for the next build.
  if (MainMenuHandler::showAtRunStart) {
    // The first level of a run opens under the menu; its play button starts the level.
    MainMenuHandler::showAtRunStart = false;
    panel->SetActive(true);
  }
}

void WireFootballSelection(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_footballSelectionPopUp);
  // Components made during the scene build wake at its end, so look the catalogue up directly.
  CustomizationManager* catalogue = engine::FindObjectOfType<CustomizationManager>();
  if (!panel) return;
  auto* h = panel->AddComponent<FootballSelectionPopUpHandler>();
  GameObject* body = Body(panel);
  // The same content value also makes the caption of the button for more coins below, so the text
  // and the amount agree.
  h->moreCoins = content.menus.footballMoreCoins;
  using H = FootballSelectionPopUpHandler;
  h->footballDetailText = engine::MakeLabel(body, "Detail", C(0, 340, 900, 80), "", 52,
                                            engine::TextAlignment::MiddleCenter, kGold);
  h->UIFootball = engine::MakeImage(body, "UIFootball", C(0, 170, 250, 250), "football");
  // A strip across the body from y -245 to 25, 270 units high for 260-unit items. It starts 20
  // units under the preview picture, whose lower edge is at 45.
  GameObject* view = engine::MakePanel(body, "FootballList", UILayout::Stretch({0, 0.5f}, {1, 0.5f}, {0, -245}, {0, 25}), kRow);
  // Footballs scrolled out of the view are neither drawn nor pressed.
  view->AddComponent<engine::RectMask>();
  auto* snap = view->AddComponent<engine::ScrollSnap>();
  snap->itemSpacing = kFootballSpacing;
  GameObject* list = engine::MakeRect(view, "Content", UILayout::Centered({10, 280}));
  snap->content = list->GetComponent<engine::RectTransform>();
  h->_footballScrollView = snap;
  // Without a catalogue the list is empty, but the panel still gets its preview, buttons and close
  // action.
  const int count = catalogue ? catalogue->getBallDetailsArrayLength() : 0;
  for (int i = 0; i < count; ++i) {
    // Must be a reference: the badge objects made below are written into the catalogue's own
    // entry, and a copy would lose them at the end of the turn.
    BallsDetails& d = catalogue->_ballsDetails[static_cast<std::size_t>(i)];
    engine::Ref<H> ref(h);
    engine::Button* item = engine::MakeButton(list, "Football" + std::to_string(i), UILayout::Centered({260, 260}), "", [ref, i] {
      if (ref) ref->OnTapFootball(i);
    }, {1, 1, 1, 0.12f});
    GameObject* go = &item->gameObject();
    // The item carries its catalogue group as a tag, so code that is handed just the object can
    // still tell the group.
    go->SetTag(d.group);
    // The football centred in the list stands out on a gold plate.
    engine::Image* centred = engine::MakeImage(go, "Centred", UILayout::Fill(), "plate", {1.0f, 0.8f, 0.1f, 0.45f});
    // The overlays on an item have raycastTarget off, which leaves presses to the item's button.
    centred->raycastTarget = false;
    centred->gameObject().SetActive(false);
    engine::MakeImage(go, "Picture", UILayout::Centered({200, 200}, {0, 10}), d.ballImage)->raycastTarget = false;
    // Makes one hidden badge on the current item and returns its object. An empty text adds no
    // label, as for the ring. It captures go by reference, so it must not be kept beyond this turn
    // of the loop.
    auto mark = [&](const char* name, UILayout layout, const std::string& sprite, engine::Color color, const std::string& text) {
      engine::Image* img = engine::MakeImage(go, name, layout, sprite, color);
      img->raycastTarget = false;
      if (!text.empty()) engine::MakeLabel(&img->gameObject(), "Text", UILayout::Fill(), text, 34);
      img->gameObject().SetActive(false);
      return &img->gameObject();
    };
    d.selecteBase = mark("Selected", UILayout::Centered({250, 250}), "ring", kPlay, "");
    // A football sold for coins shows its price here, so a _priceValue of 500 reads "500"; the
    // others read LOCKED.
    d.lockedBase = mark("Locked", UILayout::At({0.5f, 0}, {0, 10}, {200, 54}, {0.5f, 0}), "", {0, 0, 0, 0.7f},
                        d._isCoinsBased ? std::to_string(d._priceValue) : std::string("LOCKED"));
    d.videoAdBase = mark("Video", UILayout::At({1, 1}, {-6, -6}, {90, 60}, {1, 1}), "", kVideo, "AD");
    d.footballButton = go;
  }
  // The captures replace the raw h and snap with Refs of the same names, so a page change after
  // either is destroyed is ignored. It is also ignored while the pop-up is not active.
  snap->onPageChanged.AddListener([h = engine::Ref<H>(h), snap = engine::Ref<engine::ScrollSnap>(snap), count](int page) {
    PopUpsHandler* reg = PopUpsHandler::Instance.get();
    if (!h || !snap || !snap->content || !reg || !reg->checkFootballSelectionPopUpActive()) return;
    // The content's children are the football buttons in the order they were made, so the page
    // number picks the matching item.
    if (engine::Transform* t = snap->content->transform().GetChild(static_cast<std::size_t>(page))) h->ItemUnlockDetails(&t->gameObject());
    // Items are the footballs in catalogue order.
    if (page >= 0 && page < count) h->OnCentredFootball(page);
  });
  // What the centred football costs, or its video unlock, beside the preview.
  h->buyWithCoinsBtn = Button(body, "BuyButton", C(330, 170, 330, 110), Tr("button.buy"), h, &H::OnClickBuyFootballWithCoins, kPlay);
  // buyPriceText is the Buy button's own caption label, so writing a price to it replaces the
  // caption.
  if (engine::Transform* label = h->buyWithCoinsBtn->transform().Find("Label"))
    h->buyPriceText = label->gameObject().GetComponent<engine::Label>();
  // Lies on the same spot as the Buy button. Both start hidden, and whoever shows one must keep
  // the other hidden.
  h->openWithRewardBtn = Button(body, "UnlockVideoButton", C(330, 170, 330, 110), Tr("button.unlock"), h, &H::OnClickGetRewardedFootball, kVideo);
  h->buyWithCoinsBtn->SetActive(false);
  h->openWithRewardBtn->SetActive(false);
  h->getMoreCoinsButton = Button(body, "GetMoreCoinsButton", C(-230, -330, 420, 115),
                                 std::string("+").append(std::to_string(content.menus.footballMoreCoins)).append(" coins"), h, &H::OnClickGetMoreCoins, kVideo);
  Button(body, "DoneButton", C(230, -330, 420, 115), Tr("button.done"), h, &H::OnClickClosePanel, kQuiet);
  // Closing the panel by other means then runs the same method as Done, so no exit skips the
  // handler's closing work.
  CloseLike(panel, h, &H::OnClickClosePanel);
}

void WireCountrySelection(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_countrySelectionPopUp);
  if (!panel) return;
  auto* h = panel->AddComponent<CountrySelectionPopUpHandler>();
  GameObject* body = Body(panel);
  h->_countryDetails = &content.menus.countries;
  // The text field below gets the same limit, so what can be typed and what the handler accepts
  // stay equal.
  h->nameLimit = content.menus.playerNameLimit;
  h->selectedFlag = Flag(body, "SelectedFlag", C(-300, 330, 150, 100), content, 0, false)->GetComponent<FlagView>();
  h->countryText = engine::MakeLabel(body, "CountryName", C(110, 330, 620, 100), "", 52,
                                     engine::TextAlignment::MiddleLeft);
  GameObject* box = engine::MakePanel(body, "NameField", C(0, 205, 800, 100), {1, 1, 1, 0.9f});
  auto* field = box->AddComponent<engine::TextField>();
  field->targetGraphic = box->GetComponent<engine::Image>();
  field->characterLimit = content.menus.playerNameLimit;
  field->textComponent = engine::MakeLabel(box, "Text", UILayout::Fill(12), "", 56, engine::TextAlignment::MiddleCenter, {0.1f, 0.1f, 0.15f, 1});
  field->placeholder = engine::MakeLabel(box, "Placeholder", UILayout::Fill(12), Tr("label.typeName"), 44,
                                         engine::TextAlignment::MiddleCenter, {0.4f, 0.4f, 0.45f, 1});
  engine::Ref<CountrySelectionPopUpHandler> ref(h);
  // The typed text is not passed on. The handler reaches the field through _inputFieldText, which
  // is set just below.
  field->onEndEdit.AddListener([ref](const std::string&) {
    if (ref) ref->OnGetPlayerName();
  });
  h->_inputFieldText = field;
  GameObject* grid = engine::MakeRect(body, "Flags", UILayout::At({0.5f, 0.5f}, {0, 130}, {1040, 10}, {0.5f, 1}));
  auto* layout = grid->AddComponent<engine::GridLayout>();
  layout->columns = kFlagColumns;
  // Rows are 82 units apart, gap included. From the grid's top at y 130, four rows (36 countries)
  // end at -184; a fifth would reach -266, past the Select button's top edge at -260.
  layout->cellSize = {102, 68};
  layout->spacing = {12, 14};
  layout->padding = {8, 0};
  for (std::size_t i = 0; i < content.menus.countries.size(); ++i) {
    // Captured by value, so the button keeps its own country number, which is also the position in
    // content.menus.countries.
    const int index = static_cast<int>(i);
    engine::Button* b = engine::MakeButton(grid, "Flag" + std::to_string(i), C(0, 0, 102, 68), "", [ref, index] {
      if (ref) ref->OnClickSelectedFlag(index);
    }, {1, 1, 1, 0.15f});
    Flag(&b->gameObject(), "Picture", UILayout::Fill(4), content, index, false);
  }
  // Runs after the loop because the flag buttons are made at 0, 0; laying out earlier would miss
  // those added later.
  layout->Layout();
  Button(body, "SelectButton", C(0, -320, 520, 120), Tr("button.select"), h, &CountrySelectionPopUpHandler::OnClickSelectButton, kPlay);
  // Closing this panel runs the same method as Select, so there is no separate path for leaving
  // without it.
  CloseLike(panel, h, &CountrySelectionPopUpHandler::OnClickSelectButton);
}

void WireShop(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_shopPopUp);
  if (!panel) return;
  auto* h = panel->AddComponent<ShopPopUpHandler>();
  GameObject* body = Body(panel);
  h->rewardcoinsPack_1PriceValue = content.menus.shopPack1Coins;
  h->rewardcoinsPack_2PriceValue = content.menus.shopPack2Coins;
  // How many videos the second pack takes; the first pack has no such count.
  h->totalAdsToWatched = content.menus.shopPack2Videos;
  using H = ShopPopUpHandler;
  // Builds one pack button with its caption, coin and amount. amount and coin are references to
  // the handler's fields, so each call fills the pair for its own pack. The amount starts empty,
  // and the handler has the label and the coin value to fill it with.
  auto pack = [&](const char* name, float y, const std::string& caption, void (H::*op)(), engine::Ref<engine::Label>& amount,
                  engine::Ref<GameObject>& coin) {
    // The button's own text stays empty because a separate label in its upper 45 percent carries
    // the caption. At 220 units high, packs at y 190 and -60 leave a gap of 30.
    GameObject* b = Button(body, name, C(0, y, 760, 220), "", h, op, kVideo);
    engine::MakeLabel(b, "Caption", UILayout::Stretch({0, 0.55f}, {1, 1}), caption, 40);
    coin = &engine::MakeImage(b, "Coin", UILayout::At({0.5f, 0.3f}, {-90, 0}, {90, 90}), "coin", kGold)->gameObject();
    amount = engine::MakeLabel(b, "Amount", UILayout::At({0.5f, 0.3f}, {60, 0}, {220, 90}), "", 64, engine::TextAlignment::MiddleLeft);
    return b;
  };
  pack("Pack1Button", 190, Tr("shop.pack1"), &H::OnClickRewardPack_1_Btn, h->rewardPack_1ShownText, h->rewardcoinsPack_1CoinImage);
  // This button is kept because the second pack also needs a progress label in its lower right
  // corner.
  GameObject* p2 = pack("Pack2Button", -60, Tr("shop.pack2"), &H::OnClickRewardPack_2_Btn, h->rewardPack_2ShownText,
                        h->rewardcoinsPack_2CoinImage);
  h->rewardPack_2Text = engine::MakeLabel(p2, "Progress", UILayout::At({1, 0}, {-20, 10}, {200, 70}, {1, 0}), "0/0", 44,
                                          engine::TextAlignment::MiddleRight);
  CloseLike(panel, h, &H::OnClickClosePanel);
}

void WireFortuneWheel(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_fortuneWheelPopUp);
  if (!panel) return;
  auto* w = panel->AddComponent<FortuneWheelManager>();
  GameObject* body = Body(panel);
  const MenuContent& m = content.menus;
  // The marks drawn below come from this same list, in the same order, so a sector's number means
  // the same prize in the data and on the disc.
  w->sectors = m.wheelSectors;
  w->TurnCost = m.wheelTurnCost;
  w->CurrentCoinsAmount = m.wheelCurrentCoinsAmount;
  w->spinSeconds = m.wheelSpinSeconds;
  w->wait3Sec = m.wheelPrizeDelaySeconds;
  w->keyFullCoins = m.wheelKeyFullCoins;
  w->keysForChestRoom = m.keysForChestRoom;
  constexpr float kDisc = 480;
  constexpr float kDiscY = 80;
  engine::Image* disc = engine::MakeImage(body, "Circle", C(0, kDiscY, kDisc, kDisc), "circle", {0.95f, 0.95f, 0.98f, 1});
  disc->raycastTarget = false;
  // Set before the loop, because the sector marks and the hub take their parent from w->Circle.
  w->Circle = &disc->gameObject();
  // 480 * 0.33 = 158.4. A 140-unit mark placed that far from the centre reaches 228.4, inside the
  // disc's radius of 240, and stays clear of the 45-unit radius of the hub.
  w->sectorRadius = kDisc * 0.33f;
  for (std::size_t i = 0; i < m.wheelSectors.size(); ++i) {
    const WheelSector& s = m.wheelSectors[i];
    // Marks start at the disc's centre, one child per sector, so the child's number equals the
    // sector's number.
    engine::Image* mark = engine::MakeImage(w->Circle.get(), "Sector" + std::to_string(i), C(0, 0, 140, 140), "circle", s.color);
    mark->raycastTarget = false;
    // A key sector shows a picture; the others print their coin amount, even if it is 0.
    if (s.key)
      engine::MakeImage(&mark->gameObject(), "Key", C(0, 0, 90, 45), "key")->raycastTarget = false;
    else
      engine::MakeLabel(&mark->gameObject(), "Prize", UILayout::Fill(), std::to_string(s.coins), 48);
  }
  engine::Image* hub = engine::MakeImage(w->Circle.get(), "Hub", C(0, 0, 90, 90), "circle", {0.2f, 0.22f, 0.3f, 1});
  hub->raycastTarget = false;
  // The hub is not a sector: keep it last so the sector marks stay in sector order.
  engine::Image* pin = engine::MakeImage(body, "Pin", C(0, kDiscY + kDisc * 0.5f + 10, 50, 80), "", {0.9f, 0.15f, 0.2f, 1});
  pin->raycastTarget = false;
  // The pin hangs from the body and not from the disc, so turning Circle leaves it in place at the
  // top.
  w->Pin = &pin->gameObject();
  using W = FortuneWheelManager;
  w->TurnButton = Button(body, "TurnButton", C(-230, -300, 420, 120), Tr("button.spin"), w, &W::TurnWheel, kPlay)
                      ->GetComponent<engine::Button>();
  // Made on the same spot as the Spin button, as an alternative to it, and hidden below.
  w->WatchAdButton = Button(body, "WatchAdButton", C(-230, -300, 420, 120), Tr("button.spinAgainVideo"), w,
                            &W::watchAdClicked, kVideo);
  w->Backbutton = Button(body, "BackButton", C(230, -300, 420, 120), Tr("button.back"), w, &W::OnClickBackButton, kQuiet);
  // The shown buttons share the row, centred.
  auto* rows = body->AddComponent<MenuButtonRows>();
  // TurnButton is kept as a Button component and the other two as objects, so it is converted
  // here, with null if the component was not found.
  rows->buttons = {w->TurnButton ? &w->TurnButton->gameObject() : nullptr, w->WatchAdButton, w->Backbutton};
  // Two 420-unit cells and a gap of 40 put the centres at x -230 and 230, and a top of -240 puts
  // them at y -300. Those are the places the buttons were made at, so a row of two does not shift.
  rows->columns = 2;
  rows->cellSize = {420, 120};
  rows->spacing = {40, 20};
  rows->top = {0, -240};
  // The text lies between y -165 and -235, in the space between the disc's lower edge at -160 and
  // the button row's top at -240.
  w->Timer = &engine::MakeLabel(body, "Timer", C(0, -200, 900, 70), Tr("label.comeBackSpin"), 40)->gameObject();
  // The wheel opens with Spin alone; the other two buttons and the timer text wait for the manager
  // to show them.
  w->WatchAdButton->SetActive(false);
  w->Backbutton->SetActive(false);
  w->Timer->SetActive(false);
}

void WireAchievements(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_achivementsPopUp);
  if (!panel) return;
  auto* h = panel->AddComponent<AchievementsHandler>();
  GameObject* body = Body(panel);
  const MenuContent& m = content.menus;
  h->rewardAmountGivingStarReturn = m.returnReward;
  h->_goalsDetails = m.goals;
  h->_perfectGoalsDetails = m.perfectGoals;
  h->_playersTackelsDetails = m.tackles;
  h->_zonesCompleteDetails = m.zones;
  using H = AchievementsHandler;
  // Builds one achievement line and stores its widgets in r, which refers to the handler's own
  // row. claim is the method the row's button calls, so a row and its claim method have to be
  // passed as a matching pair.
  auto row = [&](AchievementRow& r, const char* name, const std::string& caption, int index, void (H::*claim)()) {
    // Rows are 125 high and 135 apart, from y 315 down. Index 4 is centred at -225 and ends at
    // -287.5; index 5 would end at -422.5, below the body's edge at -390.
    GameObject* go = engine::MakePanel(body, name, C(0, 315 - index * 135.0f, 980, 125), kRow);
    r.row = go;
    engine::MakeLabel(go, "Caption", UILayout::At({0, 1}, {30, -6}, {600, 56}, {0, 1}), caption, 42, engine::TextAlignment::MiddleLeft);
    r.coinsImage = &engine::MakeImage(go, "Coin", UILayout::At({1, 1}, {-250, -8}, {56, 56}, {1, 1}), "coin", kGold)->gameObject();
    r.rewardShowingText = engine::MakeLabel(go, "Reward", UILayout::At({1, 1}, {-30, -8}, {210, 56}, {1, 1}), "", 42,
                                            engine::TextAlignment::MiddleLeft, kGold);
    GameObject* base = engine::MakePanel(go, "Progress", UILayout::At({0, 0}, {30, 12}, {620, 52}, {0, 0}), {0, 0, 0, 0.4f});
    r.progressBase = base;
    r.progressBar = engine::MakeImage(base, "Bar", UILayout::Fill(6), "", kPlay);
    r.progressBar->type = engine::ImageType::Filled;
    r.progressBar->raycastTarget = false;
    r.progressText = engine::MakeLabel(base, "Text", UILayout::Fill(), "0/0", 40);
    // The claim button and the Done text share the lower right corner. Both start hidden, and they
    // should not be visible together.
    r.claimButton = Button(go, "ClaimButton", UILayout::At({1, 0}, {-30, 8}, {230, 52}, {1, 0}), Tr("button.claim"), h, claim, kPlay);
    r.claimTick = &engine::MakeLabel(go, "Tick", UILayout::At({1, 0}, {-30, 10}, {230, 62}, {1, 0}), Tr("label.done"), 44,
                                     engine::TextAlignment::MiddleCenter, kPlay)->gameObject();
    r.claimButton->SetActive(false);
    r.claimTick->SetActive(false);
  };
  row(h->starReturn, "ReturnRow", Tr("achievement.return"), 0, &H::OnClickStarReturnClaim);
  // The return reward has no progress to show. The bar is still built and then hidden, so the
  // row's fields are filled like those of the others.
  h->starReturn.progressBase->SetActive(false);
  // The slot in rows, the caption and the claim method belong together: 0 is goals, 1 perfect
  // goals, 2 tackles, 3 zones. Reordering the lines on screen means changing the index argument,
  // not the slot.
  row(h->rows[0], "GoalsRow", Tr("achievement.goals"), 1, &H::OnClickGoalClaim);
  row(h->rows[1], "PerfectGoalsRow", Tr("achievement.perfectGoals"), 2, &H::OnClickPerfectGoalClaim);
  row(h->rows[2], "TacklesRow", Tr("achievement.tackles"), 3, &H::OnClickPlayerTackelClaim);
  row(h->rows[3], "ZonesRow", Tr("achievement.zones"), 4, &H::OnClickZonesCompleteClaim);
  CloseLike(panel, h, &H::OnClickClosePanel);
}

void WireHud(const GameContent& content, GameObject* hudCanvas) {
  // A null canvas or one without the HUD handler is accepted, and then neither the flag nor the
  // menu button is made.
  GameplayHudHandler* hud = hudCanvas ? hudCanvas->GetComponent<GameplayHudHandler>() : nullptr;
  if (!hud) return;
  // The HUD's badge draws the authored flag of the stored country.
  if (hud->flagImage) {
    // Just the image's own colour is made transparent. The object stays active because the
    // authored flag becomes its child.
    hud->flagImage->SetColor({1, 1, 1, 0});
    // The one flag here that follows the stored country, so its starting index of 0 is a mere
    // default.
    Flag(&hud->flagImage->gameObject(), "AuthoredFlag", UILayout::Fill(), content, 0, true);
  }
  GameObject* canvas = &hud->gameObject();
  auto* entry = canvas->AddComponent<MenuButtonHandler>();
  entry->menuButton = Button(canvas, "MenuButton", UILayout::At({1, 1}, {-30, -335}, {180, 115}), Tr("button.menu"), entry,
                             &MenuButtonHandler::OnClickMenuButton, kQuiet);
  // Hidden from the start; the handler keeps the button and can show it.
  entry->menuButton->SetActive(false);
}

}  // namespace

// Call this once per scene build, after PopUpsHandler::Instance is set; without it just the HUD
// part is built. A second call would add the handlers and widgets again, as nothing here looks for
// earlier ones.
void WireMenuPanels(const GameContent& content, GameObject* hudCanvas) {
  WireFootballSelection(content);
  WireCountrySelection(content);
  WireShop(content);
  WireFortuneWheel(content);
  WireAchievements(content);
  WireHud(content, hudCanvas);
  // Kept last because it may show its panel at once, and the pop-ups its buttons lead to should be
  // wired by then.
  WireMainMenu(content);
}

}  // namespace game

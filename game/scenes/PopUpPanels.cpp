/*
 * Furnishes pop-up panels that already exist with handlers, widgets and ways to leave them.
 * WirePopUpPanels drives the work: its helpers look panels up through fields of the PopUpsHandler
 * registry, skip those that are absent, add or find the handler component, and store the widgets
 * they build in that handler's fields. PanelWayOut is the shared route for leaving a panel:
 * BuildWayOut attaches it from a PanelSpec, and the helpers then hand it a close action or the
 * panel's own button. Sibling order decides which panel or HUD element lies on top, so the order
 * of the wiring calls, and of the steps inside some of them, matters.
 */
#include "game/scenes/PopUpPanels.h"
#include "game/content/Strings.h"

#include "engine/core/Log.h"
#include "engine/input/DragScroll.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/ads/ThreeTierManager.h"
#include "game/hud/CoveredByPanels.h"
#include "game/hud/GameplayHudHandler.h"
#include "game/level/GameplayManager.h"
#include "game/levelend/ComboRewardHandler.h"
#include "game/levelend/LevelEndRewardHandler.h"
#include "game/levelend/LevelFailedHandler.h"
#include "game/menus/HandHintMotion.h"
#include "game/menus/NoInternetPopUpHandler.h"
#include "game/menus/PauseMenuPopUpHandler.h"
#include "game/menus/SettingsPopUpHandler.h"
#include "game/menus/ScreenInactivityHandler.h"
#include "game/menus/TournamentPopUpHandler.h"
#include "game/menus/TrophyPopUpHandler.h"
#include "game/menus/TutorialPopUpHandler.h"
#include "game/rewards/ChestRoomPopUpHandler.h"
#include "game/rewards/ClaimGiftPopUpHandler.h"
#include "game/rewards/DailyRewardPopUpHandler.h"
#include "game/sound/SoundManager.h"
#include "game/ui/BringToFrontOnShow.h"
#include "game/ui/LoopScaleAnimation.h"
#include "game/ui/PanelCard.h"
#include "game/ui/PanelFocusHandler.h"
#include "game/ui/PanelWayOut.h"
#include "game/ui/PopUpEscapeHandler.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::GameObject;
using engine::UILayout;

namespace {
constexpr engine::Color kRowColor{0.16f, 0.2f, 0.32f, 1};
// The alpha of 0.62 dims a claimed row but leaves its picture and words showing through.
constexpr engine::Color kLockedColor{0, 0, 0, 0.62f};
constexpr engine::Color kTrophyColor{1.0f, 0.78f, 0.2f, 1};
constexpr engine::Color kCoverColor{0.02f, 0.02f, 0.04f, 0.85f};
constexpr float kRowWidth = 760;
// The one spacing unit of the reward rows: the gap between rows and, in multiples, the margins
// inside them.
constexpr float kRowGap = 15;
constexpr int kTrophiesPerRow = 3;
constexpr engine::Color kClaimColor{0.15f, 0.75f, 0.3f, 1};
constexpr engine::Color kVideoColor{0.95f, 0.55f, 0.15f, 1};
constexpr engine::Vec2 kNoticeCard{960, 360};
// Title value passed to PanelCard::Fit for the notices, the pause menu and the settings alike, so
// changing it moves all of them.
constexpr float kNoticeTitle = 140;
constexpr engine::Color kNoticeSign{1, 0.8f, 0.1f, 1};
constexpr engine::Color kTrophyPlate{1, 1, 1, 0.08f};

// Turns a handler's method into a button or close callback. The lambda keeps an engine::Ref
// instead of the raw pointer and tests it at each press, so a callback that outlives its handler
// does nothing.
template <class T>
std::function<void()> Call(T* target, void (T::*op)()) {
  engine::Ref<T> ref(target);
  return [ref, op] {
    if (ref) (ref.get()->*op)();
  };
}

// Takes a pointer to a registry field, so callers can loop over several panels with the same code.
// Returns null both when the registry is missing and when the field is empty; callers must test
// the result.
GameObject* Panel(engine::Ref<GameObject> PopUpsHandler::*field) {
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  return reg ? (reg->*field).get() : nullptr;
}

// Copies the calendar's settings into the handler, then builds one row per day. The rows are made
// once from the content, so the handler's table and the rows describe the same days in the same
// order.
void WireDailyReward(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_dailyRewardPopUp);
  if (!panel) return;
  const DailyRewardContent& c = content.dailyReward;
  auto* h = panel->AddComponent<DailyRewardPopUpHandler>();
  h->totalRewardDays = c.totalRewardDays;
  h->rewardResetTime = c.rewardResetTime;
  h->listStep = c.listStep;
  h->rewardTable = c.days;
  // The days scroll in a window of their own: a drag moves them, and rows are cut at its edges.
  engine::Image* windowImage = engine::MakeImage(panel, "DaysWindow", UILayout::Stretch({0.2f, 0.25f}, {0.8f, 0.68f}), "", {0, 0, 0, 0});
  GameObject* window = &windowImage->gameObject();
  window->AddComponent<engine::RectMask>();
  h->viewport = window;
  int days = static_cast<int>(c.days.size());
  // The list hangs from the window's top edge, with its pivot at its own top. Its height is the
  // number of days times the step: 7 days at a step of 100 give 700, and row b starts b * 100
  // below the top. With no days the height is 0 and the loop adds nothing.
  GameObject* list = engine::MakeRect(window, "Days", UILayout::At({0.5f, 1}, {0, 0}, {kRowWidth, days * c.listStep}, {0.5f, 1}));
  h->content = list;
  h->scroll = window->AddComponent<engine::DragScroll>();
  h->scroll->content = list->GetComponent<engine::RectTransform>();
  // Each pass appends once to rewardNames, rewardImages and dailyRewards, so index b means the
  // same day in all three. Keep the appends together, with no early exit between them.
  for (int b = 0; b < days; ++b) {
    const DailyRewardDay& day = c.days[b];
    // A special football takes precedence: the coins of such a day are not mentioned in its text.
    std::string what = day.specialFootball ? "a new football" : std::to_string(day.coins) + " coins";
    h->rewardNames.push_back(day.name + ": " + what);
    h->rewardImages.push_back(day.image);
    Reward r;
    GameObject* row = engine::MakePanel(list, "Day" + std::to_string(b + 1),
                                        UILayout::At({0.5f, 1}, {0, -b * c.listStep}, {kRowWidth, c.listStep - kRowGap}, {0.5f, 1}),
                                        kRowColor);
    // The row must not catch presses itself, or a drag begun on it would not reach the scrolling
    // window behind. The picture and the locked cover are switched off for the same reason.
    if (auto* img = row->GetComponent<engine::Image>()) img->raycastTarget = false;
    r.containerImage = row;
    // The row is one gap shorter than the step, and the picture two gaps shorter than the row. At
    // a step of 100 the row is 85 high and the picture 55, which leaves 15 above and below. The
    // name starts at 55 + 60 = 115, which is 30 past the picture's right edge at 85.
    float picture = c.listStep - 3 * kRowGap;
    r.Image = engine::MakeImage(row, "Image", UILayout::At({0, 0.5f}, {kRowGap * 2, 0}, {picture, picture}, {0, 0.5f}), day.image);
    r.Image->raycastTarget = false;
    r.Name = engine::MakeLabel(row, "Name", UILayout::Stretch({0, 0}, {1, 1}, {picture + kRowGap * 4, 0}, {-kRowGap, 0}),
                               h->rewardNames.back(), 44, engine::TextAlignment::MiddleLeft);
    // Made after the picture and the name so that it covers both. It starts hidden, and the
    // handler reaches it through lockedImage.
    GameObject* locked = engine::MakePanel(row, "Locked", UILayout::Fill(), kLockedColor);
    if (auto* img = locked->GetComponent<engine::Image>()) img->raycastTarget = false;
    // The mark sits at the row's end, clear of the day's own words.
    engine::MakeLabel(locked, "Claimed", UILayout::Stretch({0, 0}, {1, 1}, {0, 0}, {-kRowGap * 2, 0}), Tr("label.claimed"), 44,
                      engine::TextAlignment::MiddleRight, {1.0f, 0.85f, 0.3f, 1});
    locked->SetActive(false);
    r.lockedImage = locked;
    h->dailyRewards.push_back(r);
  }
  h->timeLeftText = engine::MakeLabel(panel, "TimeLeft", UILayout::Stretch({0.2f, 0.17f}, {0.8f, 0.23f}), "", 52);
  // The claim button and the video button below occupy the same rectangle, so at most one of them
  // may be active at a time.
  h->claimButton = &engine::MakeButton(panel, "ClaimButton", UILayout::Stretch({0.3f, 0.06f}, {0.7f, 0.15f}), Tr("button.claim"),
                                       Call<DailyRewardPopUpHandler>(h, &DailyRewardPopUpHandler::GiveReward), kClaimColor)
                        ->gameObject();
  h->claimByRewardAd = &engine::MakeButton(panel, "ClaimNowButton", UILayout::Stretch({0.3f, 0.06f}, {0.7f, 0.15f}),
                                           Tr("button.claimNowVideo"),
                                           Call<DailyRewardPopUpHandler>(h, &DailyRewardPopUpHandler::OnClickClaimNow), kVideoColor)
                            ->gameObject();
  for (GameObject* b : {h->claimButton.get(), h->claimByRewardAd.get()})
    b->AddComponent<LoopScaleAnimation>()->Apply(c.attention);
  // Leaves the plain claim button as the one showing at first; the handler holds both and can swap
  // them.
  h->claimByRewardAd->SetActive(false);
  PanelWayOut::SetCloseAction(panel, Call<DailyRewardPopUpHandler>(h, &DailyRewardPopUpHandler::CloseMenu));
}

// Lays the trophies out in a grid that divides the shelf evenly. The count is held to at least 1,
// which also keeps the row count above zero for the divisions below.
void WireTrophies(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_trophyPopUp);
  if (!panel) return;
  auto* h = panel->AddComponent<TrophyPopUpHandler>();
  // One trophy per zone.
  int count = std::max<int>(1, static_cast<int>(content.levelZonesNumber.size()));
  // Rounds up, so a partly filled last row still gets its space: 7 trophies give (7 + 2) / 3 = 3
  // rows, 9 also give 3, and 10 give 4.
  int rows = (count + kTrophiesPerRow - 1) / kTrophiesPerRow;
  GameObject* shelf = engine::MakeRect(panel, "Trophies", UILayout::Stretch({0.1f, 0.12f}, {0.9f, 0.66f}));
  for (int i = 0; i < count; ++i) {
    int row = i / kTrophiesPerRow, col = i % kTrophiesPerRow;
    // Anchors grow upwards while rows are counted from the top, hence the subtraction from 1. For
    // i = 4 of 7, row and column are both 1 and the cell runs from (1/3, 1/3) to (2/3, 2/3). The
    // casts are needed because integer division would give 0.
    engine::Vec2 lo{static_cast<float>(col) / kTrophiesPerRow, 1.0f - static_cast<float>(row + 1) / rows};
    engine::Vec2 hi{static_cast<float>(col + 1) / kTrophiesPerRow, 1.0f - static_cast<float>(row) / rows};
    GameObject* cell = engine::MakeRect(shelf, "Trophy" + std::to_string(i + 1), UILayout::Stretch(lo, hi));
    // A cup on a plate; a trophy not yet won is the cup's dark silhouette over it.
    engine::MakeImage(cell, "Plate", UILayout::Fill(12), "plate", kTrophyPlate)->raycastTarget = false;
    engine::MakeImage(cell, "Cup", UILayout::Fill(28), "icon_trophy", kTrophyColor)->raycastTarget = false;
    // Uses the cup's own picture and inset so that the two outlines coincide, and comes after the
    // cup so that it lies on top. Entry i of blackTrophyImage covers trophy i, and nothing here
    // hides it, so each trophy starts out dark.
    GameObject* cover = &engine::MakeImage(cell, "Cover", UILayout::Fill(28), "icon_trophy", kCoverColor)->gameObject();
    if (auto* img = cover->GetComponent<engine::Image>()) img->raycastTarget = false;
    h->blackTrophyImage.push_back(cover);
  }
  PanelWayOut::SetCloseAction(panel, Call<TrophyPopUpHandler>(h, &TrophyPopUpHandler::OnClickClosePanel));
}

void WireNotices(const GameContent& content) {
  // The connection and no-video notices: a small card with its heading, a sign and its close.
  for (auto field : {&PopUpsHandler::_noInternetPopUp, &PopUpsHandler::_noRewardAvailablePopUp})
    if (GameObject* panel = Panel(field); panel && PanelCard::Fit(panel, kNoticeCard, {0, 40}, kNoticeTitle)) {
      // Both notices share this code, and the field being visited tells them apart. The sign moves
      // left only when there is text to stand beside it; otherwise it stays in the middle.
      const bool offline = field == &PopUpsHandler::_noInternetPopUp;
      // The no-internet notice says what to do beside its sign.
      engine::Vec2 sign = offline && !content.smallPopUps.noInternetText.empty() ? engine::Vec2{-340, -20} : engine::Vec2{0, -20};
      engine::MakeImage(panel, "Sign", UILayout::Centered({120, 120}, sign), offline ? "icon_info" : "icon_video", kNoticeSign)
          ->raycastTarget = false;
      // The text is 620 wide around x = 90 and so runs from -220 to 400, clear of the sign, which
      // ends at -280. This condition must match the one that shifts the sign, or the two would
      // overlap.
      if (offline && !content.smallPopUps.noInternetText.empty())
        engine::MakeLabel(panel, "Text", UILayout::Centered({620, 170}, {90, -20}), content.smallPopUps.noInternetText, 40);
    }
  if (GameObject* panel = Panel(&PopUpsHandler::_tournamentPopUp)) {
    auto* h = panel->AddComponent<TournamentPopUpHandler>();
    engine::MakeLabel(panel, "Text", UILayout::Stretch({0.1f, 0.3f}, {0.9f, 0.62f}), Tr("small.tournament"), 52);
    PanelWayOut::SetCloseAction(panel, Call<TournamentPopUpHandler>(h, &TournamentPopUpHandler::OnClickClosePanel));
  }
  if (GameObject* panel = Panel(&PopUpsHandler::_tutorialPopUp)) {
    auto* h = panel->AddComponent<TutorialPopUpHandler>();
    // The sentences are kept singly in the handler as well as joined into the one label below.
    h->tutorialSentences = {Tr("small.tutorial1"), Tr("small.tutorial2"), Tr("small.tutorial3"), Tr("small.tutorial4")};
    std::string text;
    // The line break goes in front of a sentence, and only once there is text before it, so "a"
    // and "b" become "a", break, "b", with no empty line at either end.
    for (const std::string& s : h->tutorialSentences) text += (text.empty() ? "" : "\n") + s;
    h->tutorialText = engine::MakeLabel(panel, "Text", UILayout::Stretch({0.1f, 0.2f}, {0.9f, 0.62f}), text, 46);
    PanelWayOut::SetCloseAction(panel, Call<TutorialPopUpHandler>(h, &TutorialPopUpHandler::OnClickTutorialPanelClose));
  }
  // The video notices open over the offer that asked for the video, and the calendar, which opens
  // by itself at start, over any panel the player opened before it.
  for (auto field : {&PopUpsHandler::_noInternetPopUp, &PopUpsHandler::_noRewardAvailablePopUp,
                     &PopUpsHandler::_dailyRewardPopUp})
    if (GameObject* panel = Panel(field)) panel->AddComponent<BringToFrontOnShow>();
  // Only the connection notice gets a handler and a close action here; the no-video notice gets
  // neither from this function.
  if (GameObject* panel = Panel(&PopUpsHandler::_noInternetPopUp)) {
    auto* h = panel->AddComponent<NoInternetPopUpHandler>();
    PanelWayOut::SetCloseAction(panel, Call<NoInternetPopUpHandler>(h, &NoInternetPopUpHandler::OnClickClosePanel));
  }
}

// Panels of the level's end whose close must still move on to the next level.
void WireLevelEndCloses() {
  // A list of one field for now: a further panel added to it would get the same close action.
  for (auto field : {&PopUpsHandler::_levelPassedPopUp})
    if (GameObject* panel = Panel(field)) {
      engine::Ref<GameObject> ref(panel);
      // The panel is held by Ref and tested, so the step to the next level does not depend on the
      // panel still being there. It is hidden before the next level is asked for.
      PanelWayOut::SetCloseAction(panel, [ref] {
        if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
        if (ref) ref->SetActive(false);
        GameplayManager* gm = GameplayManager::Instance.get();
        // The level moves on only if it has been marked as passed or failed. At any other time
        // closing merely hides the panel.
        if (gm && (gm->_levelPassedCheck || gm->_levelFailCheck)) gm->LoadNextLevel();
      });
    }
}

// Gives panels that are left by a button of their own that button as their way out, and reserves
// places for banners. The handlers are looked up, not added, so they and their buttons must exist
// before this runs; where a handler is absent, its button wiring is silently skipped.
void WireOwnButtons() {
  if (GameObject* panel = Panel(&PopUpsHandler::_levelFailedPopUp))
    if (auto* h = panel->GetComponent<LevelFailedHandler>()) {
      // Retry, not Skip, is what leaving the failed panel amounts to.
      PanelWayOut::SetButton(panel, h->retryBtn.get());
      // Under the heading: skip, then Retry; the native banner in a slot of its own below them.
      if (GameObject* skip = h->skipBtn.get())
        if (auto* rt = skip->GetComponent<engine::RectTransform>())
          UILayout::Stretch({0.3f, 0.55f}, {0.7f, 0.62f}).ApplyTo(*rt);
      if (GameObject* retry = h->retryBtn.get())
        if (auto* rt = retry->GetComponent<engine::RectTransform>())
          UILayout::Stretch({0.3f, 0.45f}, {0.7f, 0.52f}).ApplyTo(*rt);
      // The slot is made under a name shared with ThreeTierManager, so use the constant and not a
      // literal. Its top at 0.43 stays below Retry, which starts at 0.45; Skip starts at 0.55,
      // above Retry's top at 0.52.
      engine::MakeRect(panel, ThreeTierManager::kNativeSlotName, UILayout::Stretch({0.05f, 0.04f}, {0.95f, 0.43f}));
    }
  // The level-passed pop-up keeps its banner low between its side buttons, under the sweeping
  // pointer the player watches.
  if (GameObject* panel = Panel(&PopUpsHandler::_levelPassedPopUp))
    engine::MakeRect(panel, ThreeTierManager::kNativeSlotName, UILayout::Stretch({0.3f, 0.02f}, {0.7f, 0.27f}));
  // The reward progress shows its football and percentage above its banner.
  if (GameObject* panel = Panel(&PopUpsHandler::_rewardProgressPopUp))
    engine::MakeRect(panel, ThreeTierManager::kNativeSlotName, UILayout::Stretch({0.05f, 0.02f}, {0.95f, 0.27f}));
  // Declining with No Thanks is the way out of the reward offer.
  if (GameObject* panel = Panel(&PopUpsHandler::_levelEndRewardPopUp))
    if (auto* h = panel->GetComponent<LevelEndRewardHandler>()) PanelWayOut::SetButton(panel, h->noThanksBtn.get());
  if (GameObject* panel = Panel(&PopUpsHandler::_comboRewardPopUp))
    if (auto* h = panel->GetComponent<ComboRewardHandler>()) PanelWayOut::SetButton(panel, h->continueButton.get());
  // The chest room is left by Continue, shown once the keys are spent; the gift by No Thanks,
  // which declines the football (it becomes obtainable later and the next gift offers another).
  if (GameObject* panel = Panel(&PopUpsHandler::_chestRoomPopUp))
    if (auto* h = panel->GetComponent<ChestRoomPopUpHandler>()) PanelWayOut::SetButton(panel, h->ContinueButton.get());
  if (GameObject* panel = Panel(&PopUpsHandler::_claimGiftPopUp))
    if (auto* h = panel->GetComponent<ClaimGiftPopUpHandler>()) PanelWayOut::SetButton(panel, h->nothanksbtn.get());
  // The header's counters are part of the header: presses go round them.
  for (auto field : {&PopUpsHandler::_headerCoinsObject, &PopUpsHandler::_headerKeysObject})
    if (GameObject* g = Panel(field))
      if (!PanelWayOut::Of(g)) g->AddComponent<PanelWayOut>()->kind = PanelWayOut::Kind::PassThrough;
}

// Builds the pause menu from a table, so a new entry needs a table row, a handler method and a
// handler field to hold its button.
void WirePauseMenu() {
  GameObject* panel = Panel(&PopUpsHandler::_pauseMenuPopUp);
  if (!panel) return;
  auto* h = panel->AddComponent<PauseMenuPopUpHandler>();
  // It opens during play: over everything else of the pop-up canvas.
  panel->transform().SetAsLastSibling();
  // Low enough that the zone bar under the header, shown during play, leaves its close free.
  PanelCard::Fit(panel, {760, 640}, {0, -100}, kNoticeTitle);
  using H = PauseMenuPopUpHandler;
  // One menu entry. The two member pointers say which method a press calls and which handler field
  // receives the button; text is a key for Tr, not the words shown.
  struct Row {
    const char* name;
    const char* text;
    void (H::*op)();
    engine::Color color;
    engine::Ref<GameObject> H::*field;
  };
  const Row rows[] = {{"ResumeButton", "pause.resume", &H::OnClickResume, kClaimColor, &H::resumeButton},
                      {"SettingsButton", "pause.settings", &H::OnClickSettings, kRowColor, &H::settingsButton},
                      {"MainMenuButton", "pause.mainMenu", &H::OnClickMainMenu, kRowColor, &H::mainMenuButton},
                      {"QuitButton", "pause.quit", &H::OnClickQuit, kRowColor, &H::quitButton}};
  // The centres run 20, -100, -220, -340. Buttons 100 high at steps of 120 leave 20 between them;
  // a fifth entry would need a taller card.
  float y = 20;
  for (const Row& r : rows) {
    h->*r.field = &engine::MakeButton(panel, r.name, UILayout::Centered({520, 100}, {0, y}), Tr(r.text), Call<H>(h, r.op), r.color)->gameObject();
    y -= 120;
  }
  // Closing the menu does the same as pressing Resume, so play cannot be left paused by taking the
  // other way out.
  PanelWayOut::SetCloseAction(panel, Call<H>(h, &H::OnClickResume));
}

// Builds the settings rows from a few local helpers that share the panel and the handler. The
// helpers capture by reference and are for use inside this function only; the button callbacks go
// through Call, which keeps its own Ref.
void WireSettings(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_settingsPopUp);
  if (!panel) return;
  auto* h = panel->AddComponent<SettingsPopUpHandler>();
  // The length copied comes from the content's array alone, so the handler's array must have at
  // least as many entries.
  std::copy(std::begin(content.ui.textScales), std::end(content.ui.textScales), std::begin(h->textScales));
  h->volumeStep = content.ui.volumeStep;
  // Runs while the panels are being wired, so the text size takes effect without the settings ever
  // being opened. It needs the scales copied just above.
  SettingsPopUpHandler::ApplyTextSize(h->textScales);
  // It opens over the pause menu, and closing it goes back there.
  panel->transform().SetAsLastSibling();
  // Low enough that the zone bar under the header, shown during play, leaves its close free.
  PanelCard::Fit(panel, {900, 700}, {0, -130}, kNoticeTitle);
  using H = SettingsPopUpHandler;
  auto button = [&](GameObject* parent, const char* name, engine::Vec2 at, engine::Vec2 size, const std::string& text, void (H::*op)(),
                    engine::Color color = kRowColor) {
    return engine::MakeButton(parent, name, UILayout::Centered(size, at), text, Call<H>(h, op), color);
  };
  // With the default place a caption runs from x = -425 to -175, exactly where the switches begin.
  // Translations vary in length, so the text shrinks to fit that width instead of running under
  // the switch.
  auto caption = [&](const char* name, float y, const std::string& text, float x = -300, float width = 250) {
    engine::Label* l = engine::MakeLabel(panel, name, UILayout::Centered({width, 90}, {x, y}), text, 44, engine::TextAlignment::MiddleLeft);
    l->raycastTarget = false;
    l->shrinkToFit = true;
  };
  // Builds one volume row, with member pointers choosing the methods it calls and the handler
  // fields it fills. From left to right the parts run -175 to -85 (switch), -65 to 25 (down), 35
  // to 235 (bar), 245 to 335 (up) and 340 to 440 (value), so widening one means moving its
  // neighbours.
  auto volumeRow = [&](const char* what, float y, const std::string& text, void (H::*toggle)(), void (H::*down)(), void (H::*up)(),
                       engine::Ref<engine::Image> H::*sw, engine::Ref<engine::Image> H::*bar, engine::Ref<engine::Label> H::*value) {
    caption((std::string(what) + "Caption").c_str(), y, Tr(text));
    engine::Button* s = button(panel, (std::string(what) + "Switch").c_str(), {-130, y}, {90, 90}, "", toggle, {1, 1, 1, 1});
    // The icon hangs on the exact name "Music"; any other row name gets the sound icon.
    s->icon = std::string(what) == "Music" ? "music" : "sound";
    h->*sw = s->gameObject().GetComponent<engine::Image>();
    button(panel, (std::string(what) + "Down").c_str(), {-20, y}, {90, 90}, "-", down);
    GameObject* base = engine::MakePanel(panel, std::string(what) + "Volume", UILayout::Centered({200, 36}, {135, y}), {0, 0, 0, 0.4f});
    if (auto* img = base->GetComponent<engine::Image>()) img->raycastTarget = false;
    engine::Image* fill = engine::MakeImage(base, "Fill", UILayout::Fill(4), "", kClaimColor);
    // A filled image can show part of itself, so the handler can display the volume without
    // resizing the bar. The inset of 4 leaves the dark base visible as a frame.
    fill->type = engine::ImageType::Filled;
    fill->raycastTarget = false;
    h->*bar = fill;
    button(panel, (std::string(what) + "Up").c_str(), {290, y}, {90, 90}, "+", up);
    engine::Label* v = engine::MakeLabel(panel, std::string(what) + "Value", UILayout::Centered({100, 90}, {390, y}), "", 36);
    v->raycastTarget = false;
    h->*value = v;
  };
  volumeRow("Music", 30, "settings.music", &H::OnClickMusicSwitch, &H::OnClickMusicDown, &H::OnClickMusicUp, &H::musicSwitch, &H::musicBar,
            &H::musicValue);
  volumeRow("Sound", -70, "settings.effects", &H::OnClickSoundSwitch, &H::OnClickSoundDown, &H::OnClickSoundUp, &H::soundSwitch, &H::soundBar,
            &H::soundValue);
  caption("VibrationCaption", -170, Tr("settings.vibration"));
  engine::Button* vib = button(panel, "VibrationSwitch", {-130, -170}, {90, 90}, "", &H::OnClickVibrationSwitch, {1, 1, 1, 1});
  // The text size shares the vibration's row; the language has the next.
  vib->icon = "vibration";
  h->vibrationSwitch = vib->gameObject().GetComponent<engine::Image>();
  // This caption runs from -60 to 120, between the vibration switch, which ends at -85, and the
  // size button, which begins at 160. That is why it overrides the default place and width.
  caption("TextSizeCaption", -170, Tr("settings.textSize"), 30, 180);
  engine::Button* size = button(panel, "TextSizeButton", {290, -170}, {260, 90}, Tr("settings.textNormal"), &H::OnClickTextSize);
  // The button's own label doubles as the display of the current size, so the handler gets the
  // label and not the button.
  h->textSizeValue = size->gameObject().GetComponentInChildren<engine::Label>(true);
  caption("LanguageCaption", -270, Tr("settings.language"));
  engine::Button* language = button(panel, "LanguageButton", {120, -270}, {420, 90}, "", &H::OnClickLanguage);
  h->languageValue = language->gameObject().GetComponentInChildren<engine::Label>(true);
  // The language button is made with empty text and may have come without a label. One is added
  // then, so that the handler has somewhere to write the language's name.
  if (!h->languageValue)
    h->languageValue = engine::MakeLabel(&language->gameObject(), "Label", UILayout::Fill(), "", 36, engine::TextAlignment::MiddleCenter, {0, 0, 0, 1});
  for (const Strings::Language& l : content.strings.languages()) h->languages.push_back({l.code, l.name});
  // The flag is static and so outlasts the handler that set it. It is cleared before the panel is
  // shown, which makes the reopening happen once and not at each later load.
  if (SettingsPopUpHandler::reopenAfterLoad) {
    SettingsPopUpHandler::reopenAfterLoad = false;
    panel->SetActive(true);
  }
  h->resetButton = &button(panel, "ResetProgressButton", {0, -380}, {520, 90}, Tr("settings.reset"), &H::OnClickResetProgress,
                           kVideoColor)->gameObject();
  // The question takes the same place as the reset button, so only one of the two may show. It
  // starts hidden, and the handler holds both to swap them. Positions inside are relative to this
  // rectangle: the question ends at 0, Yes runs from 20 to 200 and No from 230 to 410, within its
  // half width of 430.
  GameObject* confirm = engine::MakeRect(panel, "ResetConfirm", UILayout::Centered({860, 100}, {0, -380}));
  engine::MakeLabel(confirm, "Question", UILayout::Centered({400, 100}, {-200, 0}), Tr("settings.resetQuestion"), 40)->raycastTarget = false;
  button(confirm, "ConfirmResetButton", {110, 0}, {180, 90}, Tr("settings.yes"), &H::OnClickConfirmReset, kVideoColor);
  button(confirm, "CancelResetButton", {320, 0}, {180, 90}, Tr("settings.no"), &H::OnClickCancelReset);
  confirm->SetActive(false);
  h->resetConfirm = confirm;
  PanelWayOut::SetCloseAction(panel, Call<H>(h, &H::OnClickClosePanel));
}

void WireIdleHint(const GameContent& content) {
  GameObject* panel = Panel(&PopUpsHandler::_handTutorialPopUp);
  // The hint belongs to the pitch: it is the back-most panel, so any panel that opens covers it.
  if (panel) panel->transform().SetSiblingIndex(0);
  // The hand is found by its child name; if that is renamed the hint still shows, but without its
  // swiping motion.
  if (panel)
    if (engine::Transform* hand = panel->transform().Find("Hand")) {
      auto* motion = hand->gameObject().AddComponent<HandHintMotion>();
      motion->swipe = content.smallPopUps.handSwipe;
      motion->seconds = content.smallPopUps.handSeconds;
    }
  // Lives on an object of its own, and is created even when the hint panel is absent.
  GameObject::Create("ScreenInactivityHandler")->AddComponent<ScreenInactivityHandler>();
}

// While a free boost is offered only the offers can be pressed: the blockers go over the HUD's
// other buttons and both offers over both blockers (a level may offer both at once).
void RaiseClickBlockers() {
  // The HUD is built but not awake yet: find it rather than ask for its instance.
  auto huds = engine::FindObjectsOfType<GameplayHudHandler>();
  if (huds.empty()) return;
  GameplayHudHandler* hud = huds.front();
  // Each call puts its object on top of everything raised before it, so the passes must run from
  // back to front: both blockers, then the hints, then both offers. Raising one offer along with
  // its own blocker would let the second blocker cover the first offer.
  for (auto* g : {&hud->magnetClickBlock, &hud->strengthClickBlock})
    if (GameObject* o = g->get()) o->transform().SetAsLastSibling();
  // The offers' words and hands over both blockers, under the offers themselves.
  for (ShownTogether* hints : {hud->magnetHints.get(), hud->strengthHints.get()})
    if (hints)
      for (auto& c : hints->companions)
        if (c) c->transform().SetAsLastSibling();
  for (auto* g : {&hud->freeMagnetBtn, &hud->freestrengthBtn})
    if (GameObject* o = g->get()) o->transform().SetAsLastSibling();
}
// The joystick and the HUD go while a panel covers play.
void CoverPitchUi() {
  // Only a HUD that has a canvas on its own object is handled here.
  for (GameplayHudHandler* hud : engine::FindObjectsOfType<GameplayHudHandler>())
    if (hud->gameObject().GetComponent<engine::Canvas>()) hud->gameObject().AddComponent<CoveredByPanels>();
  // The component goes on the outermost canvas above the stick, so whatever else sits on that
  // canvas is affected along with it.
  for (engine::FloatingJoystick* stick : engine::FindObjectsOfType<engine::FloatingJoystick>())
    if (auto* c = stick->gameObject().GetComponentInParent<engine::Canvas>())
      if (engine::Canvas* root = c->rootCanvas()) root->gameObject().AddComponent<CoveredByPanels>();
}
}  // namespace

// Turns the spec's wayOut word into a PanelWayOut. A word that is none of those tested leaves the
// kind at its default and gives the panel no button.
void BuildWayOut(GameObject* panel, const PanelSpec& entry) {
  auto* w = panel->AddComponent<PanelWayOut>();
  if (entry.wayOut == "button") w->kind = PanelWayOut::Kind::Button;
  if (entry.wayOut == "self") w->kind = PanelWayOut::Kind::SelfClosing;
  if (entry.wayOut == "through") w->kind = PanelWayOut::Kind::PassThrough;
  // The other kinds need no button made here; a panel of the "button" kind has its own, passed on
  // through PanelWayOut::SetButton.
  if (entry.wayOut != "close") return;
  const CloseSpec& c = entry.close;
  // The anchor serves as pivot too, so the position is measured from matching points: with anchor
  // (1, 1) and position (-20, -20) the button's top right corner lies 20 in from the panel's. The
  // press goes to PanelWayOut::Close, not to a handler, as no handler is known at this point.
  w->button = &engine::MakeButton(panel, "CloseButton", UILayout::At(c.anchor, c.position, c.size, c.anchor),
                                  Tr(entry.field == "_tapToContinuePopUp" ? "button.tapToContinue" : "button.close"),
                                  Call<PanelWayOut>(w, &PanelWayOut::Close))
                   ->gameObject();
}

// Expects the registry, the level-end handlers and the HUD to be built already. Without a registry
// nothing is wired, including the HUD steps at the end.
void WirePopUpPanels(const GameContent& content) {
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  if (!reg) return;
  reg->gameObject().AddComponent<PopUpEscapeHandler>();
  reg->gameObject().AddComponent<PanelFocusHandler>();
  WireDailyReward(content);
  WireTrophies(content);
  WireNotices(content);
  WireLevelEndCloses();
  WireOwnButtons();
  WireIdleHint(content);
  WirePauseMenu();
  // Must follow WirePauseMenu: both panels move themselves to the end of their siblings, and the
  // later one ends up in front.
  WireSettings(content);
  RaiseClickBlockers();
  CoverPitchUi();
}

}  // namespace game

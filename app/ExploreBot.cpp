/*
 * Works the menus by injecting pointer and text events, a small step per Tick. Tick notices a new
 * level, gives way to other panels, counts down wait_, runs the current task, and only then looks
 * at the main menu or opens it. A Run method returns true while its task goes on; on false, Tick
 * clears task_ and step_. One task runs at a time, because all of them share step_, frames_ and
 * wait_. What must outlast a task is kept in the done flags, the counters and the bits of
 * doneThisLevel_, from which NextTask chooses.
 */
#include "app/ExploreBot.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScrollSnap.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/customization/CustomizationManager.h"
#include "game/hud/GameplayHudHandler.h"
#include "game/menus/MenuButtonHandler.h"
#include "game/level/GameplayManager.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PanelWayOut.h"
#include "game/ui/PopUpsHandler.h"

namespace app {

// Without choices the answer is -1, whatever wayOut holds.
int ExploreBot::PromptChoice(int wayOut, int choices) const {
  if (choices <= 0) return -1;
  return explore_ ? 0 : wayOut;
}

using engine::Vec2;

namespace {
constexpr int kPointerId = 0;
constexpr int kSettleFrames = 20;     // after a press, before looking again
constexpr int kMenuPassFrames = 20;   // the menu lays its buttons out 0.1 s after it opens
constexpr int kClaimFrames = 150;     // a claimed row shrinks, grows back and checks again
constexpr int kWheelPatience = 60 * 15;
constexpr int kShopVisits = 3;        // pack 2 pays on its third video
constexpr int kVideoFootballTries = 3;
constexpr int kDragFrames = 16;
constexpr int kFlagToPick = 7;
constexpr const char* kBotName = "Bot Striker";

Vec2 Centre(engine::GameObject* g) {
  auto* rt = g ? g->GetComponent<engine::RectTransform>() : nullptr;
  return rt ? rt->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight()).center() : Vec2(0);
}

// Only a Button that is present can refuse; an active object without one counts as usable.
bool Usable(engine::GameObject* g) {
  if (!g || !g->activeInHierarchy()) return false;
  auto* b = g->GetComponent<engine::Button>();
  return !b || b->IsInteractable();
}
}  // namespace

engine::GameObject* ExploreBot::Find(const char* panelField, const char* path) const {
  game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get();
  engine::Ref<engine::GameObject>* panel = reg ? reg->FieldByName(panelField) : nullptr;
  if (!panel || !*panel) return nullptr;
  // The panels keep their content in a "Body" block; their close sits on the panel itself.
  engine::Transform* t = (*panel)->transform().Find(path);
  if (!t) t = (*panel)->transform().Find(std::string("Body/") + path);
  return t ? &t->gameObject() : nullptr;
}

bool ExploreBot::PanelOpen(const char* panelField) const {
  game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get();
  engine::Ref<engine::GameObject>* panel = reg ? reg->FieldByName(panelField) : nullptr;
  return panel && *panel && (*panel)->activeInHierarchy();
}

// Down and up go in at the same point during one call, which makes a tap. True means that the
// events were injected, not that the button reacted: callers see the outcome by looking at the
// panels again once wait_ has run out.
bool ExploreBot::Press(engine::GameObject* button) {
  if (!Usable(button)) return false;
  const Vec2 c = Centre(button);
  engine::Input::Inject({kPointerId, engine::PointerAction::Down, c});
  engine::Input::Inject({kPointerId, engine::PointerAction::Up, c});
  wait_ = kSettleFrames;
  return true;
}

bool ExploreBot::Press(const char* panelField, const char* path) { return PanelOpen(panelField) && Press(Find(panelField, path)); }

// Looks at coin-priced balls with status 0 that the coins can pay for. The strict comparison keeps
// the lower index on a tie: with 40 coins and prices 50, 30 and 30, the result is index 1. Gives
// -1 when nothing fits.
int ExploreBot::CheapestAffordableFootball() const {
  game::CustomizationManager* c = game::CustomizationManager::Instance.get();
  if (!c) return -1;
  int best = -1;
  for (int i = 0; i < c->getBallDetailsArrayLength(); ++i)
    if (c->getFootballCoinBased(i) && game::GenericVariables::checkUnlockedFootballWithStatus(i) == 0 &&
        c->getFootballPrice(i) <= game::GenericVariables::getCoins() && (best < 0 || c->getFootballPrice(i) < c->getFootballPrice(best)))
      best = i;
  return best;
}

// Gives the lowest index with status 1, whatever its price, or -1.
int ExploreBot::VideoFootball() const {
  game::CustomizationManager* c = game::CustomizationManager::Instance.get();
  if (!c) return -1;
  for (int i = 0; i < c->getBallDetailsArrayLength(); ++i)
    if (game::GenericVariables::checkUnlockedFootballWithStatus(i) == 1) return i;
  return -1;
}

// Finds the active panel with the highest sibling index and tells whether it is missing from
// kOurs. Panels that close by themselves or let input through are skipped, so they never hold the
// bot up. With no panel open the answer is false.
bool ExploreBot::OtherPanelOnTop() const {
  static const char* kOurs[] = {"_mainMenuPopUp", "_countrySelectionPopUp", "_achivementsPopUp", "_fortuneWheelPopUp", "_shopPopUp",
                                "_footballSelectionPopUp"};
  game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get();
  if (!reg) return false;
  engine::GameObject* top = nullptr;
  const std::string* topName = nullptr;
  for (const std::string& name : game::PopUpsHandler::FieldNames()) {
    engine::GameObject* panel = reg->FieldByName(name)->get();
    if (!panel || !panel->activeInHierarchy()) continue;
    game::PanelWayOut* w = game::PanelWayOut::Of(panel);
    using K = game::PanelWayOut::Kind;
    if (w && (w->kind == K::SelfClosing || w->kind == K::PassThrough)) continue;
    if (!top || panel->transform().GetSiblingIndex() > top->transform().GetSiblingIndex()) {
      top = panel;
      topName = &name;
    }
  }
  return top && std::none_of(std::begin(kOurs), std::end(kOurs), [&](const char* n) { return *topName == n; });
}

// The order of the checks is the order of the visits, and a task counts only while its menu button
// is usable. Country and the wheel are done once per bot; the others come back with each level,
// when the bits are cleared, though the shop stops after kShopVisits. Football also needs
// something to get: a ball the coins can buy, or a status 1 ball while video tries remain.
ExploreBot::Task ExploreBot::NextTask() const {
  auto offered = [&](const char* button) { return Usable(Find("_mainMenuPopUp", button)); };
  if (!countryDone_ && offered("CountryButton")) return Task::Country;
  if (!(doneThisLevel_ & 1) && offered("AchievementsButton")) return Task::Achievements;
  if (!wheelDone_ && offered("WheelButton")) return Task::Wheel;
  if (!(doneThisLevel_ & 2) && shopVisits_ < kShopVisits && offered("ShopButton")) return Task::Shop;
  if (!(doneThisLevel_ & 4) && offered("FootballButton") &&
      (CheapestAffordableFootball() >= 0 || (videoFootballTries_ < kVideoFootballTries && VideoFootball() >= 0)))
    return Task::Football;
  return Task::None;
}

bool ExploreBot::Tick() {
  game::GameplayManager* gm = game::GameplayManager::Instance.get();
  // The manager's object is compared, not the level number, so a reload of the same level also
  // clears the per-level state.
  if (gm && &gm->gameObject() != levelSeen_.get()) {
    levelSeen_ = &gm->gameObject();
    // A retry after a failure goes straight back to play, like a player keen to try again.
    visitedThisLevel_ = game::GenericVariables::getLevelNumber() == lastExploredLevel_;
    doneThisLevel_ = 0;
    menuFrames_ = 0;
  }
  // Someone else's panel on top (the daily reward, a shortage notice): the bot's panel table
  // leaves it first.
  if (OtherPanelOnTop()) return false;
  // Standing below the panel test, the countdown freezes while another panel is on top and resumes
  // where it stopped.
  if (wait_ > 0) {
    --wait_;
    return true;
  }
  if (task_ != Task::None) {
    bool busy = false;
    switch (task_) {
      case Task::Country: busy = RunCountry(); break;
      case Task::Achievements: busy = RunAchievements(); break;
      case Task::Wheel: busy = RunWheel(); break;
      case Task::Shop: busy = RunShop(); break;
      case Task::Football: busy = RunFootball(); break;
      default: break;
    }
    // Every Run method takes step_ 0 as its entry state, so it must be cleared before another task
    // starts.
    if (!busy) {
      task_ = Task::None;
      step_ = 0;
      wait_ = kSettleFrames;
    }
    return true;
  }
  if (PanelOpen("_mainMenuPopUp")) {
    // The count is not reset while a task runs, so this delay is paid once per opening of the menu
    // and not again between tasks.
    if (++menuFrames_ < kMenuPassFrames) return true;
    const Task next = explore_ ? NextTask() : Task::None;
    // Indexed by the value of Task, so the order must follow the enum: Task::Shop is 4 and gives
    // "ShopButton". The empty entry fills the place of None.
    static const char* kButtons[] = {"", "CountryButton", "AchievementsButton", "WheelButton", "ShopButton", "FootballButton"};
    if (next != Task::None && Press("_mainMenuPopUp", kButtons[static_cast<int>(next)])) {
      engine::Log::Info(std::string("Autoplay: exploring the ") + kButtons[static_cast<int>(next)] + " panel");
      task_ = next;
      step_ = 0;
      frames_ = 0;
      return true;
    }
    // Tried before PlayButton on every pass, so play starts only on a pass where this button
    // cannot be pressed.
    if (Press("_mainMenuPopUp", "FreeMagnetButton")) return true;
    if (Press("_mainMenuPopUp", "PlayButton")) {
      visitedThisLevel_ = true;
      menuFrames_ = 0;
    }
    return true;
  }
  menuFrames_ = 0;
  // Before each level's first touch, open the menu over it while something is left to try.
  if (explore_ && !visitedThisLevel_ && gm && gm->Gameplay_UI_Canvas) {
    engine::GameObject* menuButton = nullptr;
    if (engine::Transform* t = gm->Gameplay_UI_Canvas->transform().Find("MenuButton")) menuButton = &t->gameObject();
    if (Usable(menuButton)) {
      // Set before the press, so the menu is asked for once per level even if it does not open.
      visitedThisLevel_ = true;
      lastExploredLevel_ = game::GenericVariables::getLevelNumber();
      Press(menuButton);
      return true;
    }
  }
  return false;
}

bool ExploreBot::RunCountry() {
  const char* p = "_countrySelectionPopUp";
  // Closed at step 0 means the menu press has not shown the panel yet: 19 looks return true and
  // the 20th gives up, leaving countryDone_ false so that the task is offered again. Closed at a
  // later step means the task is over. The wheel, shop and football tasks wait the same way.
  if (!PanelOpen(p)) return step_ == 0 && ++frames_ < kSettleFrames;
  switch (step_) {
    case 0:
      if (Press(p, ("Flags/Flag" + std::to_string(kFlagToPick)).c_str())) step_ = 1;
      return true;
    case 1:
      if (Press(p, "NameField")) step_ = 2;
      return true;
    case 2: {
      // Clear the old name, then type the new one, like a player.
      std::string keys(20, '\b');
      engine::Input::InjectText(keys);
      engine::Input::InjectText(kBotName);
      wait_ = kSettleFrames;
      step_ = 3;
      return true;
    }
    default:
      if (Press(p, "SelectButton")) countryDone_ = true;
      return true;
  }
}

// A closed panel ends this task at once, with no waiting looks. After the first pause step_ counts
// claims: it starts at 1 and claiming stops at 8, so one visit makes at most seven. Each claim
// restarts the scan from the first row, so a row that is ready again is claimed again.
bool ExploreBot::RunAchievements() {
  const char* p = "_achivementsPopUp";
  if (!PanelOpen(p)) {
    doneThisLevel_ |= 1;
    return false;
  }
  if (step_ == 0) {
    wait_ = kSettleFrames;
    step_ = 1;
    return true;
  }
  for (const char* row : {"ReturnRow/ClaimButton", "GoalsRow/ClaimButton", "PerfectGoalsRow/ClaimButton", "TacklesRow/ClaimButton",
                          "ZonesRow/ClaimButton"})
    if (step_ < 8 && Press(p, row)) {
      ++step_;
      wait_ = kClaimFrames;
      return true;
    }
  Press(p, "CloseButton");
  return true;
}

bool ExploreBot::RunWheel() {
  const char* p = "_fortuneWheelPopUp";
  if (!PanelOpen(p)) {
    if (step_ > 0) wheelDone_ = true;
    return step_ == 0 && ++frames_ < kSettleFrames;
  }
  if (step_ == 0) {
    if (Press(p, "TurnButton")) step_ = 1;
    // Cleared here so that the patience below counts from the spin and not from the wait for the
    // panel.
    frames_ = 0;
    return true;
  }
  // The prize comes some seconds after the spin; then the back button shows.
  if (Press(p, "BackButton")) return true;
  // Only looks made outside wait_ are counted: 900 of them, or 15 seconds at 60 frames a second.
  if (++frames_ > kWheelPatience) {
    engine::Log::Error("Autoplay: the fortune wheel never offered its back button");
    wheelDone_ = true;
    return false;
  }
  return true;
}

bool ExploreBot::RunShop() {
  const char* p = "_shopPopUp";
  if (!PanelOpen(p)) {
    // A visit counts only if Pack1Button was pressed before the panel closed.
    if (step_ > 0) {
      ++shopVisits_;
      doneThisLevel_ |= 2;
    }
    return step_ == 0 && ++frames_ < kSettleFrames;
  }
  switch (step_) {
    case 0:
      if (Press(p, "Pack1Button")) step_ = 1;
      return true;
    case 1:
      if (Press(p, "Pack2Button")) step_ = 2;
      return true;
    default:
      Press(p, "CloseButton");
      return true;
  }
}

bool ExploreBot::RunFootball() {
  const char* p = "_footballSelectionPopUp";
  if (!PanelOpen(p)) {
    if (step_ > 0) doneThisLevel_ |= 4;
    return step_ == 0 && ++frames_ < kSettleFrames;
  }
  engine::GameObject* view = Find(p, "FootballList");
  auto* snap = view ? view->GetComponent<engine::ScrollSnap>() : nullptr;
  if (step_ == 0) {
    target_ = CheapestAffordableFootball();
    if (target_ < 0) {
      target_ = VideoFootball();
      ++videoFootballTries_;
    }
    // Without a target or a list to scroll, steps 1 and 2 are skipped and the panel is simply
    // closed.
    step_ = target_ >= 0 && snap ? 1 : 3;
    wait_ = kSettleFrames;
    return true;
  }
  if (step_ == 1) {
    if (snap->page() == target_) {
      if (Press(p, ("FootballList/Content/Football" + std::to_string(target_)).c_str())) step_ = 3;
      return true;
    }
    // Drag the list a few items towards the target, hold still, let go: it settles on an item.
    const int items = std::clamp(target_ - snap->page(), -2, 2);
    // Screen pixels per local unit: a list 600 units wide that covers 900 pixels gives 1.5. The
    // floor of 1 keeps a list without width from dividing by zero.
    const float perUnit = snap->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().width /
                          std::max(1.0f, snap->gameObject().GetComponent<engine::RectTransform>()->rect().width);
    dragFrom_ = Centre(view);
    // Negative because the content must move left to bring higher items in. Two items spaced 200
    // units apart at 1.5 pixels per unit give -600.
    dragBy_ = Vec2(-static_cast<float>(items) * snap->itemSpacing * perUnit, 0);
    engine::Input::Inject({kPointerId, engine::PointerAction::Down, dragFrom_});
    dragFrame_ = 0;
    step_ = 2;
    return true;
  }
  if (step_ == 2) {
    ++dragFrame_;
    // Frames 1 to 16 each move a sixteenth of the way, 17 to 19 send nothing, and frame 20 lifts
    // the pointer.
    if (dragFrame_ <= kDragFrames) {
      engine::Input::Inject({kPointerId, engine::PointerAction::Move,
                             dragFrom_ + dragBy_ * (static_cast<float>(dragFrame_) / static_cast<float>(kDragFrames))});
    } else if (dragFrame_ > kDragFrames + 3) {
      engine::Input::Inject({kPointerId, engine::PointerAction::Up, dragFrom_ + dragBy_});
      wait_ = kSettleFrames * 2;
      step_ = 1;
    }
    return true;
  }
  if (step_ == 3) {
    wait_ = kSettleFrames;
    step_ = 4;
    return true;
  }
  // Repeated until the panel is gone; the closed branch above then marks football as done for this
  // level.
  Press(p, "DoneButton");
  return true;
}

}  // namespace app

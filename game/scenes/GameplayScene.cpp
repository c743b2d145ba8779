#include "game/scenes/GameplayScene.h"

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
#include "engine/input/FloatingJoystick.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "game/ball/GoalDetermineHandler.h"
#include "game/ball/RollTheBallController.h"
#include "game/camera/CameraFollow.h"
#include "game/opponents/EnemyController.h"
#include "game/hud/GameplayHudHandler.h"
#include "game/hud/HeaderBarHandler.h"
#include "game/level/EnviornmentLightingHandler.h"
#include "game/level/GameplayManager.h"
#include "game/levelend/ComboRewardHandler.h"
#include "game/levelend/LevelEndRewardHandler.h"
#include "game/levelend/LevelFailedHandler.h"
#include "game/menus/LoadingHandler.h"
#include "game/menus/MenuManager.h"
#include "game/menus/SceneLoader.h"
#include "game/rewards/RewardProgressHandler.h"
#include "game/scenes/GamePrefabs.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::GameObject;
using engine::UILayout;
using engine::Vec2;

namespace {
constexpr int kJoystickSortOrder = 4;
constexpr int kHudSortOrder = 5;
constexpr int kPopUpSortOrder = 10;
constexpr int kHeaderSortOrder = 20;

template <std::size_t N>
std::array<std::string, N> FirstNames(const std::vector<std::string>& names) {
  std::array<std::string, N> out;
  for (std::size_t i = 0; i < N && i < names.size(); ++i) out[i] = names[i];
  return out;
}

GameObject* BuildHud(const GameContent& content, GameObject*& joystickCanvas, engine::FloatingJoystick*& joystick) {
  const UiContent& ui = content.ui;
  joystickCanvas = engine::MakeCanvas("Gameplay_Joystick_Canvas", kJoystickSortOrder, ui.referenceResolution);
  // The whole play area takes the finger: a press here is a touch of the pitch.
  joystick = engine::MakeFloatingJoystick(joystickCanvas, "TouchArea", UILayout::Fill());
  joystick->radius = content.tuning.joystick.radius;
  joystick->deadZone = content.tuning.joystick.deadZone;
  joystick->snapX = content.tuning.joystick.snapX;
  joystick->snapY = content.tuning.joystick.snapY;
  int touchLayer = engine::LayerMask::NameToLayer("TouchArea");
  if (touchLayer >= 0) joystick->gameObject().SetLayer(touchLayer);
  GameObject* canvas = engine::MakeCanvas("Gameplay_UI_Canvas", kHudSortOrder, ui.referenceResolution);
  auto* hud = canvas->AddComponent<GameplayHudHandler>();
  hud->rewardMagnetBtn = &engine::MakeButton(canvas, "rewardMagnetBtn", UILayout::At({0, 0}, {30, 260}, {260, 120}), "Magnet", {})->gameObject();
  hud->rewardStrengthBtn = &engine::MakeButton(canvas, "rewardStrengthBtn", UILayout::At({1, 0}, {-30, 260}, {260, 120}), "Strength", {})->gameObject();
  hud->finalScoreText = engine::MakeLabel(canvas, "finalScoreText", UILayout::Centered({800, 200}, {0, 300}), "", 110);
  engine::MakeImage(&hud->finalScoreText->gameObject(), "CoinsFrom", UILayout::Centered({80, 80}, {0, -120}), "coin", ui.coinColor);
  hud->finalScoreText->gameObject().SetActive(false);
  return canvas;
}

void WireRewardProgress(const GameContent& content) {
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  if (!reg || !reg->_rewardProgressPopUp) return;
  GameObject* panel = reg->_rewardProgressPopUp.get();
  auto* handler = panel->AddComponent<RewardProgressHandler>();
  handler->levelPassedCanvas = panel;
  handler->offer.footballBaseImage =
      engine::MakeImage(panel, "FootballBase", UILayout::Centered({360, 360}, {0, 120}), "football", {1, 1, 1, 0.35f});
  handler->offer.footballFillImage = engine::MakeImage(panel, "FootballFill", UILayout::Centered({360, 360}, {0, 120}), "football");
  handler->offer.footballFillImage->type = engine::ImageType::Filled;
  handler->offer.footballFillImage->fillMethod = engine::FillMethod::Vertical;
  handler->footballRewardProgressText =
      engine::MakeLabel(panel, "Progress", UILayout::Centered({600, 120}, {0, -160}), "0%", 80, engine::TextAlignment::MiddleCenter,
                        content.ui.coinColor);
}

void WireLevelFailed() {
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  if (!reg || !reg->_levelFailedPopUp) return;
  GameObject* panel = reg->_levelFailedPopUp.get();
  auto* handler = panel->AddComponent<LevelFailedHandler>();
  engine::Ref<LevelFailedHandler> ref(handler);
  handler->retryBtn = &engine::MakeButton(panel, "RetryButton", UILayout::Centered({520, 160}, {0, -200}), "Retry", [ref] {
                         if (ref) ref->OnClickRetryButton();
                       })->gameObject();
}

void WireLevelEndReward() {
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  if (!reg || !reg->_levelEndRewardPopUp) return;
  GameObject* panel = reg->_levelEndRewardPopUp.get();
  auto* handler = panel->AddComponent<LevelEndRewardHandler>();
  engine::Ref<LevelEndRewardHandler> ref(handler);
  handler->UIFootball = engine::MakeImage(panel, "UIFootball", UILayout::Centered({360, 360}, {0, 150}), "football");
  handler->noThanksBtn = &engine::MakeButton(panel, "NoThanksButton", UILayout::Centered({520, 140}, {0, -260}), "No Thanks", [ref] {
                            if (ref) ref->OnClickNoThanksBtn();
                          })->gameObject();
}

void WireComboReward() {
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  if (!reg || !reg->_comboRewardPopUp) return;
  GameObject* panel = reg->_comboRewardPopUp.get();
  auto* handler = panel->AddComponent<ComboRewardHandler>();
  engine::Ref<ComboRewardHandler> ref(handler);
  handler->continueButton = &engine::MakeButton(panel, "ContinueButton", UILayout::Centered({520, 140}, {0, -260}), "Continue", [ref] {
                               if (ref) ref->OnClickContinueBtn();
                             })->gameObject();
}

void WireLoadingCurtain(const GameContent& content) {
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  if (!reg || !reg->_loadingPopUp) return;
  GameObject* panel = reg->_loadingPopUp.get();
  // Components of an inactive panel wake when it is first shown.
  auto* loading = panel->AddComponent<LoadingHandler>();
  loading->tipsMessages = content.tuning.loadingTips;
  loading->tipsText = engine::MakeLabel(panel, "Tip", UILayout::Stretch({0.1f, 0.3f}, {0.9f, 0.4f}), "", 48);
}
}  // namespace

GameObject* BuildHeaderBar(const GameContent& content, GameObject* canvas) {
  const UiContent& ui = content.ui;
  GameObject* header =
      engine::MakePanel(canvas, "HeaderBar", UILayout::Stretch({0, 1}, {1, 1}, {0, -150}, {0, 0}), ui.headerColor);
  auto* handler = header->AddComponent<HeaderBarHandler>();
  handler->headerMainPanel = header;

  GameObject* coins = engine::MakeRect(header, "Coins", UILayout::At({0, 0.5f}, {30, 0}, {320, 110}, {0, 0.5f}));
  handler->coinImage = engine::MakeImage(coins, "CoinIcon", UILayout::At({0, 0.5f}, {0, 0}, {90, 90}, {0, 0.5f}),
                                         "coin", ui.coinColor);
  handler->coinsText = engine::MakeLabel(coins, "CoinsText", UILayout::Stretch({0, 0}, {1, 1}, {110, 0}, {0, 0}), "0",
                                         56, engine::TextAlignment::MiddleLeft);

  GameObject* keys = engine::MakeRect(header, "Keys", UILayout::At({1, 0.5f}, {-30, 0}, {300, 110}, {1, 0.5f}));
  for (int i = 0; i < 3; ++i) {
    engine::Image* icon = engine::MakeImage(keys, "Key" + std::to_string(i + 1),
                                            UILayout::At({0, 0.5f}, {i * 100.0f, 0}, {90, 90}, {0, 0.5f}), "key",
                                            ui.keyColor);
    handler->keys[i] = &icon->gameObject();
  }
  if (PopUpsHandler* reg = PopUpsHandler::Instance.get()) {
    reg->_headerCoinsObject = coins;
    reg->_headerKeysObject = keys;
  }
  return header;
}

GameObject* BuildPopUps(const GameContent& content) {
  const UiContent& ui = content.ui;
  GameObject* canvas = engine::MakeCanvas("PopUpsCanvas", kPopUpSortOrder, ui.referenceResolution);
  auto* registry = canvas->AddComponent<PopUpsHandler>();
  if (!PopUpsHandler::Instance) PopUpsHandler::Instance = registry;
  for (const PanelSpec& spec : ui.panels) {
    engine::Ref<GameObject>* field = registry->FieldByName(spec.field);
    if (!field) continue;  // content validation has already named it
    GameObject* panel = engine::MakePanel(canvas, spec.field, UILayout::Fill(), spec.color);
    engine::MakeLabel(panel, "Title", UILayout::Stretch({0, 0.8f}, {1, 0.9f}), spec.title, 72);
    panel->SetActive(spec.activeAtStart);
    *field = panel;
  }
  GameObject* headerCanvas = engine::MakeCanvas("HeaderCanvas", kHeaderSortOrder, ui.referenceResolution);
  BuildHeaderBar(content, headerCanvas);
  for (const std::string& name : PopUpsHandler::FieldNames())
    if (!*registry->FieldByName(name)) engine::Log::Error("Pop-up panel missing from content: " + name);
  return canvas;
}

void BuildLoadingScene(const GameContent& content) {
  GameObject* loader = GameObject::Create("SceneLoader");
  loader->AddComponent<SceneLoader>()->_loadTime = content.tuning.loadingSceneSeconds;
}

void BuildGameplayScene(const GameContent& content) {
  const Tuning& t = content.tuning;
  engine::RenderSettings::ResetToDefaults();
  // Objects that live for the whole run; a copy brought by a reload removes itself.
  GameObject::Create("MenuManager")->AddComponent<MenuManager>();
  BuildSoundManager(content.sounds);

  GameObject::Create("EnviornmentLighting")->AddComponent<EnviornmentLightingHandler>();
  GameObject::Create("AdShowController")->AddComponent<AdShowController>();
  BuildPopUps(content);
  WireLoadingCurtain(content);
  WireRewardProgress(content);
  WireLevelFailed();
  WireLevelEndReward();
  WireComboReward();
  GameObject* joystickCanvas = nullptr;
  engine::FloatingJoystick* joystick = nullptr;
  GameObject* hudCanvas = BuildHud(content, joystickCanvas, joystick);

  GameObject* ball = BuildBall(t);
  auto* controller = ball->GetComponent<RollTheBallController>();
  controller->_joystick = joystick;
  GameObject* keeper = BuildGoalkeeper(t, content.animations);
  GameObject* billboard = GameObject::Create("Billboard");
  billboard->AddComponent<engine::MeshFilter>(std::make_shared<const engine::MeshData>(engine::MeshData::Box({12, 2, 0.2f})));
  billboard->SetActive(false);

  GameObject* managerObject = GameObject::Create("GameplayManager");
  auto* gm = managerObject->AddComponent<GameplayManager>(FirstNames<50>(t.playerNames), FirstNames<10>(t.goalkeeperNames));
  gm->levelCompleteParticle = MakeParticlePrefab("LevelCompleteParticle", t.levelPassedParticle);
  gm->levelCompleteParticlePosition = t.levelPassedParticlePosition;
  gm->enemyHitParticle = MakeParticlePrefab("EnemyHitParticle", t.enemyHitParticle);
  gm->Gameplay_Joystick_Canvas = joystickCanvas;
  gm->Gameplay_UI_Canvas = hudCanvas;
  gm->_billBoardObject = billboard;
  gm->_ballObject = ball;
  gm->_gkObject = keeper;
  gm->_enemyTemplate = MakeDefenderPrefab(t, content.animations);
  gm->_coinTemplate = MakeCoinPrefab(t);
  gm->_keyTemplate = MakeKeyPrefab(t);
  gm->_giftTemplate = MakeGiftPrefab(t);
  gm->_emojiTemplate = MakeEmojiPrefab();
  gm->_winEmojiMat = t.winEmoji;
  gm->_loseEmojiMat = t.loseEmoji;
  gm->_shootEmojiMat = t.shootEmoji;
  gm->_enemySpeed = t.enemy.speed;
  gm->levelZonesNumber = content.levelZonesNumber;
  for (const LevelTemplate& level : content.levels) {
    gm->levelsTemplate.push_back(level.MakePrefab(t));
    gm->levelLightingNames.push_back(level.lighting);
  }
  gm->findLighting = [&content](const std::string& name) { return LightingScriptable::Find(content.lighting, name); };
  gm->findClip = [&content](const std::string& name) { return content.sounds.Clip(name); };
  gm->navMeshSettings = t.nav;
  gm->goalkeeperOffset = t.enemy.goalkeeperOffset;

  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  controller->mainCamera = camera->AddComponent<engine::Camera>();
  camera->AddComponent<CameraFollow>();

  // The goal-mouth marker follows the ball across the mouth; it is placed with the level's goal.
  GameObject* mouth = GameObject::Create("GoalDeterminePoint");
  auto* marker = mouth->AddComponent<GoalDetermineHandler>();
  marker->ball = ball;
  marker->_gkEnemyControllerCS = keeper->GetComponent<EnemyController>();
  marker->whatisPlayer = engine::LayerMask::GetMask({"Ball"});
  marker->_sightRange = t.goalMouth.sightRange;
  gm->goalMouthMarker = mouth;
  gm->goalMouthOffset = t.goalMouth.offset;
  gm->goalMouthSize = {t.goal.width, t.goal.height};
}

void RegisterGameScenes(engine::Engine& engine, const GameContent& content) {
  ApplyLayerNames(content.tuning);
  engine.RegisterScene(kLoadingSceneName, [&content](engine::Scene&) { BuildLoadingScene(content); });
  engine.RegisterScene(kGameplaySceneName, [&content](engine::Scene&) { BuildGameplayScene(content); });
}

}  // namespace game

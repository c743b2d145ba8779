#include "game/scenes/GameplayScene.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIBuilder.h"
#include "game/hud/HeaderBarHandler.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::GameObject;
using engine::UILayout;
using engine::Vec2;

namespace {
constexpr int kPopUpSortOrder = 10;
constexpr int kHeaderSortOrder = 20;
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

void RegisterGameScenes(engine::Engine& engine, const GameContent& content) {
  engine.RegisterScene(kGameplaySceneName, [&content](engine::Scene&) { BuildPopUps(content); });
}

}  // namespace game

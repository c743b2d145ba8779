/*
 * Keeps one pause flag for the whole program and an overlay that follows it. SetPaused only stores
 * the flag; Update notices the difference and shows or hides the panel on its next run.
 */
#include "game/hud/PauseOverlay.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UILayout.h"

namespace game {

using engine::UILayout;

namespace {
// Lives outside the component, so it can be set or read before an overlay is built.
bool g_paused = false;
}

void PauseOverlay::SetPaused(bool paused) { g_paused = paused; }
bool PauseOverlay::paused() { return g_paused; }

PauseOverlay* PauseOverlay::Build(const UiContent& ui, int sortOrder) {
  engine::GameObject* canvas = engine::MakeCanvas("PauseCanvas", sortOrder, ui.referenceResolution);
  auto* self = canvas->AddComponent<PauseOverlay>();
  engine::GameObject* dim = engine::MakePanel(canvas, "PauseOverlay", UILayout::Fill(), ui.pauseDimColor);
  engine::MakeImage(dim, "Sign", UILayout::Centered({260, 260}, {0, 120}), "circle", ui.pauseSignColor)->raycastTarget = false;
  // The bars use the backdrop's colour, so they look cut out of the sign.
  engine::MakeImage(dim, "Bars", UILayout::Centered({120, 120}, {0, 120}), "icon_pause", ui.pauseDimColor)->raycastTarget =
      false;
  engine::Label* word = engine::MakeLabel(dim, "Text", UILayout::Centered({800, 140}, {0, -80}), "Paused", 96,
                                          engine::TextAlignment::MiddleCenter, ui.pauseSignColor);
  word->bold = true;
  // Takes the current flag, so an overlay built during a pause starts out visible.
  dim->SetActive(g_paused);
  self->overlay = dim;
  return self;
}

void PauseOverlay::Update() {
  // Touches the panel only when its own state differs from the flag.
  if (overlay && overlay->activeSelf() != g_paused) overlay->SetActive(g_paused);
}

}  // namespace game

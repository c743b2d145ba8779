/*
 * Builds and removes the widgets that stand in for ads, on three canvases created when first
 * needed and reused afterwards. The widgets are held through Ref handles that are checked on each
 * use, so a call made after a widget has gone does nothing or reports nothing. Full-screen and
 * native views are rebuilt for each showing, while the banner is built once and then switched on
 * and off. Presses go out through the callbacks passed in; no ad timing or policy is kept here.
 */
#include "engine/services/AdOverlay.h"

#include "engine/core/GameObject.h"
#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIBuilder.h"

namespace engine {

namespace {
// Canvas units close to a phone's density-independent pixels, so the native banner is
// 300x250 and the banner strip 50 high as ad networks size them.
constexpr Vec2 kReference{412, 915};
constexpr Vec2 kNativeSize{300, 250};
constexpr float kBannerHeight = 50;
constexpr Color kBackdrop{0.07f, 0.08f, 0.12f, 1.0f};
constexpr Color kBannerColor{0.93f, 0.93f, 0.96f, 1.0f};
constexpr Color kNativeColor{0.96f, 0.95f, 0.88f, 1.0f};
constexpr Color kDark{0.1f, 0.1f, 0.1f, 1.0f};
constexpr Color kLight{1, 1, 1, 1};

// Empties the handle as well, so the next getter reports nothing and the next Show call builds
// afresh. Does nothing to an empty handle beyond resetting it.
void Remove(Ref<GameObject>& go) {
  if (GameObject* g = go.get()) {
    g->SetActive(false);  // gone from sight and from pointer hits this frame already
    GameObject::Destroy(g);
  }
  go.reset();
}

// Anchors are fractions of the canvas with (0, 0) at the bottom left and (1, 1) at the top right.
// Center leaves the switch and takes the middle value below it.
Vec2 AnchorOf(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return {0.5f, 1.0f};
    case AdPosition::Bottom: return {0.5f, 0.0f};
    case AdPosition::TopLeft: return {0.0f, 1.0f};
    case AdPosition::TopRight: return {1.0f, 1.0f};
    case AdPosition::BottomLeft: return {0.0f, 0.0f};
    case AdPosition::BottomRight: return {1.0f, 0.0f};
    case AdPosition::Center: break;
  }
  return {0.5f, 0.5f};
}
}  // namespace

// Returns the canvas in the slot if it still lives, otherwise makes one and stores it there. Being
// kept across scene loads, it stays until DestroyAll removes it.
GameObject* AdOverlay::CanvasFor(Ref<GameObject>& slot, const char* name, int sortOrder) {
  if (GameObject* c = slot.get()) return c;
  GameObject* c = MakeCanvas(name, sortOrder, kReference, 0.5f);
  c->GetComponent<Canvas>()->ignoreReservedBottom = true;  // the banner is what sits in the strip
  GameObject::DontDestroyOnLoad(c);
  slot = c;
  return c;
}

void AdOverlay::ShowFullScreen(bool rewarded, const std::string& placement, std::function<void()> onClose) {
  // Removes a previous ad first, so two roots never share the canvas and the handles below refer
  // to the new one.
  HideFullScreen();
  GameObject* canvas = CanvasFor(fullCanvas_, "AdFullScreenCanvas", kFullScreenSortOrder);
  // An opaque backdrop that catches every press, so nothing behind the ad can be touched.
  GameObject* root = MakePanel(canvas, rewarded ? "AdRewarded" : "AdInterstitial", UILayout::Fill(), kBackdrop);
  full_ = root;
  MakeLabel(root, "AdTitle", UILayout::At({0.5f, 1.0f}, {0, -70}, {380, 40}), kTitle, 28);
  MakeLabel(root, "AdKind", UILayout::Centered({380, 36}, {0, 50}), rewarded ? "Rewarded video" : "Interstitial", 22);
  MakeLabel(root, "AdPlacement", UILayout::Centered({380, 24}, {0, 18}), placement, 14, TextAlignment::MiddleCenter,
            {0.7f, 0.7f, 0.75f, 1});
  status_ = MakeLabel(root, "AdStatus", UILayout::Centered({380, 30}, {0, -20}), "", 18);
  // Stays empty for an interstitial, which has no bar, so SetProgress then has no effect.
  progress_ = nullptr;
  if (rewarded) {
    GameObject* track = MakePanel(root, "AdProgressTrack", UILayout::Stretch({0, 0}, {1, 0}, {24, 40}, {-24, 52}),
                                  {0.3f, 0.3f, 0.35f, 1});
    Image* bar = MakeImage(track, "AdProgress", UILayout::Fill(), "", {0.3f, 0.8f, 0.4f, 1});
    // The bar spans the whole track and shows a fraction of itself, so progress needs no layout
    // change.
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->raycastTarget = false;
    bar->SetFillAmount(0);
    progress_ = bar;
  }
  // Anchored to the top right corner and moved 12 units inwards. The button starts with its
  // default state; the caller sets whether it can be pressed through SetClosable.
  Button* close = MakeButton(root, "AdCloseButton", UILayout::At({1, 1}, {-12, -12}, {96, 40}), "Close",
                             std::move(onClose), kLight);
  if (auto* label = close->gameObject().GetComponentInChildren<Label>()) {
    label->fontSize = 20;
    label->color = kDark;
  }
  close_ = close;
}

// The child handles are cleared along with the root, so SetStatus, SetProgress and SetClosable
// stop reaching the old ad at once.
void AdOverlay::HideFullScreen() {
  Remove(full_);
  status_.reset();
  progress_.reset();
  close_.reset();
}

bool AdOverlay::HasFullScreen() const { return full_.get() != nullptr; }

void AdOverlay::SetStatus(const std::string& text) {
  if (Label* l = status_.get())
    if (l->text() != text) l->SetText(text);
}

void AdOverlay::SetProgress(float fraction) {
  if (Image* i = progress_.get()) i->SetFillAmount(fraction);
}

void AdOverlay::SetClosable(bool closable) {
  if (Button* b = close_.get()) b->SetInteractable(closable);
}

Button* AdOverlay::closeButton() const { return close_.get(); }

// Rounded up so the reserved strip is never thinner than the drawn banner: at a scale of 1.25, 50
// units are 62.5 pixels and give 63. It must use the same reference size and 0.5 match as
// CanvasFor, or strip and banner drift apart.
int AdOverlay::BannerPixels(int screenW, int screenH) {
  return static_cast<int>(std::ceil(kBannerHeight * Canvas::ScaleFor(kReference, 0.5f, screenW, screenH)));
}

// A hidden banner is switched back on instead of being built again.
void AdOverlay::ShowBanner() {
  if (GameObject* b = banner_.get()) {
    b->SetActive(true);
    return;
  }
  GameObject* canvas = CanvasFor(bannerCanvas_, "AdBannerCanvas", kBannerSortOrder);
  GameObject* strip = MakePanel(canvas, "AdBanner", UILayout::Stretch({0, 0}, {1, 0}, {0, 0}, {0, kBannerHeight}), kBannerColor);
  MakeLabel(strip, "AdTitle", UILayout::Fill(4), kTitle, 18, TextAlignment::MiddleCenter, kDark);
  banner_ = strip;
}

// Keeps the strip for the next ShowBanner; DestroyAll is what removes it.
void AdOverlay::HideBanner() {
  if (GameObject* b = banner_.get()) b->SetActive(false);
}

bool AdOverlay::BannerVisible() const {
  GameObject* b = banner_.get();
  return b && b->activeInHierarchy();
}

// Replaces an earlier native view. Without a usable slot the view sits at the anchor of the given
// position; a slot with zero or negative width or height counts as none.
void AdOverlay::ShowNative(AdPosition position, std::function<void()> onPress, std::optional<Rect> slot) {
  DestroyNative();
  GameObject* canvas = CanvasFor(nativeCanvas_, "AdNativeCanvas", kNativeSortOrder);
  UILayout layout = UILayout::At(AnchorOf(position), {0, 0}, kNativeSize);
  if (slot && slot->width > 0 && slot->height > 0) {
    // Canvas units from the slot's pixels; never larger than the ad's own size.
    float scale = canvas->GetComponent<Canvas>()->ScaleFactor(Canvas::screenWidth(), Canvas::screenHeight());
    Vec2 room = slot->size() / scale;
    // The smallest ratio keeps the ad's proportions. A 600x250 pixel slot at scale 2 has room for
    // 300x125 units, so k = min(1, 1, 0.5) = 0.5 and the view becomes 150x125.
    float k = std::min({1.0f, room.x / kNativeSize.x, room.y / kNativeSize.y});
    // Anchored at the bottom left because the slot's pixels count from there, with the pivot in
    // the middle so the centre of the view lands on the centre of the slot.
    layout = UILayout::At({0, 0}, slot->center() / scale, kNativeSize * k, {0.5f, 0.5f});
  }
  // The whole view is one button, so a press anywhere on its body reaches onPress.
  Button* view = MakeButton(canvas, "AdNativeBanner", layout, "", std::move(onPress), kNativeColor);
  GameObject* go = &view->gameObject();
  MakeLabel(go, "AdTitle", UILayout::At({0.5f, 1.0f}, {0, -16}, {280, 30}), kTitle, 20, TextAlignment::MiddleCenter,
            kDark);
  MakeLabel(go, "AdKind", UILayout::Centered({280, 30}), "Native 300x250", 16, TextAlignment::MiddleCenter, kDark);
  native_ = go;
}

// The view and its callback are kept, unlike in DestroyNative.
void AdOverlay::HideNative() {
  if (GameObject* n = native_.get()) n->SetActive(false);
}

void AdOverlay::DestroyNative() { Remove(native_); }

// Nothing when there is no view. A hidden view still gives its rect, so callers that care must
// check NativeVisible too.
std::optional<Rect> AdOverlay::NativeScreenRect() const {
  GameObject* n = native_.get();
  if (!n) return std::nullopt;
  auto* rt = n->GetComponent<RectTransform>();
  if (!rt) return std::nullopt;
  return rt->ScreenRect(Canvas::screenWidth(), Canvas::screenHeight());
}

bool AdOverlay::NativeVisible() const {
  GameObject* n = native_.get();
  return n && n->activeInHierarchy();
}

// The views go before the canvases that hold them, and all handles end up empty, so the overlay
// can be used again afterwards.
void AdOverlay::DestroyAll() {
  HideFullScreen();
  Remove(banner_);
  Remove(native_);
  Remove(bannerCanvas_);
  Remove(nativeCanvas_);
  Remove(fullCanvas_);
}

}  // namespace engine

/*
 * Builds the widgets of the simulated ads and dialogues on canvases that are made on first need
 * and reused until DestroyAll. Showing a full-screen ad, a dialogue or a native view first removes
 * the previous one of its kind, while the banner is built once and then switched on and off.
 * Presses leave through the callbacks the caller hands in; no ad rules are kept here. Stored
 * widgets are held by Ref and tested before use, so an update that comes after its widget has gone
 * does nothing. Full-screen ads and dialogues share one canvas.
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
// Both the size of a view placed by position and the upper limit for one fitted into a slot.
constexpr Vec2 kNativeSize{300, 250};
// The strip's layout, BannerPixels and the room left for a dialogue card all derive from this, so
// they change together.
constexpr float kBannerHeight = 50;
constexpr Color kBackdrop{0.07f, 0.08f, 0.12f, 1.0f};
constexpr Color kBannerColor{0.93f, 0.93f, 0.96f, 1.0f};
constexpr Color kNativeColor{0.96f, 0.95f, 0.88f, 1.0f};
constexpr Color kDark{0.1f, 0.1f, 0.1f, 1.0f};
constexpr Color kLight{1, 1, 1, 1};

// Accepts an empty Ref, so callers need not check whether the widget was ever built.
void Remove(Ref<GameObject>& go) {
  if (GameObject* g = go.get()) {
    g->SetActive(false);  // gone from sight and from pointer hits this frame already
    GameObject::Destroy(g);
  }
  // Emptied at once, so HasFullScreen and HasPrompt answer false straight after, whenever the
  // object itself goes.
  go.reset();
}

// Anchors are fractions of the canvas with y up: Top is (0.5, 1), BottomLeft is (0, 0). Center
// leaves the switch and takes the middle.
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

// Returns the canvas in the slot, or makes one and stores it there. The name and sort order count
// only when it is made.
GameObject* AdOverlay::CanvasFor(Ref<GameObject>& slot, const char* name, int sortOrder) {
  if (GameObject* c = slot.get()) return c;
  // The reference size and the 0.5 must match those in BannerPixels, or the pixels reported for
  // the strip would differ from the strip drawn.
  GameObject* c = MakeCanvas(name, sortOrder, kReference, 0.5f);
  c->GetComponent<Canvas>()->ignoreReservedBottom = true;  // the banner is what sits in the strip
  GameObject::DontDestroyOnLoad(c);
  slot = c;
  return c;
}

// Replaces any full-screen ad already up. The status starts empty and the close button is left as
// MakeButton made it; the caller sets both afterwards through SetStatus and SetClosable.
void AdOverlay::ShowFullScreen(AdFormat format, const std::string& placement, std::function<void()> onClose) {
  HideFullScreen();
  const bool rewarded = format == AdFormat::Rewarded;
  const bool appOpen = format == AdFormat::AppOpen;
  GameObject* canvas = CanvasFor(fullCanvas_, "AdFullScreenCanvas", kFullScreenSortOrder);
  // An opaque backdrop that catches every press, so nothing behind the ad can be touched.
  GameObject* root = MakePanel(canvas, rewarded ? "AdRewarded" : appOpen ? "AdAppOpen" : "AdInterstitial",
                               UILayout::Fill(), kBackdrop);
  full_ = root;
  MakeLabel(root, "AdTitle", UILayout::At({0.5f, 1.0f}, {0, -70}, {380, 40}), kTitle, 28);
  MakeLabel(root, "AdKind", UILayout::Centered({380, 36}, {0, 50}),
            rewarded ? "Rewarded video" : appOpen ? "App-open ad" : "Interstitial", 22);
  MakeLabel(root, "AdPlacement", UILayout::Centered({380, 24}, {0, 18}), placement, 14, TextAlignment::MiddleCenter,
            {0.7f, 0.7f, 0.75f, 1});
  status_ = MakeLabel(root, "AdStatus", UILayout::Centered({380, 30}, {0, -20}), "", 18);
  // Stays null unless the ad is rewarded, which makes SetProgress a no-op for the other formats.
  progress_ = nullptr;
  if (rewarded) {
    GameObject* track = MakePanel(root, "AdProgressTrack", UILayout::Stretch({0, 0}, {1, 0}, {24, 40}, {-24, 52}),
                                  {0.3f, 0.3f, 0.35f, 1});
    Image* bar = MakeImage(track, "AdProgress", UILayout::Fill(), "", {0.3f, 0.8f, 0.4f, 1});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->raycastTarget = false;
    bar->SetFillAmount(0);
    progress_ = bar;
  }
  // Only the chosen branch is evaluated, so onClose is moved once although it appears twice.
  Button* close = appOpen ? MakeButton(root, "AdCloseButton", UILayout::At({1, 1}, {-12, -12}, {190, 40}),
                                       "Continue to app", std::move(onClose), kLight)
                         : MakeButton(root, "AdCloseButton", UILayout::At({1, 1}, {-12, -12}, {96, 40}), "Close",
                                      std::move(onClose), kLight);
  if (auto* label = close->gameObject().GetComponentInChildren<Label>()) {
    label->fontSize = 20;
    label->color = kDark;
  }
  close_ = close;
}

// The canvas stays for the next ad. The status, bar and button are children of the removed root,
// so their Refs are dropped along with it.
void AdOverlay::HideFullScreen() {
  Remove(full_);
  status_.reset();
  progress_.reset();
  close_.reset();
}

bool AdOverlay::HasFullScreen() const { return full_.get() != nullptr; }

// The service calls this each tick with text that rarely changes, so the label is touched only
// when the text differs.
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

void AdOverlay::ShowPrompt(const AdPrompt& prompt, std::function<void(int)> onChoice) {
  HidePrompt();
  GameObject* canvas = CanvasFor(fullCanvas_, "AdFullScreenCanvas", kFullScreenSortOrder);
  // A dimmed backdrop that catches every press; the card sits in the middle, clear of the
  // banner strip along the bottom.
  GameObject* root = MakePanel(canvas, "AdPrompt", UILayout::Fill(), {0, 0, 0, 0.6f});
  prompt_ = root;
  constexpr float kWidth = 340, kButtonHeight = 46, kGap = 10, kTop = 140;
  // Two choices give 140 + 2 * 56 + 40 = 292 units. The card is then raised by half the banner's
  // height, which centres it in the area above the strip.
  const float height = kTop + static_cast<float>(prompt.choices.size()) * (kButtonHeight + kGap) + 40;
  GameObject* card = MakePanel(root, "AdPromptCard", UILayout::Centered({kWidth, height}, {0, kBannerHeight / 2}), kBannerColor);
  // Shrunk to fit a short (landscape) screen, above the banner strip with a margin.
  const float scale = canvas->GetComponent<Canvas>()->ScaleFactor(Canvas::screenWidth(), Canvas::screenHeight());
  // Screen height in canvas units less the strip and a margin. At scale 1 a 360 pixel high screen
  // leaves 286, so a 292 high card is scaled by 286 / 292, about 0.98. A screen with no room at
  // all keeps the card at full size, as a zero or negative scale would hide or flip it.
  const float room = static_cast<float>(Canvas::screenHeight()) / scale - kBannerHeight - 24;
  if (height > room && room > 0) card->transform().SetLocalScale({room / height, room / height, 1});
  MakeLabel(card, "AdPromptTitle", UILayout::At({0.5f, 1.0f}, {0, -28}, {kWidth - 24, 36}), prompt.title, 22,
            TextAlignment::MiddleCenter, kDark);
  // The message carries its own line breaks.
  MakeLabel(card, "AdPromptMessage", UILayout::At({0.5f, 1.0f}, {0, -84}, {kWidth - 28, 76}), prompt.message, 15,
            TextAlignment::MiddleCenter, {0.25f, 0.25f, 0.3f, 1});
  promptButtons_.clear();
  for (std::size_t i = 0; i < prompt.choices.size(); ++i) {
    // Offsets run down from the card's top edge: -163 for the first button, -219 for the second, a
    // step of height plus gap.
    const float y = -kTop - static_cast<float>(i) * (kButtonHeight + kGap) - kButtonHeight / 2;
    // Captured by value, so each button reports its own index after the loop has moved on.
    const int choice = static_cast<int>(i);
    // The choice that Escape takes is drawn pale with dark text, the others blue with light text.
    const bool wayOut = choice == prompt.wayOut;
    Button* b = MakeButton(card, "AdPromptChoice" + std::to_string(i),
                           UILayout::At({0.5f, 1.0f}, {0, y}, {kWidth - 40, kButtonHeight}), prompt.choices[i],
                           [onChoice, choice] { onChoice(choice); },
                           wayOut ? Color{0.82f, 0.83f, 0.87f, 1} : Color{0.16f, 0.45f, 0.9f, 1});
    if (auto* label = b->gameObject().GetComponentInChildren<Label>()) {
      label->fontSize = 17;
      label->shrinkToFit = true;
      label->color = wayOut ? kDark : kLight;
    }
    promptButtons_.push_back(b);
  }
}

void AdOverlay::HidePrompt() {
  Remove(prompt_);
  promptButtons_.clear();
}

bool AdOverlay::HasPrompt() const { return prompt_.get() != nullptr; }

// Buttons that have gone are skipped, so a position in the result equals the choice's index only
// while all of them exist.
std::vector<Button*> AdOverlay::promptButtons() const {
  std::vector<Button*> out;
  for (const Ref<Button>& b : promptButtons_)
    if (Button* p = b.get()) out.push_back(p);
  return out;
}

// Needs no canvas, so the strip can be measured before a banner is shown. Rounded up so the
// reserved pixels are not short of the strip: at scale 2.625, 131.25 becomes 132.
int AdOverlay::BannerPixels(int screenW, int screenH) {
  return static_cast<int>(std::ceil(kBannerHeight * Canvas::ScaleFor(kReference, 0.5f, screenW, screenH)));
}

// A hidden banner is switched back on; a new strip is built only when none exists.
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

void AdOverlay::HideBanner() {
  if (GameObject* b = banner_.get()) b->SetActive(false);
}

// Also false when the strip is active itself but its canvas is not.
bool AdOverlay::BannerVisible() const {
  GameObject* b = banner_.get();
  return b && b->activeInHierarchy();
}

// A slot with no width or height is ignored and the position decides, as it does with no slot.
void AdOverlay::ShowNative(AdPosition position, std::function<void()> onPress, std::optional<Rect> slot) {
  DestroyNative();
  GameObject* canvas = CanvasFor(nativeCanvas_, "AdNativeCanvas", kNativeSortOrder);
  UILayout layout = UILayout::At(AnchorOf(position), {0, 0}, kNativeSize);
  if (slot && slot->width > 0 && slot->height > 0) {
    // Canvas units from the slot's pixels; never larger than the ad's own size.
    float scale = canvas->GetComponent<Canvas>()->ScaleFactor(Canvas::screenWidth(), Canvas::screenHeight());
    Vec2 room = slot->size() / scale;
    // A 600x300 pixel slot at scale 2 has room for 300x150 units, so k is min(1, 1, 0.6) = 0.6 and
    // the view becomes 180x150, keeping its proportions.
    float k = std::min({1.0f, room.x / kNativeSize.x, room.y / kNativeSize.y});
    // Anchored to the bottom left with a central pivot, so the offset is simply the slot's centre
    // in canvas units.
    layout = UILayout::At({0, 0}, slot->center() / scale, kNativeSize * k, {0.5f, 0.5f});
  }
  Button* view = MakeButton(canvas, "AdNativeBanner", layout, "", std::move(onPress), kNativeColor);
  GameObject* go = &view->gameObject();
  MakeLabel(go, "AdTitle", UILayout::At({0.5f, 1.0f}, {0, -16}, {280, 30}), kTitle, 20, TextAlignment::MiddleCenter,
            kDark);
  MakeLabel(go, "AdKind", UILayout::Centered({280, 30}), "Native 300x250", 16, TextAlignment::MiddleCenter, kDark);
  native_ = go;
}

// Keeps the view; DestroyNative is what removes it.
void AdOverlay::HideNative() {
  if (GameObject* n = native_.get()) n->SetActive(false);
}

void AdOverlay::DestroyNative() { Remove(native_); }

// A hidden view still has a rect here, so callers that need a visible one check NativeVisible
// first.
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

// Contents go before the canvases that hold them. With all the Refs emptied, the next Show call
// builds its canvas afresh.
void AdOverlay::DestroyAll() {
  HideFullScreen();
  HidePrompt();
  Remove(banner_);
  Remove(native_);
  Remove(bannerCanvas_);
  Remove(nativeCanvas_);
  Remove(fullCanvas_);
}

}  // namespace engine

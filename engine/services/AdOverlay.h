#pragma once
// The widgets the ad simulator draws: three screen-space canvases above every game canvas
// (banner, native banner, full-screen ad), kept across scene loads. It only builds, updates
// and removes widgets; what an ad does is decided by AdService.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/services/AdService.h"
#include "engine/ui/Rect.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Label;

class AdOverlay {
 public:
  static constexpr int kBannerSortOrder = 32000;
  static constexpr int kNativeSortOrder = 32001;
  static constexpr int kFullScreenSortOrder = 32002;
  static constexpr const char* kTitle = "Test advertisement";

  void ShowFullScreen(AdFormat format, const std::string& placement, std::function<void()> onClose);
  void HideFullScreen();
  bool HasFullScreen() const;
  void SetStatus(const std::string& text);
  void SetProgress(float fraction);
  void SetClosable(bool closable);
  Button* closeButton() const;

  // A dialogue card: title, message and one button per choice; onChoice gets the index.
  void ShowPrompt(const AdPrompt& prompt, std::function<void(int)> onChoice);
  void HidePrompt();
  bool HasPrompt() const;
  std::vector<Button*> promptButtons() const;

  // Height in screen pixels of the bottom banner strip on a screen of this size.
  static int BannerPixels(int screenW, int screenH);
  void ShowBanner();
  void HideBanner();
  bool BannerVisible() const;

  // slot: a screen rect (pixels, y up) the view is centred in and shrunk to fit.
  void ShowNative(AdPosition position, std::function<void()> onPress, std::optional<Rect> slot = std::nullopt);
  std::optional<Rect> NativeScreenRect() const;
  void HideNative();
  void DestroyNative();
  bool NativeVisible() const;

  // Removes every widget (the canvases too).
  void DestroyAll();

 private:
  GameObject* CanvasFor(Ref<GameObject>& slot, const char* name, int sortOrder);

  Ref<GameObject> bannerCanvas_, nativeCanvas_, fullCanvas_;
  Ref<GameObject> full_, banner_, native_;
  Ref<Label> status_;
  Ref<Image> progress_;
  Ref<Button> close_;
  Ref<GameObject> prompt_;
  std::vector<Ref<Button>> promptButtons_;
};

}  // namespace engine

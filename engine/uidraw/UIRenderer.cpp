#include "engine/uidraw/UIRenderer.h"

#include <GLES3/gl3.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/uidraw/internal/ButtonPainter.h"
#include "engine/uidraw/internal/IconPainter.h"
#include "engine/uidraw/internal/SpritePainter.h"
#include "engine/uidraw/internal/TextPainter.h"
#include "engine/uidraw/internal/UIFonts.h"

namespace engine {

namespace {

// Indices are 16 bits and the ES 3.0 backend cannot offset vertices, so a list must stay under
// 65536 vertices: a new one starts past this budget, and one label's text is capped to fit the
// rest.
constexpr int kListVertexBudget = 32768;
constexpr std::size_t kMaxLabelBytes = 8000;
// A button's word, as a share of the height its face leaves for it.
constexpr float kButtonWordMin = ButtonPainter::kWordMin;
constexpr float kButtonWordMax = ButtonPainter::kWordMax;
// A label's shadow, offset down and right by this share of its font size.
constexpr float kShadowOffset = 0.06f;

// Makes one ImGui context current for a scope, and puts back whichever was.
class ContextScope {
 public:
  explicit ContextScope(ImGuiContext* c) : previous_(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(c); }
  ~ContextScope() { ImGui::SetCurrentContext(previous_); }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ImGuiContext* previous_;
};

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

ImU32 U32(Color c) {
  auto byte = [](float v) { return static_cast<ImU32>(Mathf::Clamp01(std::isnan(v) ? 0.0f : v) * 255.0f + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace

#if defined(__EMSCRIPTEN__)
// WebGL answers a few state queries (the scissor box, the blend factors) only after a round trip
// to the browser's GPU process, which first draws everything sent so far: ImGui's backend asks
// for them on every draw, to put them back after it, and each frame stalled there until the 3D
// scene was drawn. The frame sets each of them itself before it uses it, so the backend (built
// with this in place of glGetIntegerv, see CMakeLists.txt) is told the values a frame starts from.
extern "C" void ka_web_glGetIntegerv(GLenum pname, GLint* data) {
  switch (pname) {
    case GL_SCISSOR_BOX:
      glGetIntegerv(GL_VIEWPORT, data);  // kept by the browser, no round trip
      return;
    case GL_BLEND_SRC_RGB:
    case GL_BLEND_SRC_ALPHA:
      *data = GL_SRC_ALPHA;
      return;
    case GL_BLEND_DST_RGB:
    case GL_BLEND_DST_ALPHA:
      *data = GL_ONE_MINUS_SRC_ALPHA;
      return;
    case GL_BLEND_EQUATION_RGB:
    case GL_BLEND_EQUATION_ALPHA:
      *data = GL_FUNC_ADD;
      return;
    default:
      glGetIntegerv(pname, data);
  }
}
#endif

namespace {

// The backend would upload the atlas as RGBA, four times the coverage it holds. So it builds its
// objects over a small stand-in atlas, and the real one goes up as one channel that reads as
// white with that coverage for alpha: what the RGBA copy held. Once it is up, the pixels and the
// font files it was built from are freed: the glyph tables are all that drawing reads.
GLuint CreateBackendWithCoverageFont(ImGuiIO& io) {
  ImFontAtlas* real = io.Fonts;
  ImFontAtlas standIn;
  io.Fonts = &standIn;
  const bool objects = ImGui_ImplOpenGL3_CreateDeviceObjects() && standIn.TexID;
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  io.Fonts = real;
  if (!objects) return 0;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  real->GetTexDataAsAlpha8(&pixels, &w, &h);
  if (!pixels) return 0;
  GLint last = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &last);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#if defined(__EMSCRIPTEN__)
  // WebGL 2 has no texture swizzle: two channels, white and the coverage, read the same way.
  std::vector<unsigned char> whiteAndCoverage(static_cast<std::size_t>(w) * h * 2, 255);
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) whiteAndCoverage[2 * i + 1] = pixels[i];
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, w, h, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, whiteAndCoverage.data());
#else
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
#endif
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(last));
  real->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)));
  real->ClearTexData();
  real->ClearInputData();
  return texture;
}

}  // namespace

struct UIRenderer::Impl {
  UIDrawOptions options;
  DrawStats stats;
  ImGuiContext* context = nullptr;
  bool backend = false;
  UIFonts fonts;
  ImTextureID fontTexture = nullptr;
  GLuint fontGlTexture = 0;  // ours, not the backend's

  // Declared before the lists, which point at it.
  ImDrawListSharedData shared;
  std::vector<std::unique_ptr<ImDrawList>> lists;  // kept across frames with their memory
  std::vector<ImDrawList*> used;
  ImDrawData drawData;
  TextPainter text;
  std::unordered_map<const Graphic*, Color> tints;
  std::unordered_map<const Graphic*, const Button*> buttons;  // by their face

  int width = 0, height = 0;
  Engine* engine = nullptr;
  int hook = 0;

  bool ready() const { return context && backend; }

  bool Init() {
    Release();
    if (!glGetString(GL_VERSION)) {
      Log::Error("UIRenderer: no current GL context; the UI will not be drawn");
      return false;
    }
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    const bool display = std::filesystem::exists(options.boldFontPath);
    fonts.Load(*io.Fonts, options.fontPath, display ? options.boldFontPath : options.fallbackBoldFontPath);
    if (ImGui_ImplOpenGL3_Init("#version 300 es")) {
      fontGlTexture = CreateBackendWithCoverageFont(io);
      backend = fontGlTexture != 0;
      if (!backend) ImGui_ImplOpenGL3_Shutdown();
    }
    fontTexture = io.Fonts->TexID;
    if (backend) {
      // What ImGui's own frame would set up, for draw lists that live outside its windows.
      shared.Font = fonts.any();
      shared.FontSize = shared.Font ? shared.Font->FontSize : 13.0f;
      shared.TexUvWhitePixel = io.Fonts->TexUvWhitePixel;
      shared.TexUvLines = io.Fonts->TexUvLines;
      shared.CurveTessellationTol = 1.25f;
      shared.SetCircleTessellationMaxError(0.3f);
      shared.InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill;
      if (!(io.Fonts->Flags & ImFontAtlasFlags_NoBakedLines)) shared.InitialFlags |= ImDrawListFlags_AntiAliasedLinesUseTex;
      Log::Info("UIRenderer: font atlas " + std::to_string(io.Fonts->TexWidth) + "x" + std::to_string(io.Fonts->TexHeight));
    }
    ImGui::SetCurrentContext(previous);
    if (!backend) {
      Log::Error("UIRenderer: the ImGui GL ES 3 backend could not start; the UI will not be drawn");
      Release();
      return false;
    }
    return true;
  }

  void Release() {
    used.clear();
    lists.clear();
    drawData.Clear();
    stats = {};
    fonts = UIFonts{};
    if (!context) return;
    {
      ContextScope scope(context);
      if (backend) ImGui_ImplOpenGL3_Shutdown();
    }
    if (fontGlTexture) glDeleteTextures(1, &fontGlTexture);
    fontGlTexture = 0;
    ImGui::DestroyContext(context);
    context = nullptr;
    backend = false;
    fontTexture = nullptr;
  }

  ImDrawList* NewList() {
    if (used.size() == lists.size()) lists.push_back(std::make_unique<ImDrawList>(&shared));
    ImDrawList* dl = lists[used.size()].get();
    used.push_back(dl);
    dl->_ResetForNewFrame();
    dl->PushTextureID(fontTexture);
    dl->PushClipRectFullScreen();
    return dl;
  }

  // Tints of the selectables under a canvas, by the graphic they target. Walking the canvas's
  // own objects keeps this to the UI, however many components the scene has.
  void CollectTints(const GameObject& go) {
    if (!go.activeSelf() || go.pendingDestroy()) return;
    for (const auto& c : go.components())
      if (auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->enabled())
        if (Graphic* g = s->targetGraphic.get()) {
          tints[g] = s->currentTint();
          if (auto* b = dynamic_cast<const Button*>(s)) buttons[g] = b;
        }
    for (Transform* child : go.transform().children()) CollectTints(child->gameObject());
  }

  // A button whose face is a plain or rounded image is drawn as a pressable button.
  const Button* PressableFace(const Graphic& g) const {
    auto it = buttons.find(&g);
    if (it == buttons.end()) return nullptr;
    const auto* image = dynamic_cast<const Image*>(&g);
    if (!image) return nullptr;
    SpritePainter::Shape shape = SpritePainter::ShapeOf(image->sprite);
    return shape == SpritePainter::Shape::Rect || shape == SpritePainter::Shape::RoundedRect ? it->second : nullptr;
  }
  // The pressable button a label is the word of: its parent's face, when it is the face's only
  // label (a face with several, like an ad's, lays them out as they are placed).
  const Button* ButtonOfLabel(const Graphic& label, const Graphic** face) const {
    Transform* parent = label.gameObject().transform().parent();
    if (!parent) return nullptr;
    int labels = 0;
    for (Transform* child : parent->children())
      if (child->gameObject().activeSelf() && child->gameObject().GetComponent<Label>()) ++labels;
    if (labels > 1) return nullptr;
    for (const auto& c : parent->gameObject().components())
      if (auto* g = dynamic_cast<const Graphic*>(c.get()))
        if (const Button* b = PressableFace(*g)) {
          *face = g;
          return b;
        }
    return nullptr;
  }
  static bool HasWord(const Button& b) {
    for (Transform* child : b.gameObject().transform().children())
      if (auto* l = child->gameObject().GetComponent<Label>(); l && child->gameObject().activeSelf() && !l->text().empty())
        return true;
    return false;
  }
  static ImVec2 Min(const Rect& r, int h) { return {r.x, static_cast<float>(h) - r.yMax()}; }
  static ImVec2 Max(const Rect& r, int h) { return {r.xMax(), static_cast<float>(h) - r.y}; }

  // True when the graphic put geometry in the list.
  bool DrawGraphic(ImDrawList& dl, const Graphic& g, int w, int h) {
    const RectTransform* rt = g.rectTransform();
    if (!rt) return false;
    const Rect r = rt->ScreenRect(w, h);
    if (!(r.width > 0) || !(r.height > 0)) return false;
    // Bottom-up UI pixels to ImGui's top-down ones.
    const ImVec2 min(r.x, static_cast<float>(h) - r.yMax()), max(r.xMax(), static_cast<float>(h) - r.y);
    if (max.x <= 0 || max.y <= 0 || min.x >= static_cast<float>(w) || min.y >= static_cast<float>(h)) return false;
    // Under a mask, only what lies inside it is drawn.
    Rect clip;
    const bool masked = RectMask::ClipFor(g.gameObject(), w, h, &clip);
    if (masked && (r.xMax() <= clip.xMin() || r.xMin() >= clip.xMax() || r.yMax() <= clip.yMin() || r.yMin() >= clip.yMax()))
      return false;
    if (masked) dl.PushClipRect(Min(clip, h), Max(clip, h), true);
    const bool drew = DrawGraphicIn(dl, g, r, min, max, w, h);
    if (masked) dl.PopClipRect();
    return drew;
  }

  bool DrawGraphicIn(ImDrawList& dl, const Graphic& g, const Rect& r, ImVec2 min, ImVec2 max, int w, int h) {
    const RectTransform* rt = g.rectTransform();

    Color tint{1, 1, 1, 1};
    if (auto it = tints.find(&g); it != tints.end()) tint = it->second;
    if (!(g.color.a * tint.a > 0)) return false;

    const int before = dl.VtxBuffer.Size;
    if (const auto* label = dynamic_cast<const Label*>(&g)) {
      // The label's own units to pixels: the canvas scale and every scale above it.
      const Rect local = rt->rect(w, h);
      const float scale = local.height > 0 ? r.height / local.height : r.width / local.width;
      float size = static_cast<float>(label->fontSize) * scale * Canvas::textScale();
      if (!(size >= 1.0f)) return false;
      const ImFont* font = fonts.Pick(size, label->bold);
      if (!font) return false;
      std::string_view t = label->text();
      if (t.size() > kMaxLabelBytes) t = t.substr(0, kMaxLabelBytes);
      const Graphic* face = nullptr;
      if (const Button* b = ButtonOfLabel(g, &face); b && face && face->rectTransform()) {
        // A button's word stays on one line: it shrinks to fit beside (or under) its icon.
        const Rect fr = face->rectTransform()->ScreenRect(w, h);
        const bool pressed = b->pressed() && b->IsInteractable();
        auto lay = ButtonPainter::LayoutOf(Min(fr, h), Max(fr, h), !b->icon.empty(), true, pressed);
        const float boxW = lay.labelMax.x - lay.labelMin.x, boxH = lay.labelMax.y - lay.labelMin.y;
        // Big enough to read on a small face, never taller than the face allows.
        float fitted = std::clamp(size, boxH * kButtonWordMin, boxH * kButtonWordMax);
        const float wide = font->CalcTextSizeA(fitted, FLT_MAX, 0.0f, t.data(), t.data() + t.size()).x;
        if (wide > boxW && wide > 0) fitted *= boxW / wide;
        if (!(fitted >= 1.0f)) return false;
        const ImFont* f2 = fonts.Pick(fitted, label->bold);
        if (!f2) return false;
        const TextAlignment align = b->icon.empty() ? label->alignment : TextAlignment::MiddleCenter;
        // The word takes the ink that reads on its face, as the icon does.
        Color faceTint{1, 1, 1, 1};
        if (auto it = tints.find(face); it != tints.end()) faceTint = it->second;
        Color ink = ButtonPainter::InkFor(Mul(face->color, faceTint));
        ink.a = g.color.a * tint.a;
        text.Draw(dl, *f2, fitted, lay.labelMin, {lay.labelMax.x + 2.0f, lay.labelMax.y}, align, U32(ink), t);
        return dl.VtxBuffer.Size > before;
      }
      if (label->shrinkToFit) {
        const float wide = font->CalcTextSizeA(size, FLT_MAX, 0.0f, t.data(), t.data() + t.size()).x;
        if (wide > max.x - min.x && wide > 0) {
          size *= (max.x - min.x) / wide;
          if (!(size >= 1.0f) || !(font = fonts.Pick(size, label->bold))) return false;
        }
      }
      if (label->shadow.a > 0) {
        const float off = std::max(1.0f, std::round(size * kShadowOffset));
        Color shade = label->shadow;
        shade.a *= g.color.a * tint.a;
        text.Draw(dl, *font, size, {min.x + off, min.y + off}, {max.x + off, max.y + off}, label->alignment, U32(shade), t);
      }
      text.Draw(dl, *font, size, min, max, label->alignment, U32(Mul(g.color, tint)), t);
    } else if (const auto* image = dynamic_cast<const Image*>(&g)) {
      if (const Button* b = PressableFace(g)) {
        const bool pressed = b->pressed() && b->IsInteractable();
        ButtonPainter::Draw(dl, min, max, Mul(image->color, tint), pressed, b->icon, HasWord(*b));
        if (b->focused() && b->IsInteractable()) ButtonPainter::DrawFocus(dl, min, max);
      } else {
        SpritePainter::Draw(dl, *image, min, max, tint);
      }
    }
    return dl.VtxBuffer.Size > before;
  }

  void Build(int w, int h) {
    stats = {};
    used.clear();
    drawData.Clear();
    if (!ready() || w <= 0 || h <= 0) return;
    ContextScope scope(context);
    shared.ClipRectFullscreen = ImVec4(0, 0, static_cast<float>(w), static_cast<float>(h));
    for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
      if (canvas->renderMode == RenderMode::WorldSpace) continue;
      ++stats.canvases;
      tints.clear();
      buttons.clear();
      CollectTints(canvas->gameObject());
      ImDrawList* dl = NewList();
      for (Graphic* g : canvas->GraphicsInDrawOrder()) {
        if (dl->VtxBuffer.Size > kListVertexBudget) dl = NewList();
        if (DrawGraphic(*dl, *g, w, h)) ++stats.graphics;
      }
    }

    // Lists that stayed empty are left out of the submission.
    std::erase_if(used, [](ImDrawList* dl) {
      dl->_PopUnusedDrawCmd();
      return dl->VtxBuffer.Size == 0;
    });
    for (ImDrawList* dl : used) {
      stats.vertices += dl->VtxBuffer.Size;
      stats.indices += dl->IdxBuffer.Size;
      for (const ImDrawCmd& cmd : dl->CmdBuffer)
        if (cmd.ElemCount > 0) ++stats.drawCommands;
    }
    stats.drawLists = static_cast<int>(used.size());
    drawData.Valid = true;
    drawData.CmdLists = used.data();
    drawData.CmdListsCount = static_cast<int>(used.size());
    drawData.TotalVtxCount = stats.vertices;
    drawData.TotalIdxCount = stats.indices;
    drawData.DisplayPos = ImVec2(0, 0);
    drawData.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    drawData.FramebufferScale = ImVec2(1, 1);
  }

  void Submit() {
    if (!ready() || !drawData.Valid || drawData.CmdListsCount == 0) return;
    ContextScope scope(context);
    ImGui_ImplOpenGL3_RenderDrawData(&drawData);
  }
};

bool UIRenderer::HasIcon(const std::string& name) { return IconPainter::Has(name); }
std::vector<std::string> UIRenderer::IconNames() { return IconPainter::Names(); }

UIRenderer::UIRenderer() : impl_(std::make_unique<Impl>()) {}
UIRenderer::~UIRenderer() { Shutdown(); }

bool UIRenderer::Init() { return impl_->Init(); }
bool UIRenderer::initialized() const { return impl_->ready(); }

void UIRenderer::Draw(int screenW, int screenH) {
  if (!impl_->options.timeDraw) {
    impl_->Build(screenW, screenH);
    impl_->Submit();
    return;
  }
  using Ms = std::chrono::duration<double, std::milli>;
  glFinish();
  auto t0 = std::chrono::steady_clock::now();
  impl_->Build(screenW, screenH);
  auto t1 = std::chrono::steady_clock::now();
  impl_->Submit();
  glFinish();
  auto t2 = std::chrono::steady_clock::now();
  impl_->stats.buildMs = Ms(t1 - t0).count();
  impl_->stats.submitMs = Ms(t2 - t1).count();
}
void UIRenderer::BuildDrawLists(int screenW, int screenH) { impl_->Build(screenW, screenH); }
void UIRenderer::Submit() { impl_->Submit(); }

void UIRenderer::Resize(int width, int height) {
  impl_->width = std::max(0, width);
  impl_->height = std::max(0, height);
}
int UIRenderer::width() const { return impl_->width > 0 ? impl_->width : Canvas::screenWidth(); }
int UIRenderer::height() const { return impl_->height > 0 ? impl_->height : Canvas::screenHeight(); }

void UIRenderer::Attach(Engine& engine) {
  Detach();
  impl_->engine = &engine;
  impl_->hook = engine.AddHook(Phase::Render, [this] { Draw(width(), height()); });
}

void UIRenderer::Detach() {
  // An engine that has gone away took its hooks with it.
  if (impl_->engine && Engine::HasCurrent() && &Engine::Current() == impl_->engine) impl_->engine->RemoveHook(impl_->hook);
  impl_->engine = nullptr;
  impl_->hook = 0;
}

UIDrawOptions& UIRenderer::options() { return impl_->options; }
const DrawStats& UIRenderer::stats() const { return impl_->stats; }

void UIRenderer::Shutdown() {
  Detach();
  impl_->Release();
}

}  // namespace engine

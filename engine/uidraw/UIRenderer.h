#pragma once
// Draws the UI tree over the frame: every active screen-space canvas back to front (sort order,
// then creation order), each canvas's graphics in their draw order, into Dear ImGui draw lists
// that its OpenGL ES 3 backend renders over whatever the bound framebuffer holds.
//
//   Image   its colour (alpha included) as a rect, or a procedural sprite by name: "coin",
//           "key", "gift", "hand", "football*", "flag_N", "gradient*" (its colour darkening downwards),
//           "joystick_background", "joystick_handle", "circle"/"zone_on", "ring"/"zone_off",
//           "card" (a framed card), "card_band" (the heading band along its top);
//           any other name is a rounded rect. Filled
//           images show fillAmount of themselves (horizontal, vertical, radial360 as a pie).
//   Label   DejaVu text at fontSize times the canvas scale (and any scale above it), wrapped at
//           its rect's width, aligned in its rect; lines past the rect's height are dropped.
//   Button  (any Selectable) its currentTint() multiplies the colour of its target graphic,
//           which must be under the same canvas.
// World-space canvases are not drawn here.
//
// How the app drives it, on the GL context the Renderer uses:
//   renderer.Init(w, h); renderer.Attach(engine);   // the 3D frame first
//   ui.Init(); ui.Resize(w, h); ui.Attach(engine);   // then the UI over it
// Render hooks run in the order they were added, so the UI must be attached after the Renderer.
// On a resize pass the framebuffer size to both. Before the context goes: ui.Shutdown(), then the
// Renderer's.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct UIDrawOptions {
  // The readable face for running text, and the display face for headings, counters and
  // banners (bold labels); without the display face's file bold labels use DejaVu's bold.
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldFontPath = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";
  std::string fallbackBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // Times Draw's two halves into DrawStats, waiting for the GPU after the submit (measuring only).
  bool timeDraw = false;
};

// What the last BuildDrawLists produced.
struct DrawStats {
  int canvases = 0;
  int graphics = 0;      // images and labels that put something on screen
  int drawLists = 0;
  int drawCommands = 0;  // one GL draw call each
  int vertices = 0;
  int indices = 0;
  double buildMs = 0, submitMs = 0;  // with UIDrawOptions::timeDraw
};

class UIRenderer {
 public:
  // Whether a button's icon name (Button::icon) is one the renderer draws.
  static bool HasIcon(const std::string& name);
  static std::vector<std::string> IconNames();

  UIRenderer();
  ~UIRenderer();
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  // Needs the GL ES 3.0 context current: bakes the fonts (options are read here) and makes the
  // GL objects. False, with one error line, when there is no context. A font file that cannot be
  // read is logged and replaced by a built-in face, so text still shows.
  bool Init();
  bool initialized() const;

  // BuildDrawLists then Submit, at this framebuffer size in pixels.
  void Draw(int screenW, int screenH);
  // Lays the canvases out and fills the draw lists; no GL calls.
  void BuildDrawLists(int screenW, int screenH);
  // Renders the lists of the last build into the bound framebuffer.
  void Submit();

  // The size the render hook draws at (the framebuffer's); until set, Canvas::screenWidth/Height.
  void Resize(int width, int height);
  int width() const;
  int height() const;

  // Calls Draw from the engine's render phase until Detach (or Shutdown, or destruction).
  void Attach(Engine& engine);
  void Detach();

  UIDrawOptions& options();
  const DrawStats& stats() const;

  // Frees the GL objects and the ImGui context; the GL context must still be current. Safe to
  // call twice; the destructor calls it.
  void Shutdown();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

/*
 * Makes an OpenGL ES 3 context that has no window or surface and gives it a framebuffer to draw
 * into. Create takes the display, makes the context, makes it current and allocates the buffers,
 * each step needing the one before. A failed step is logged and returns null, and the destructor
 * of Impl undoes what was already made. The display is counted in plain globals, so contexts must
 * be created and destroyed by one thread at a time.
 */
#include "engine/render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// One surfaceless display for the process: EGL shares it between every context that asks, so it
// is terminated only when the last context has gone.
EGLDisplay g_display = EGL_NO_DISPLAY;
// Counts successful acquisitions; g_display is valid only while this is above 0.
int g_displayUsers = 0;

// eglGetError also resets the stored error, so this must be called once, straight after the call
// that failed.
std::string EglError() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(eglGetError()));
  return buf;
}

// Matches whole names in a space-separated list. A bare strstr would find EGL_KHR_image inside
// EGL_KHR_image_base, so both ends of a hit are checked.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  std::size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

EGLDisplay AcquireDisplay() {
  if (g_displayUsers > 0) {
    ++g_displayUsers;
    return g_display;
  }
  // Client extensions are asked for without a display. EGL may answer null, which HasExtension
  // takes as an empty list.
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
    Log::Error("Offscreen rendering unavailable: EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
    return EGL_NO_DISPLAY;
  }
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // An entry point that is not found ends in the same error as a display that cannot be had.
  EGLDisplay d = getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                    : EGL_NO_DISPLAY;
  EGLint major = 0, minor = 0;
  if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
    Log::Error("Offscreen rendering unavailable: cannot initialise the EGL surfaceless display (" + EglError() + ")");
    return EGL_NO_DISPLAY;
  }
  // Set only after initialisation worked, so a failed attempt leaves the count at 0 and the next
  // call starts afresh.
  g_display = d;
  g_displayUsers = 1;
  return d;
}

void ReleaseDisplay() {
  if (g_displayUsers > 0 && --g_displayUsers == 0) {
    eglTerminate(g_display);
    g_display = EGL_NO_DISPLAY;
  }
}

}  // namespace

// Owns one share of the display, the context and the framebuffer objects. Handles still at their
// empty values tell the destructor what was never made.
struct OffscreenContext::Impl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;

  bool Allocate(int w, int h) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Checked before any storage is touched, so a refused size leaves the present frame as it was.
    // The query needs a current context.
    if (w <= 0 || h <= 0 || w > maxSize || h > maxSize) {
      Log::Error("Offscreen rendering: a " + std::to_string(w) + "x" + std::to_string(h) +
                 " frame is not possible (largest side " + std::to_string(maxSize) + ")");
      return false;
    }
    // Names are made once; later calls only give them new storage, so the framebuffer id survives
    // a resize.
    if (!fbo) {
      glGenFramebuffers(1, &fbo);
      glGenRenderbuffers(1, &color);
      glGenRenderbuffers(1, &depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // Depth and stencil share one packed buffer, hence the combined attachment below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("Offscreen rendering: the framebuffer is incomplete");
      return false;
    }
    // Recorded only once the framebuffer is complete, so Bind sets the viewport from a size that
    // worked.
    width = w;
    height = h;
    glViewport(0, 0, w, h);
    return true;
  }

  ~Impl() {
    if (context != EGL_NO_CONTEXT) {
      // The buffers belong to this context, so it must be current while they are deleted.
      // Afterwards the thread has no current context, even if another one was current before.
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
      if (fbo) glDeleteFramebuffers(1, &fbo);
      GLuint rbs[] = {color, depth};
      // GL ignores names of 0, so this also holds when Allocate never made them.
      glDeleteRenderbuffers(2, rbs);
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display, context);
    }
    // Last, because destroying the context still needs the display.
    if (display != EGL_NO_DISPLAY) ReleaseDisplay();
  }
};

OffscreenContext::OffscreenContext() : impl_(std::make_unique<Impl>()) {}
OffscreenContext::~OffscreenContext() = default;

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height) {
  std::unique_ptr<OffscreenContext> ctx(new OffscreenContext());
  Impl& m = *ctx->impl_;
  // Stored in Impl at once, so each early return below gives the display back through the
  // destructor.
  m.display = AcquireDisplay();
  if (m.display == EGL_NO_DISPLAY) return nullptr;
  // Selects which API eglCreateContext makes a context for, so it has to come first.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    Log::Error("Offscreen rendering unavailable: EGL has no OpenGL ES (" + EglError() + ")");
    return nullptr;
  }
  // No surface is ever made, so a context without a config is the plainest; older drivers that
  // lack that extension get any ES3 config.
  EGLConfig config = nullptr;
  // With the extension, config stays null and stands for no config at all.
  if (!HasExtension(eglQueryString(m.display, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
    const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLint found = 0;
    if (!eglChooseConfig(m.display, want, &config, 1, &found) || found == 0) {
      Log::Error("Offscreen rendering unavailable: no OpenGL ES 3 configuration");
      return nullptr;
    }
  }
  const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  m.context = eglCreateContext(m.display, config, EGL_NO_CONTEXT, attribs);
  if (m.context == EGL_NO_CONTEXT) {
    Log::Error("Offscreen rendering unavailable: cannot create an OpenGL ES 3.0 context (" + EglError() + ")");
    return nullptr;
  }
  // Allocate issues GL calls, which need the context current.
  if (!ctx->MakeCurrent()) return nullptr;
  if (!m.Allocate(width, height)) return nullptr;
  return ctx;
}

bool OffscreenContext::MakeCurrent() {
  if (!eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context)) {
    Log::Error("Offscreen rendering: cannot make the context current (" + EglError() + ")");
    return false;
  }
  return true;
}

// Points drawing back at this frame after another framebuffer or viewport was set; the context
// must already be current.
void OffscreenContext::Bind() {
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
  glViewport(0, 0, impl_->width, impl_->height);
}

bool OffscreenContext::Resize(int width, int height) {
  // Returns without binding anything, whereas a real resize leaves the framebuffer bound.
  if (width == impl_->width && height == impl_->height) return true;
  int w = impl_->width, h = impl_->height;
  if (impl_->Allocate(width, height)) return true;
  // The failed attempt may already have replaced the storage, so the old size is allocated again;
  // the contents are not kept.
  impl_->Allocate(w, h);
  return false;
}

int OffscreenContext::width() const { return impl_->width; }
int OffscreenContext::height() const { return impl_->height; }

}  // namespace engine

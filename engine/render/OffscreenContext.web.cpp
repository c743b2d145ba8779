#include "engine/render/OffscreenContext.h"

#include "engine/core/Log.h"

// A page has one GL context, its canvas's WebGL 2 context: no other is made.
namespace engine {

struct OffscreenContext::Impl {};

OffscreenContext::OffscreenContext() = default;
OffscreenContext::~OffscreenContext() = default;

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int, int) {
  Log::Error("Offscreen rendering unavailable: a web page draws only into its canvas");
  return nullptr;
}

bool OffscreenContext::MakeCurrent() { return false; }
void OffscreenContext::Bind() {}
bool OffscreenContext::Resize(int, int) { return false; }
int OffscreenContext::width() const { return 0; }
int OffscreenContext::height() const { return 0; }

}  // namespace engine

#include "app/App.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The GPU driver (Mesa's JIT, loaded at run time) keeps memory to the end of the process where the
// leak checker cannot unwind it; the game's own logic is leak-checked by its test programs.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv) {
  // Every thread that allocates would get a malloc arena of its own and keep what it once held
  // (the sound bank's worker, the network and outbox workers, the GL driver's threads); they
  // allocate little once started, so one arena serves them all.
  mallopt(M_ARENA_MAX, 1);
  // Large blocks (a zone's sound bed, a level's navigation data) come and go as levels change. A
  // fixed threshold keeps them mapped on their own and given back whole when freed; the default
  // one rises after the first such free and lets them scatter through the heap instead.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  return app::Main(argc, argv);
}

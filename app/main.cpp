#include "app/App.h"

#if defined(__SANITIZE_ADDRESS__)
// The GPU driver (Mesa's JIT, loaded at run time) keeps memory to the end of the process where the
// leak checker cannot unwind it; the game's own logic is leak-checked by its test programs.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv) { return app::Main(argc, argv); }

// Mesa's software GL driver compiles shaders with LLVM and keeps some of that memory until the
// process ends, in JIT code the leak checker cannot unwind. Leak checks are off in this program
// so a sanitizer build judges our code, not the driver's; AddressSanitizer itself stays on.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

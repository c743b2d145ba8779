// Mesa's software GL driver keeps memory of its LLVM-compiled shaders until the process ends, in
// JIT code the leak checker cannot unwind: leak checks are off here so a sanitizer build judges
// our code, not the driver's. AddressSanitizer itself stays on.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

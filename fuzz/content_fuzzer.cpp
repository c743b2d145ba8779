// libFuzzer program for fuzz::ContentFile (built by `make fuzz`).
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ContentFile(data, size);
  return 0;
}

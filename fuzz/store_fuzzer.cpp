// libFuzzer program for fuzz::StoreFile (built by `make fuzz`).
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StoreFile(data, size);
  return 0;
}

// libFuzzer program for fuzz::ContentFile and fuzz::GameContentFiles (built by `make fuzz`).
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ContentFile(data, size);
  fuzz::GameContentFiles(data, size);
  return 0;
}

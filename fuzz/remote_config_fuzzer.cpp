// libFuzzer program for fuzz::RemoteConfigJson (built by `make fuzz`).
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RemoteConfigJson(data, size);
  return 0;
}

/*
 * Reads the GNU build-id note from the program's own loaded segments and turns it into hex text.
 * Hex passes a string through dl_iterate_phdr to a callback that appends the digits, then keeps
 * the result for later calls.
 */
#include "engine/core/BuildId.h"

#ifndef __EMSCRIPTEN__
#include <elf.h>
#include <link.h>
#endif

#include <cstring>

namespace engine {

#ifdef __EMSCRIPTEN__
const std::string& BuildId::Hex() {
  static const std::string none;
  return none;
}
#else

namespace {
// The first object dl_iterate_phdr reports is the program itself.
int FromProgram(dl_phdr_info* info, size_t, void* data) {
  auto* out = static_cast<std::string*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    // Segment addresses are relative to where the object was loaded, hence the added base.
    const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
    const char* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
      const char* name = p + sizeof(ElfW(Nhdr));
      // Names are padded to 4 bytes: a length of 5 puts the descriptor 8 bytes on.
      const char* desc = name + ((note->n_namesz + 3) & ~3u);
      if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        static const char* kHex = "0123456789abcdef";
        for (unsigned j = 0; j < note->n_descsz; ++j) {
          auto b = static_cast<unsigned char>(desc[j]);
          // High nibble first, so 0xA5 becomes "a5".
          out->push_back(kHex[b >> 4]);
          out->push_back(kHex[b & 15]);
        }
        return 1;
      }
      p = desc + ((note->n_descsz + 3) & ~3u);
    }
  }
  // Non-zero ends the walk, so no shared library's id is appended.
  return 1;  // only the program
}
}  // namespace

const std::string& BuildId::Hex() {
  static const std::string id = [] {
    std::string s;
    dl_iterate_phdr(&FromProgram, &s);
    return s;
  }();
  return id;
}

#endif

}  // namespace engine

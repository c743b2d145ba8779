/*
 * Loads libcurl by name at run time and hands out a table of its functions. Get looks the current
 * name up in a process-wide registry, calls Open on a miss and keeps the outcome, good or bad,
 * under that name. One mutex guards the name and the map and is held through loading, so a second
 * caller waits for the first to finish. SetName only changes which entry later calls use; tables
 * handed out earlier stay valid.
 */
#include "engine/services/CurlLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

#include "engine/services/HttpClient.h"

namespace engine {
namespace {

struct Loaded {
  CurlApi api;
  std::string error;  // empty when api is usable
};

struct Registry {
  std::mutex mu;
  std::string name = HttpClient::kDefaultLibraryName;
  // One entry per name ever asked for; entries live as long as the process.
  std::map<std::string, std::unique_ptr<Loaded>> byName;
};

Registry& R() {
  static Registry r;
  return r;
}

// dlerror returns null when nothing has failed since it was last read; the fallback keeps a null
// pointer out of the message.
std::string DlError(const char* fallback) {
  const char* e = dlerror();
  return e ? e : fallback;
}

// Clears any old loader error first, so the message belongs to this lookup. Only the first missing
// symbol is recorded: with curl_multi_poll and curl_multi_wakeup both absent, the text names
// curl_multi_poll.
template <typename Fn>
bool Resolve(void* handle, const char* symbol, Fn& out, std::string& error) {
  dlerror();
  void* p = dlsym(handle, symbol);
  if (!p) {
    if (error.empty()) error = "it has no " + std::string(symbol) + " (" + DlError("not found") + ")";
    return false;
  }
  out = reinterpret_cast<Fn>(p);
  return true;
}

std::unique_ptr<Loaded> Open(const std::string& name) {
  auto l = std::make_unique<Loaded>();
  // RTLD_NOW makes unresolved functions fail here rather than at a later call; RTLD_LOCAL keeps
  // the library's symbols out of other libraries' lookups.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    l->error = "network library unavailable (" + DlError(name.c_str()) + ")";
    return l;
  }
  CurlApi& a = l->api;
  std::string why;
  bool ok = true;
  ok &= Resolve(handle, "curl_global_init", a.global_init, why);
  ok &= Resolve(handle, "curl_easy_init", a.easy_init, why);
  ok &= Resolve(handle, "curl_easy_setopt", a.easy_setopt, why);
  ok &= Resolve(handle, "curl_easy_getinfo", a.easy_getinfo, why);
  ok &= Resolve(handle, "curl_easy_cleanup", a.easy_cleanup, why);
  ok &= Resolve(handle, "curl_easy_strerror", a.easy_strerror, why);
  ok &= Resolve(handle, "curl_multi_init", a.multi_init, why);
  ok &= Resolve(handle, "curl_multi_cleanup", a.multi_cleanup, why);
  ok &= Resolve(handle, "curl_multi_add_handle", a.multi_add_handle, why);
  ok &= Resolve(handle, "curl_multi_remove_handle", a.multi_remove_handle, why);
  ok &= Resolve(handle, "curl_multi_perform", a.multi_perform, why);
  ok &= Resolve(handle, "curl_multi_info_read", a.multi_info_read, why);
  ok &= Resolve(handle, "curl_multi_poll", a.multi_poll, why);
  ok &= Resolve(handle, "curl_multi_wakeup", a.multi_wakeup, why);
  ok &= Resolve(handle, "curl_multi_strerror", a.multi_strerror, why);
  ok &= Resolve(handle, "curl_slist_append", a.slist_append, why);
  ok &= Resolve(handle, "curl_slist_free_all", a.slist_free_all, why);
  // The handle stays open even on failure: unloading a TLS stack that has started is not safe.
  if (!ok) {
    l->error = "network library unusable: " + name + ": " + why;
    return l;
  }
  // The registry's lock makes this the only libcurl call in flight, as its global start-up needs.
  if (CURLcode c = a.global_init(CURL_GLOBAL_DEFAULT); c != CURLE_OK) {
    // The table is fully resolved by now, but a non-empty error makes Get withhold it.
    l->error = "network library could not start: " + name + ": " + a.easy_strerror(c);
  }
  return l;
}

}  // namespace

const CurlApi* CurlLibrary::Get(std::string* error) {
  Registry& r = R();
  std::lock_guard lock(r.mu);
  // A new name gets a null entry here, which the next line fills; a failed load is also non-null,
  // so it is not tried again.
  std::unique_ptr<Loaded>& entry = r.byName[r.name];
  if (!entry) entry = Open(r.name);
  if (!entry->error.empty()) {
    if (error) *error = entry->error;
    return nullptr;
  }
  return &entry->api;
}

void CurlLibrary::SetName(std::string name) {
  Registry& r = R();
  std::lock_guard lock(r.mu);
  r.name = std::move(name);
}

std::string CurlLibrary::Name() {
  Registry& r = R();
  std::lock_guard lock(r.mu);
  return r.name;
}

}  // namespace engine

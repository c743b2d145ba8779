#pragma once
// libcurl, opened at run time on the first request rather than linked: a run that never talks
// to the network never maps it, nor the TLS and name libraries it pulls in. curl's header gives
// the types, constants and signatures only.
#include <curl/curl.h>

#include <string>

namespace engine {

// The libcurl functions the HTTP client calls, resolved from the opened library.
struct CurlApi {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&curl_multi_strerror) multi_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

class CurlLibrary {
 public:
  // Any thread: the table of the library named by SetName, opened, resolved and globally started
  // on the first call for that name. Null when it cannot be, with *error saying why (the same
  // answer on every later call: a missing library is looked for once). Never unloaded.
  static const CurlApi* Get(std::string* error);

  // Which library later requests open (tests name one that is not there). Any thread.
  static void SetName(std::string name);
  static std::string Name();
};

}  // namespace engine

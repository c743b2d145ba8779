#include "engine/services/HttpClient.h"

#include <mutex>

#include "engine/services/CurlLibrary.h"

namespace engine {

struct HttpClient::Impl {
  // Set once, by the first request, under the lock, which Cancel on another thread also takes.
  std::mutex mu;
  const CurlApi* api = nullptr;
  CURLM* multi = nullptr;
  std::atomic<bool> cancelled{false};

  // The library and this client's multi handle, opened on the first request: null with r.error
  // set when the network library cannot be had.
  const CurlApi* Start(HttpResponse& r) {
    {
      std::lock_guard lock(mu);
      if (multi) return api;
    }
    // Opened outside the lock, so a Cancel meanwhile never waits for the loader.
    std::string error;
    const CurlApi* a = CurlLibrary::Get(&error);
    if (!a) {
      r.error = error;
      return nullptr;
    }
    std::lock_guard lock(mu);
    multi = a->multi_init();
    if (!multi) {
      r.error = "libcurl could not start";
      return nullptr;
    }
    api = a;
    return api;
  }

  CURL* StartRequest(const std::string& url, double timeoutSeconds, double connectTimeoutSeconds,
                     HttpResponse& r);
};

namespace {
std::size_t Discard(char*, std::size_t size, std::size_t n, void*) { return size * n; }

struct BodySink {
  std::string* body;
  std::size_t maxBytes;
  bool tooLong = false;
};
std::size_t Keep(char* data, std::size_t size, std::size_t n, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  if (sink->body->size() + size * n > sink->maxBytes) {
    sink->tooLong = true;
    return 0;  // libcurl stops the transfer
  }
  sink->body->append(data, size * n);
  return size * n;
}
long Ms(double seconds) { return seconds <= 0 ? 0L : static_cast<long>(seconds * 1000.0 + 0.5); }
}  // namespace

// What every request checks and sets before its own options: null, with r saying why, when it
// cannot start. No redirects and only http(s), so a served answer cannot send us elsewhere. The
// URL is checked before the library is opened, so a refused URL never loads it.
CURL* HttpClient::Impl::StartRequest(const std::string& url, double timeoutSeconds,
                                     double connectTimeoutSeconds, HttpResponse& r) {
  if (cancelled.load()) {
    r.cancelled = true;
    return nullptr;
  }
  if (!HttpClient::IsSupportedUrl(url)) {
    r.error = "unsupported URL";
    return nullptr;
  }
  const CurlApi* api = Start(r);
  if (!api) return nullptr;
  CURL* e = api->easy_init();
  if (!e) {
    r.error = "libcurl could not start";
    return nullptr;
  }
  api->easy_setopt(e, CURLOPT_URL, url.c_str());
  api->easy_setopt(e, CURLOPT_TIMEOUT_MS, Ms(timeoutSeconds));
  api->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Ms(connectTimeoutSeconds));
  api->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  api->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  api->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  api->easy_setopt(e, CURLOPT_USERAGENT, "kickabout");
  return e;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
  if (impl_->multi) impl_->api->multi_cleanup(impl_->multi);
}

void HttpClient::SetLibraryName(std::string name) { CurlLibrary::SetName(std::move(name)); }


// The multi interface, so Cancel can wake the wait at once instead of after a timeout.
int HttpClient::Run(void* handle, HttpResponse& r) {
  CURL* e = static_cast<CURL*>(handle);
  const CurlApi& api = *impl_->api;
  char errbuf[CURL_ERROR_SIZE] = {};
  api.easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);
  CURLcode result = CURLE_OK;
  bool done = false;
  if (api.multi_add_handle(impl_->multi, e) != CURLM_OK) {
    r.error = "libcurl could not start the transfer";
    done = true;
    result = CURLE_FAILED_INIT;
  }
  while (!done) {
    if (impl_->cancelled.load()) {
      r.cancelled = true;
      break;
    }
    int running = 0;
    CURLMcode mc = api.multi_perform(impl_->multi, &running);
    if (mc != CURLM_OK) {
      r.error = api.multi_strerror(mc);
      break;
    }
    int left = 0;
    while (CURLMsg* msg = api.multi_info_read(impl_->multi, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == e) {
        result = msg->data.result;
        done = true;
      }
    }
    if (done) break;
    api.multi_poll(impl_->multi, nullptr, 0, 1000, nullptr);
  }
  if (done && r.error.empty()) {
    if (result == CURLE_OK) {
      api.easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.status);
    } else {
      r.error = errbuf[0] ? errbuf : api.easy_strerror(result);
    }
  }
  api.easy_setopt(e, CURLOPT_ERRORBUFFER, nullptr);
  return static_cast<int>(result);
}

void HttpClient::Cancel() {
  impl_->cancelled.store(true);
  std::lock_guard lock(impl_->mu);
  if (impl_->multi) impl_->api->multi_wakeup(impl_->multi);
}

HttpResponse HttpClient::PostJson(const std::string& url, const std::string& body, double timeoutSeconds,
                                  double connectTimeoutSeconds) {
  HttpResponse r;
  CURL* e = impl_->StartRequest(url, timeoutSeconds, connectTimeoutSeconds, r);
  if (!e) return r;
  const CurlApi& api = *impl_->api;
  curl_slist* headers = nullptr;
  headers = api.slist_append(headers, "Content-Type: application/json");
  // No "Expect: 100-continue" round trip for larger batches.
  headers = api.slist_append(headers, "Expect:");
  api.easy_setopt(e, CURLOPT_POST, 1L);
  api.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  api.easy_setopt(e, CURLOPT_POSTFIELDS, body.data());
  api.easy_setopt(e, CURLOPT_HTTPHEADER, headers);
  api.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Discard);

  Run(e, r);
  api.multi_remove_handle(impl_->multi, e);
  api.easy_cleanup(e);
  api.slist_free_all(headers);
  return r;
}

HttpResponse HttpClient::Get(const std::string& url, double timeoutSeconds, double connectTimeoutSeconds,
                             std::size_t maxBytes) {
  HttpResponse r;
  CURL* e = impl_->StartRequest(url, timeoutSeconds, connectTimeoutSeconds, r);
  if (!e) return r;
  const CurlApi& api = *impl_->api;
  BodySink sink{&r.body, maxBytes};
  api.easy_setopt(e, CURLOPT_HTTPGET, 1L);
  api.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  api.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Keep);
  api.easy_setopt(e, CURLOPT_WRITEDATA, &sink);
  const int result = Run(e, r);
  if (sink.tooLong || result == CURLE_FILESIZE_EXCEEDED) {
    r.error = "answer longer than " + std::to_string(maxBytes) + " bytes";
    r.body.clear();
  }
  api.multi_remove_handle(impl_->multi, e);
  api.easy_cleanup(e);
  return r;
}

}  // namespace engine

#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::atomic<bool> cancelled{false};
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

// What every request checks and sets before its own options: null, with r saying why, when it
// cannot start. No redirects and only http(s), so a served answer cannot send us elsewhere.
CURL* StartRequest(CURLM* multi, bool cancelled, const std::string& url, double timeoutSeconds,
                   double connectTimeoutSeconds, HttpResponse& r) {
  if (cancelled) {
    r.cancelled = true;
    return nullptr;
  }
  if (!HttpClient::IsSupportedUrl(url)) {
    r.error = "unsupported URL";
    return nullptr;
  }
  CURL* e = multi ? curl_easy_init() : nullptr;
  if (!e) {
    r.error = "libcurl could not start";
    return nullptr;
  }
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Ms(timeoutSeconds));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Ms(connectTimeoutSeconds));
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "kickabout");
  return e;
}
}  // namespace

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  // Not thread-safe in every libcurl build: done once, from the thread that makes the client.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

bool HttpClient::IsSupportedUrl(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// The multi interface, so Cancel can wake the wait at once instead of after a timeout.
int HttpClient::Run(void* handle, HttpResponse& r) {
  CURL* e = static_cast<CURL*>(handle);
  char errbuf[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);
  CURLcode result = CURLE_OK;
  bool done = false;
  if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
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
    CURLMcode mc = curl_multi_perform(impl_->multi, &running);
    if (mc != CURLM_OK) {
      r.error = curl_multi_strerror(mc);
      break;
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == e) {
        result = msg->data.result;
        done = true;
      }
    }
    if (done) break;
    curl_multi_poll(impl_->multi, nullptr, 0, 1000, nullptr);
  }
  if (done && r.error.empty()) {
    if (result == CURLE_OK) {
      curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.status);
    } else {
      r.error = errbuf[0] ? errbuf : curl_easy_strerror(result);
    }
  }
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, nullptr);
  return static_cast<int>(result);
}

void HttpClient::Cancel() {
  impl_->cancelled.store(true);
  if (impl_->multi) curl_multi_wakeup(impl_->multi);
}

HttpResponse HttpClient::PostJson(const std::string& url, const std::string& body, double timeoutSeconds,
                                  double connectTimeoutSeconds) {
  HttpResponse r;
  CURL* e = StartRequest(impl_->multi, impl_->cancelled.load(), url, timeoutSeconds, connectTimeoutSeconds, r);
  if (!e) return r;
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Content-Type: application/json");
  // No "Expect: 100-continue" round trip for larger batches.
  headers = curl_slist_append(headers, "Expect:");
  curl_easy_setopt(e, CURLOPT_POST, 1L);
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Discard);

  Run(e, r);
  curl_multi_remove_handle(impl_->multi, e);
  curl_easy_cleanup(e);
  curl_slist_free_all(headers);
  return r;
}

HttpResponse HttpClient::Get(const std::string& url, double timeoutSeconds, double connectTimeoutSeconds,
                             std::size_t maxBytes) {
  HttpResponse r;
  CURL* e = StartRequest(impl_->multi, impl_->cancelled.load(), url, timeoutSeconds, connectTimeoutSeconds, r);
  if (!e) return r;
  BodySink sink{&r.body, maxBytes};
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Keep);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
  const int result = Run(e, r);
  if (sink.tooLong || result == CURLE_FILESIZE_EXCEEDED) {
    r.error = "answer longer than " + std::to_string(maxBytes) + " bytes";
    r.body.clear();
  }
  curl_multi_remove_handle(impl_->multi, e);
  curl_easy_cleanup(e);
  return r;
}

}  // namespace engine

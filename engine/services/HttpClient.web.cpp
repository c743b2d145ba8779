/*
 * Sends requests through the browser's fetch and hands the answers to callbacks later. The async
 * calls first look at the cancel flag and the URL, then either start a fetch or queue a ready
 * refusal. Both routes put a record under a fresh id into one map shared by all clients, and only
 * that id goes through the C callback. The callback takes the record out of the map before it runs
 * done, so erasing a record is enough to silence it. The blocking forms never fetch and return a
 * refusal at once.
 */
#include "engine/services/HttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// The page's form of the client: the browser's fetch, asynchronous, answered between frames.
namespace engine {

namespace {
struct Request {
  HttpClient::Done done;
  std::size_t maxBytes = 0;
  std::string body;  // kept until the request has been sent
  emscripten_fetch_t* fetch = nullptr;
  const void* owner = nullptr;
  std::optional<HttpResponse> ready;  // an answer known without asking
};
// Requests in flight by id: a callback of a request that was cancelled finds nothing.
std::unordered_map<unsigned, Request>& InFlight() {
  static std::unordered_map<unsigned, Request> requests;
  return requests;
}
unsigned g_nextId = 1;

// Shared end of a fetch. An HTTP error such as 404 arrives through OnError with its status set, so
// it keeps that status and its body and leaves error empty; only status 0 counts as a network
// failure.
void Finish(emscripten_fetch_t* f, bool succeeded) {
  const unsigned id = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(f->userData));
  auto it = InFlight().find(id);
  if (it == InFlight().end()) {
    emscripten_fetch_close(f);
    return;
  }
  // Moved out and erased before done runs, so done may start or cancel requests without touching
  // this record.
  Request req = std::move(it->second);
  InFlight().erase(it);
  HttpResponse r;
  r.status = f->status;
  if (f->status == 0) {
    r.error = f->statusText[0] ? std::string("network error (") + f->statusText + ")"
                               : "network error (refused, timed out or blocked by CORS)";
  } else if (succeeded || f->status >= 200) {
    // maxBytes 0 turns the check off, as PostJsonAsync does; otherwise an answer of exactly
    // maxBytes still passes.
    if (req.maxBytes > 0 && static_cast<std::size_t>(f->numBytes) > req.maxBytes) {
      r.error = "answer longer than " + std::to_string(req.maxBytes) + " bytes";
    } else if (f->data && f->numBytes > 0) {
      r.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
    }
  }
  emscripten_fetch_close(f);
  if (req.done) req.done(std::move(r));
}

void OnSuccess(emscripten_fetch_t* f) { Finish(f, true); }
void OnError(emscripten_fetch_t* f) { Finish(f, false); }

void Start(const void* owner, const char* method, const std::string& url, std::string body, double timeoutSeconds,
           std::size_t maxBytes, HttpClient::Done done) {
  const unsigned id = g_nextId++;
  Request& req = InFlight()[id];
  req.done = std::move(done);
  req.maxBytes = maxBytes;
  req.body = std::move(body);
  req.owner = owner;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, method, sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  static const char* kJsonHeaders[] = {"Content-Type", "application/json", nullptr};
  if (!req.body.empty()) {
    attr.requestHeaders = kJsonHeaders;
    // The pointer is into the string held by the map: a short string keeps its bytes inside the
    // object, so one taken before the move would dangle.
    attr.requestData = req.body.data();
    attr.requestDataSize = req.body.size();
  }
  // 2.5 seconds become 2500 ms; zero or less gives 0, no time limit.
  attr.timeoutMSecs = timeoutSeconds > 0 ? static_cast<unsigned long>(timeoutSeconds * 1000) : 0;
  attr.userData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
  attr.onsuccess = OnSuccess;
  attr.onerror = OnError;
  req.fetch = emscripten_fetch(&attr, url.c_str());
}

void DropRequestsOf(const void* owner) {
  for (auto it = InFlight().begin(); it != InFlight().end();) {
    if (it->second.owner == owner) it = InFlight().erase(it);  // its callback closes the fetch
    else ++it;
  }
}
}  // namespace

struct HttpClient::Impl {
  bool cancelled = false;
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() { DropRequestsOf(this); }

void HttpClient::SetLibraryName(std::string) {}

void HttpClient::Cancel() {
  impl_->cancelled = true;
  DropRequestsOf(this);
}

namespace {
// An answer known at once is still given later, like every other (and not after a Cancel).
void Later(const void* owner, HttpClient::Done done, HttpResponse r) {
  const unsigned id = g_nextId++;
  Request& req = InFlight()[id];
  req.done = std::move(done);
  req.owner = owner;
  req.ready = std::move(r);
  // A delay of 0 still runs after the current call has returned to the browser, so done never runs
  // inside the caller. The lookup by id fails if Cancel erased the record meanwhile.
  emscripten_async_call([](void* p) {
    auto it = InFlight().find(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)));
    if (it == InFlight().end()) return;
    Request req = std::move(it->second);
    InFlight().erase(it);
    req.done(std::move(*req.ready));
  }, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)), 0);
}

// Cancellation wins over a bad URL. The last text is reached by the blocking calls alone, since
// the async ones come here only with a refused URL.
HttpResponse Refused(bool cancelled, const std::string& url) {
  HttpResponse r;
  if (cancelled) r.cancelled = true;
  else if (!HttpClient::IsSupportedUrl(url)) r.error = "unsupported URL";
  else r.error = "a web page cannot wait for an answer";
  return r;
}
}  // namespace

HttpResponse HttpClient::PostJson(const std::string& url, const std::string&, double, double) {
  return Refused(impl_->cancelled, url);
}

HttpResponse HttpClient::Get(const std::string& url, double, double, std::size_t) {
  return Refused(impl_->cancelled, url);
}

void HttpClient::PostJsonAsync(const std::string& url, const std::string& body, double timeoutSeconds, Done done) {
  if (impl_->cancelled || !IsSupportedUrl(url)) {
    if (!impl_->cancelled) Later(this, std::move(done), Refused(false, url));
    return;
  }
  Start(this, "POST", url, body, timeoutSeconds, 0, std::move(done));
}

void HttpClient::GetAsync(const std::string& url, double timeoutSeconds, std::size_t maxBytes, Done done) {
  if (impl_->cancelled || !IsSupportedUrl(url)) {
    if (!impl_->cancelled) Later(this, std::move(done), Refused(false, url));
    return;
  }
  Start(this, "GET", url, {}, timeoutSeconds, maxBytes, std::move(done));
}

}  // namespace engine

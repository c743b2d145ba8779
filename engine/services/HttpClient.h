#pragma once
// Blocking HTTP requests for a background thread, that another thread can cut short at once.
// The network library is opened by the first request, not by the client: when it cannot be,
// every request fails with an error saying so and the caller's usual failure path takes over.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpResponse {
  long status = 0;        // HTTP status; 0 when no answer was read
  std::string error;      // transport failure (refused, timed out, not HTTP, ...); empty on an answer
  bool cancelled = false;
  std::string body;       // the answer's body (GET only)
  bool ok() const { return error.empty() && !cancelled && status >= 200 && status < 300; }
};

class HttpClient {
 public:
  // libcurl's run-time name, the library requests open unless told otherwise.
  static constexpr const char* kDefaultLibraryName = "libcurl.so.4";

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Only http:// and https:// URLs; redirects are not followed.
  static bool IsSupportedUrl(const std::string& url);
  // The URL as a log line may show it: a user name and password, the query's values and the
  // fragment (where tokens travel) become "***".
  static std::string Redacted(const std::string& url);
  // The network library's file name, for clients' later first requests (tests name a missing one).
  static void SetLibraryName(std::string name);

  HttpResponse PostJson(const std::string& url, const std::string& body, double timeoutSeconds,
                        double connectTimeoutSeconds);
  // The body is kept up to maxBytes; a longer one is cut off with an error.
  HttpResponse Get(const std::string& url, double timeoutSeconds, double connectTimeoutSeconds,
                   std::size_t maxBytes);
  // Any thread: aborts the transfer in progress and every later one.
  void Cancel();

#if defined(__EMSCRIPTEN__)
  // A page's one thread cannot wait for an answer: there the blocking forms fail at once and
  // these go through the browser's fetch (CORS as the server allows). `done` runs later on the
  // page's thread, between frames, never inside the call; after Cancel or the client's end it
  // does not run at all.
  using Done = std::function<void(HttpResponse)>;
  void PostJsonAsync(const std::string& url, const std::string& body, double timeoutSeconds, Done done);
  void GetAsync(const std::string& url, double timeoutSeconds, std::size_t maxBytes, Done done);
#endif

 private:
  // Returns libcurl's result code.
  int Run(void* curlHandle, HttpResponse& response);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

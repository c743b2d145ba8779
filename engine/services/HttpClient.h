#pragma once
// Blocking HTTP requests for a background thread, that another thread can cut short at once.
#include <atomic>
#include <cstddef>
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
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Only http:// and https:// URLs; redirects are not followed.
  static bool IsSupportedUrl(const std::string& url);

  HttpResponse PostJson(const std::string& url, const std::string& body, double timeoutSeconds,
                        double connectTimeoutSeconds);
  // The body is kept up to maxBytes; a longer one is cut off with an error.
  HttpResponse Get(const std::string& url, double timeoutSeconds, double connectTimeoutSeconds,
                   std::size_t maxBytes);
  // Any thread: aborts the transfer in progress and every later one.
  void Cancel();

 private:
  // Returns libcurl's result code.
  int Run(void* curlHandle, HttpResponse& response);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

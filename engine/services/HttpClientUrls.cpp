#include "engine/services/HttpClient.h"

// What both forms of the client (libcurl on the desktop, the browser's fetch in a page) read URLs
// with: which they take, and how a log line shows one.
namespace engine {

std::string HttpClient::Redacted(const std::string& url) {
  std::string out = url;
  std::size_t scheme = out.find("://");
  std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  std::size_t hostEnd = out.find_first_of("/?#", hostStart);
  if (hostEnd == std::string::npos) hostEnd = out.size();
  std::size_t at = out.rfind('@', hostEnd - 1);
  if (at != std::string::npos && at >= hostStart && hostEnd > hostStart) {
    out.replace(hostStart, at - hostStart, "***");
    hostEnd -= at - hostStart - 3;
  }
  std::size_t hash = out.find('#', hostEnd);
  if (hash != std::string::npos) out.replace(hash + 1, std::string::npos, "***");
  std::size_t q = out.find('?', hostEnd);
  if (q == std::string::npos) return out;
  const std::size_t end = out.find('#', q) == std::string::npos ? out.size() : out.find('#', q);
  std::string query = out.substr(q + 1, end - q - 1), shown;
  for (std::size_t from = 0; from <= query.size();) {
    std::size_t amp = query.find('&', from);
    if (amp == std::string::npos) amp = query.size();
    std::string part = query.substr(from, amp - from);
    std::size_t eq = part.find('=');
    if (!shown.empty()) shown += '&';
    shown += eq == std::string::npos ? (part.empty() ? part : "***") : part.substr(0, eq + 1) + "***";
    from = amp + 1;
  }
  return out.substr(0, q + 1) + shown + out.substr(end);
}

bool HttpClient::IsSupportedUrl(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace engine

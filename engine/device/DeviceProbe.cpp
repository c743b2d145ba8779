/*
 * Reads memory, graphics, processors, system, battery and network from /proc, /sys and system
 * calls, or from the browser's navigator in an Emscripten build. Native calls read afresh each
 * time; the browser's battery level is remembered in Module. A value that cannot be had comes back
 * as an empty optional, -1 or a modest fallback, leaving larger defaults to the caller. For the
 * network, Interfaces gathers one entry per name and Classify reduces them to a single answer, so
 * the rule can also run on made-up lists.
 */
#include "engine/device/DeviceProbe.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/utsname.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace engine {
namespace {
namespace fs = std::filesystem;

std::optional<std::string> ReadSmallFile(const fs::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

std::string Trim(std::string s) {
  auto space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.back())) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && space(s[i])) ++i;
  return s.substr(i);
}

// Parses the whole trimmed text or nothing: 85 with a newline gives 85, while "85%", empty text, a
// number too large for T, or a minus sign with an unsigned T give none. from_chars skips no
// leading whitespace, hence the trim.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
  std::string t = Trim(text);
  T v{};
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

#if defined(__EMSCRIPTEN__)
// In a page the browser is the machine: what its navigator tells (memory in whole gigabytes where
// it says at all, the user agent, the battery once its promise has answered, on-line or not).
EM_JS(int, ka_browser_memory_mb, (), {
  var gb = (typeof navigator !== "undefined" && navigator.deviceMemory) || 0;
  return Math.round(gb * 1024);
});
EM_JS(int, ka_browser_processors, (), {
  return (typeof navigator !== "undefined" && navigator.hardwareConcurrency) || 0;
});
// The text is copied into the heap with one extra byte for the terminator; the caller owns it and
// must free it.
EM_JS(char*, ka_browser_user_agent, (), {
  var ua = (typeof navigator !== "undefined" && navigator.userAgent) || "a web browser";
  var n = lengthBytesUTF8(ua) + 1;
  var p = _malloc(n);
  stringToUTF8(ua, p, n);
  return p;
});
// Percent 0..100, or -1 while unknown; the first call asks, later ones read the answer.
EM_JS(int, ka_browser_battery, (), {
  if (Module["kaBattery"] === undefined) {
    // Set before asking, so calls made while the promise is pending return -1 and do not ask
    // again.
    Module["kaBattery"] = -1;
    // A missing navigator throws here and a refused promise lands in the empty handler; both leave
    // -1.
    try {
      if (navigator.getBattery) navigator.getBattery().then(function(b) {
        var read = function() { Module["kaBattery"] = Math.round(b.level * 100); };
        read();
        b.addEventListener("levelchange", read);
      }, function() {});
    } catch (e) {}
  }
  return Module["kaBattery"];
});
// 0 off line, 1 on line, 2 on line over a cellular connection (where the browser tells).
EM_JS(int, ka_browser_network, (), {
  if (typeof navigator === "undefined" || navigator.onLine === false) return 0;
  var c = navigator.connection;
  return c && c.type === "cellular" ? 2 : 1;
});
#endif
}  // namespace

std::optional<int> DeviceProbe::MemoryMB(const std::string& meminfoPath) {
#if defined(__EMSCRIPTEN__)
  (void)meminfoPath;
  if (int mb = ka_browser_memory_mb(); mb > 0) return mb;
  return std::nullopt;
#endif
  std::ifstream in(meminfoPath);
  std::string line;
  while (std::getline(in, line)) {
    // "MemTotal:       24678068 kB"
    if (!StartsWith(line, "MemTotal:")) continue;
    std::istringstream fields(line.substr(9));
    std::int64_t kb = 0;
    std::string unit;
    if (!(fields >> kb) || kb <= 0) return std::nullopt;
    fields >> unit;
    // A missing unit passes as kB, but any other unit is refused rather than misread.
    if (!unit.empty() && unit != "kB") return std::nullopt;
    // Whole megabytes, rounded down: 24678068 kB gives 24099. The cap keeps the cast within int.
    return static_cast<int>(std::min<std::int64_t>(kb / 1024, INT32_MAX));
  }
  return std::nullopt;
}

std::optional<int> DeviceProbe::GraphicsMemoryMB(const std::string& drmDir) {
#if defined(__EMSCRIPTEN__)
  (void)drmDir;
  return std::nullopt;  // WebGL does not tell
#endif
  std::error_code ec;
  std::optional<int> best;
  // The error-code overloads report failure without throwing: a missing directory skips the loop,
  // and a failure midway ends it with the best card found so far.
  for (fs::directory_iterator it(drmDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // card0, card1 ...; connectors (card0-HDMI-A-1) carry no memory figure.
    if (!StartsWith(name, "card") || name.find('-') != std::string::npos) continue;
    auto text = ReadSmallFile(it->path() / "device" / "mem_info_vram_total");
    if (!text) continue;
    auto bytes = ParseNumber<std::uint64_t>(*text);
    if (!bytes || *bytes == 0) continue;
    int mb = static_cast<int>(std::min<std::uint64_t>(*bytes >> 20, INT32_MAX));
    if (!best || mb > *best) best = mb;
  }
  return best;
}

int DeviceProbe::ProcessorCount() {
#if defined(__EMSCRIPTEN__)
  if (int n = ka_browser_processors(); n > 0) return n;
#endif
  unsigned n = std::thread::hardware_concurrency();  // 0 when the library cannot tell
  return n == 0 ? 1 : static_cast<int>(n);
}

std::string DeviceProbe::OperatingSystem() {
#if defined(__EMSCRIPTEN__)
  char* ua = ka_browser_user_agent();
  std::string text = ua;
  std::free(ua);
  return text;
#endif
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

float DeviceProbe::BatteryLevel(const std::string& powerSupplyDir) {
#if defined(__EMSCRIPTEN__)
  (void)powerSupplyDir;
  int percent = ka_browser_battery();
  return percent < 0 ? -1.0f : static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
#endif
  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(powerSupplyDir, ec), end; !ec && it != end; it.increment(ec)) {
    entries.push_back(it->path());
  }
  double sum = 0;
  int count = 0;
  for (const fs::path& p : entries) {
    std::string name = p.filename().string();
    auto type = ReadSmallFile(p / "type");
    // Either sign is enough, so a battery with another name counts through its type file, whose
    // trailing newline Trim removes.
    bool battery = StartsWith(name, "BAT") || (type && Trim(*type) == "Battery");
    if (!battery) continue;  // mains adapters, USB supplies
    auto text = ReadSmallFile(p / "capacity");
    if (!text) continue;
    auto percent = ParseNumber<int>(*text);
    if (!percent) continue;
    // Batteries without a readable capacity were skipped above, so they do not pull the mean down.
    // 80 and 40 give 0.6, and 105 counts as 1.
    sum += std::clamp(*percent, 0, 100) / 100.0;
    ++count;
  }
  return count == 0 ? -1.0f : static_cast<float>(sum / count);
}

std::vector<DeviceProbe::NetInterface> DeviceProbe::Interfaces() {
  std::vector<NetInterface> out;
#if defined(__EMSCRIPTEN__)
  // The browser's connection, named as Classify names a cellular link or any other.
  const int network = ka_browser_network();
  // With network 0 the entry is down and without address, which Classify reads as not reachable; 2
  // gives the wwan prefix it takes for cellular.
  out.push_back({network == 2 ? "wwan-browser" : "browser", network > 0, false, network > 0});
  return out;
#endif
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  std::map<std::string, NetInterface> byName;
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_name == nullptr) continue;
    // getifaddrs lists an interface once per address, so records are merged by name. The flags are
    // simply set again, but hasAddress is only ever raised, so a link-local record after a
    // routable one does not clear it.
    NetInterface& n = byName[a->ifa_name];
    n.name = a->ifa_name;
    n.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
    n.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
    if (a->ifa_addr == nullptr) continue;
    if (a->ifa_addr->sa_family == AF_INET) {
      auto* in4 = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
      // Host byte order puts the first two octets in the upper 16 bits, where the shift below can
      // compare them.
      std::uint32_t ip = ntohl(in4->sin_addr.s_addr);
      bool linkLocal = (ip >> 16) == 0xA9FE;  // 169.254/16: no DHCP answer, no network
      if (ip != 0 && !linkLocal) n.hasAddress = true;
    } else if (a->ifa_addr->sa_family == AF_INET6) {
      auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
      if (!IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) && !IN6_IS_ADDR_UNSPECIFIED(&in6->sin6_addr)) {
        n.hasAddress = true;
      }
    }
  }
  freeifaddrs(list);
  for (auto& [name, n] : byName) out.push_back(std::move(n));
  return out;
}

// A usable non-cellular link returns at once, so it wins whatever the order: wwan0 then wlan0
// gives the local network, wwan0 alone carrier data. An empty list, as Interfaces gives when
// getifaddrs fails, is not reachable.
Reachability DeviceProbe::Classify(const std::vector<NetInterface>& interfaces) {
  bool carrier = false;
  for (const NetInterface& n : interfaces) {
    if (!n.up || n.loopback || !n.hasAddress) continue;
    bool cellular =
        StartsWith(n.name, "wwan") || StartsWith(n.name, "rmnet") || StartsWith(n.name, "ppp");
    if (!cellular) return Reachability::ViaLocalAreaNetwork;
    carrier = true;
  }
  return carrier ? Reachability::ViaCarrierData : Reachability::NotReachable;
}

}  // namespace engine

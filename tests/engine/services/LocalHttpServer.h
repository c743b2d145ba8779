/*
 * The constructor opens the listening socket and starts one thread, which serves connections one
 * after another: it reads the request, asks the plan for a reply, records the body and answers.
 * Callers read the counter and copies of the bodies from their own threads, so the counter and the
 * stop flag are atomic and the lists are guarded by a mutex. Waits on sockets are cut into 20 ms
 * polls so that the thread notices a stop or the deadline soon. Check ok() before using url().
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the uploader's tests and benchmark: it answers each
// request as its plan says (200, 500, bytes that are not HTTP, or no answer at all) and
// records the bodies. Loopback only; it stops by itself after a request budget or a lifetime,
// and at destruction.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace servicestest {

enum class Reply { Ok, ServerError, Garbage, Hang };

class LocalHttpServer {
 public:
  using Plan = std::function<Reply(int requestIndex)>;

  // The plan gets indexes counting from 0 and runs on the server thread, so whatever it captures
  // must outlive the server and be fit for use from another thread. If the socket cannot be set
  // up, the port stays 0 and no thread starts.
  explicit LocalHttpServer(Plan plan, double lifetimeSeconds = 30, int maxRequests = 10000)
      : plan_(std::move(plan)), maxRequests_(maxRequests) {
    deadline_ = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(lifetimeSeconds));
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back below; servers running
    // at once do not collide.
    addr.sin_port = 0;
    if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_, 16) != 0)
      return;
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalHttpServer() { Stop(); }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  bool ok() const { return port_ != 0; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
  int requests() const { return requests_.load(); }
  // Bodies of the requests answered with 200 / of every request read, in arrival order.
  std::vector<std::string> okBodies() const {
    std::lock_guard lk(mu_);
    return okBodies_;
  }
  std::vector<std::string> allBodies() const {
    std::lock_guard lk(mu_);
    return allBodies_;
  }
  // The thread is joined before the listening socket is closed, because Serve still polls it. A
  // second call does nothing, so stopping by hand before destruction is fine.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) close(listen_);
    listen_ = -1;
  }

 private:
  bool Expired() const { return stop_ || std::chrono::steady_clock::now() > deadline_; }

  // Reads one request (headers, then Content-Length bytes of body); false if it never completes.
  bool ReadRequest(int fd, std::string* body) {
    std::string data;
    char buf[8192];
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Expired() && std::chrono::steady_clock::now() < giveUp) {
      std::size_t end = data.find("\r\n\r\n");
      if (end != std::string::npos) {
        // A request without a Content-Length header counts as having an empty body.
        std::size_t length = 0;
        std::string head = data.substr(0, end);
        // Header names are case-insensitive, so the search runs on a lower-case copy.
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
        std::size_t at = head.find("content-length:");
        // 15 is the length of "content-length:"; strtoul skips the space after it.
        if (at != std::string::npos) length = std::strtoul(head.c_str() + at + 15, nullptr, 10);
        // The 4 is the blank line that ends the headers: with end = 100 and a length of 20, the
        // request is complete at 124 bytes.
        if (data.size() >= end + 4 + length) {
          *body = data.substr(end + 4, length);
          return true;
        }
      }
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      ssize_t got = recv(fd, buf, sizeof buf, 0);
      if (got <= 0) return false;
      data.append(buf, static_cast<std::size_t>(got));
    }
    return false;
  }

  static void SendAll(int fd, const std::string& s) {
    std::size_t off = 0;
    while (off < s.size()) {
      // MSG_NOSIGNAL turns a client that has hung up into an error return; otherwise SIGPIPE could
      // end the test process.
      ssize_t n = send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return;
      off += static_cast<std::size_t>(n);
    }
  }

  void Serve() {
    std::vector<int> hung;
    while (!Expired() && requests_.load() < maxRequests_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      std::string body;
      // A request that never completed is neither recorded nor counted, so the next one gets the
      // same index.
      if (!ReadRequest(fd, &body)) {
        close(fd);
        continue;
      }
      int index = requests_.load();
      Reply r = plan_(index);
      {
        std::lock_guard lk(mu_);
        allBodies_.push_back(body);
        if (r == Reply::Ok) okBodies_.push_back(body);
      }
      // Counted after the body is stored and before the reply goes out, so whoever sees the new
      // count or the answer also finds the body.
      requests_.fetch_add(1);
      switch (r) {
        case Reply::Ok:
          SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
          break;
        case Reply::ServerError:
          SendAll(fd, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
          break;
        case Reply::Garbage:
          SendAll(fd, "\x01\x02 not a web server at all \xff\r\n\r\n");
          break;
        case Reply::Hang:
          hung.push_back(fd);  // held open, never answered, until the server stops
          // Skips the close below; the descriptor is closed after the loop.
          continue;
      }
      close(fd);
    }
    for (int fd : hung) close(fd);
  }

  Plan plan_;
  int maxRequests_;
  std::chrono::steady_clock::time_point deadline_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  // Mutable so that the const accessors can lock it.
  mutable std::mutex mu_;
  std::vector<std::string> okBodies_, allBodies_;
  std::thread thread_;
};

}  // namespace servicestest

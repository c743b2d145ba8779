#pragma once
// A real HTTP server on 127.0.0.1 (cpp-httplib) that serves GET /config as the test sets it:
// any status, any body, a delay, with or without a length up front. Stopped at destruction.
// Tests that include it link cpp-httplib.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

// Serves /config as the test sets it; stopped at destruction.
class ConfigServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    double delaySeconds = 0;
    bool chunked = false;  // no length up front
  };

  ConfigServer() {
    server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      Answer a;
      {
        std::lock_guard lock(mu_);
        a = answer_;
        ++requests_;
      }
      if (a.delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(a.delaySeconds));
      res.status = a.status;
      if (a.chunked) {
        auto body = std::make_shared<std::string>(a.body);
        res.set_chunked_content_provider("application/json", [body](size_t offset, httplib::DataSink& sink) {
          const size_t chunk = std::min<size_t>(16 * 1024, body->size() - offset);
          if (chunk == 0) {
            sink.done();
            return true;
          }
          return sink.write(body->data() + offset, chunk);
        });
      } else {
        res.set_content(a.body, "application/json");
      }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ConfigServer() {
    server_.stop();
    thread_.join();
  }
  void Set(Answer a) {
    std::lock_guard lock(mu_);
    answer_ = std::move(a);
  }
  int requests() {
    std::lock_guard lock(mu_);
    return requests_;
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mu_;
  Answer answer_;
  int requests_ = 0;
};

}  // namespace testing_support

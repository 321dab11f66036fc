#pragma once
// A cpp-httplib server on a loopback address (127.0.0.1 unless told otherwise) and a free port,
// listening on its own thread from construction until Stop or destruction. Routes are registered
// before it starts.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <httplib.h>

namespace TestHarness {

class LoopbackServer {
  public:
    using Routes = std::function<void(httplib::Server&)>;

    explicit LoopbackServer(const Routes& routes, std::string address = "127.0.0.1")
        : LoopbackServer(std::make_unique<httplib::Server>(), routes, std::move(address)) {}
    LoopbackServer(const std::string& certificateFile, const std::string& keyFile,
                   const Routes& routes)
        : LoopbackServer(
              std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str()),
              routes, "127.0.0.1") {}
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer() { Stop(); }

    // Not positive when the address could not be bound.
    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string Url(std::string_view path) const {
        const std::string host =
            address_.find(':') != std::string::npos ? "[" + address_ + "]" : address_;
        return "http://" + host + ":" + std::to_string(port_) + std::string(path);
    }
    void Stop() {
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }

  private:
    LoopbackServer(std::unique_ptr<httplib::Server> server, const Routes& routes,
                   std::string address)
        : server_(std::move(server)), address_(std::move(address)) {
        server_->set_keep_alive_timeout(1);
        routes(*server_);
        port_ = server_->bind_to_any_port(address_);
        if (port_ > 0) {
            thread_ = std::thread([this] { server_->listen_after_bind(); });
            // stop() only reaches a server whose accept loop runs.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!server_->is_running() && std::chrono::steady_clock::now() < limit) {
                std::this_thread::yield();
            }
        }
    }

    std::unique_ptr<httplib::Server> server_;
    std::string address_;
    int port_ = -1;
    std::thread thread_;
};

// Holds server handlers back until opened (or until a safety limit passes).
class Gate {
  public:
    void Wait() {
        std::unique_lock lock(mutex_);
        opened_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
    }
    void Open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace TestHarness

#pragma once
// HttpClientManager: the publish/subscribe uploader's HTTP layer. One client with one persistent
// connection sends the queued requests strictly one after the other, in the order they were
// queued: a request leaves only once the one before it has its reply or has failed. Transfers run
// on the manager's own worker thread (libcurl); each reply reaches its caller on the main thread,
// through the main-thread executor.
//
// Addresses resolve only through the engine's host map, as the engine's web transport does (a
// host name goes to its mapped loopback address, no socket reaches beyond loopback), and TLS 1.2
// or later is required, verified against the system's CA bundle or the transport's CA file. Each
// request is bounded by a connect time-out and a total time-out.
//
//   HttpClientManager::Instance().PostJsonAsync(url, body, headers,
//       [](HttpResponseMessage reply) { ... });
#include <chrono>
#include <memory>
#include <string>

#include "sdk/services/Cloud/Google/QueueModel.h"

namespace Vorlin::Cloud::Sdk::Google {

class HttpClientManager {
  public:
    struct Timeouts {
        std::chrono::milliseconds connect{10'000};
        std::chrono::milliseconds total{30'000};
    };

    // The manager, made on first use (main thread).
    [[nodiscard]] static HttpClientManager& Instance();
    // Drops the manager: a transfer under way is aborted, queued requests get no reply. Also run
    // by ResetServiceState.
    static void Reset();

    // A fresh, empty header set.
    [[nodiscard]] static HttpRequestHeaders RequestHeaders() { return {}; }

    // POSTs the JSON text as UTF-8 with Accept "application/json" added to the headers.
    void PostJsonAsync(const std::string& endpoint, std::string json, HttpRequestHeaders headers,
                       QueueModel::ReplyTask onReply);
    // Queues a POST of the content and hands its reply (or failure) to onReply.
    void PostAsync(const std::string& endpoint, std::string content, std::string contentType,
                   HttpRequestHeaders headers, QueueModel::ReplyTask onReply);

    // Apply to requests that start afterwards.
    void SetTimeouts(Timeouts timeouts);
    [[nodiscard]] Timeouts timeouts() const;

    HttpClientManager(const HttpClientManager&) = delete;
    HttpClientManager& operator=(const HttpClientManager&) = delete;
    ~HttpClientManager();

    struct Impl;

  private:
    HttpClientManager();
    static HttpRequestMessage CreatePostMessage(const std::string& endpoint, std::string content,
                                                std::string contentType,
                                                HttpRequestHeaders headers);

    std::unique_ptr<Impl> impl_;
};

}  // namespace Vorlin::Cloud::Sdk::Google

#pragma once
// The engine's HTTP facility: one per runtime, in its context, made on first use. Transfers run on
// a worker thread (libcurl) and complete on the main thread, in the input phase of a frame; when
// the runtime shuts down every transfer still running is aborted ("Request aborted").
//
// Host names resolve only through hosts() (see HostMap); redirects are not followed; only
// http and https are spoken; TLS verifies the peer against the system's CA bundle or the CA
// file set here.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>

#include "platform/engine/Signal.h"
#include "platform/engine/web/HostMap.h"
#include "platform/engine/web/HttpOperation.h"

namespace Engine {

class HttpRequest;
class Runtime;

class WebTransport {
  public:
    // The transport of the runtime (its context's). Throws std::logic_error once the runtime has
    // shut down.
    [[nodiscard]] static WebTransport& For(Runtime& runtime);
    // Starts the request on the runtime's transport (main thread only). Once the runtime has
    // shut down, the operation comes back already aborted.
    static std::shared_ptr<HttpOperation> Send(Runtime& runtime, const HttpRequest& request);

    WebTransport(const WebTransport&) = delete;
    WebTransport& operator=(const WebTransport&) = delete;
    ~WebTransport();

    // Changes apply to requests sent afterwards.
    [[nodiscard]] HostMap& hosts();
    // Empty: the system's CA bundle.
    void SetCaFile(std::filesystem::path file);
    [[nodiscard]] const std::filesystem::path& caFile() const;

    // Operations sent and not yet completed.
    [[nodiscard]] std::size_t pendingCount() const;
    // Blocks until a reply waits for the next frame, or the limit has passed; returns whether
    // one waits. For headless loops and tests that step frames until a reply came.
    bool WaitForReplies(std::chrono::milliseconds limit);

  private:
    friend class RuntimeContext;
    struct Impl;
    explicit WebTransport(Runtime& runtime);
    std::shared_ptr<HttpOperation> Start(const HttpRequest& request);

    std::shared_ptr<Impl> impl_;
    Connection quitting_;
};

}  // namespace Engine

#pragma once
// Inside the web transport: prepared libcurl transfers and the worker thread that runs them.
// Transfers are prepared on the main thread; the worker owns them once submitted and hands
// back plain outcomes.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/web/HttpOperation.h"

namespace Engine {

class HostMap;
class HttpRequest;

struct TransferOutcome {
    std::uint64_t id = 0;
    HttpResult result = HttpResult::ConnectionError;
    long status = 0;
    std::string error;
    std::string body;
    HttpHeaderList headers;
};

// One easy handle with everything it points at; a partial download file goes with it.
class CurlTransfer;
struct CurlTransferDeleter {
    void operator()(CurlTransfer* transfer) const;
};
using CurlTransferPtr = std::unique_ptr<CurlTransfer, CurlTransferDeleter>;

// A transfer ready to run, or the error text that stops the request before any traffic.
struct PreparedTransfer {
    CurlTransferPtr transfer;
    std::string error;
};
[[nodiscard]] PreparedTransfer PrepareTransfer(std::uint64_t id, const HttpRequest& request,
                                               const HostMap& hosts,
                                               const std::filesystem::path& caFile);

class CurlWorker {
  public:
    CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;
    // Stops the thread; transfers still running are dropped (partial files removed).
    ~CurlWorker();

    void Submit(CurlTransferPtr transfer);
    // Drops a transfer; it yields no outcome unless it had finished already.
    void Cancel(std::uint64_t id);
    [[nodiscard]] std::vector<TransferOutcome> TakeOutcomes();
    bool WaitForOutcomes(std::chrono::milliseconds limit);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Engine

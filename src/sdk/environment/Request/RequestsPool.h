#pragma once
// RequestsPool: the requests that did not reach the server because the device had no network,
// kept in the persistent cache ("POOLED_REQUESTS", no expiry) so that they outlive the process,
// and replayed oldest first.
//
// A request is stored with the caller's own parameters only: the fixed and session members
// ("deviceId", "token", "signature", ...) are left out and added afresh by the request layer
// when it is replayed, so a queued request never carries a stale token. An exact duplicate of a
// waiting request is not queued twice, and the queue holds at most MAX_REQUESTS (the oldest is
// dropped, with a warning).
//
// Replay (Classify): a request the server refuses for good (an error envelope, or an HTTP 4xx
// status other than 408 and 429) is dropped, with a warning unless its code is one of the five
// that mean "already done", and the flush goes on. A transient failure (no answer, a time-out,
// HTTP 408, 429 or 5xx), or any failure that is no answer of the server, stops the flush and
// keeps the request and those after it for the next flush. Only one flush works on the queue at
// a time: a flush asked for while another runs waits for that one and settles with it.
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "platform/promise/Promise.h"
#include "sdk/environment/Request/APIRequest.h"

namespace Vorlin::Services::DevTools::Request {

class RequestsPool {
  public:
    static constexpr const char* CACHE_KEY = "POOLED_REQUESTS";
    static constexpr std::size_t MAX_REQUESTS = 100;

    // Loads the stored queue; an unreadable one starts empty.
    RequestsPool();

    // What the failure of a post means for a pooled request.
    enum class Failure {
        // Refused with a code that means the server has it already (or never will take it).
        Done,
        // Refused for good: any other error envelope, an HTTP 4xx other than 408 and 429.
        Refused,
        // Worth sending again later: no answer, a time-out, HTTP 408, 429 or 5xx.
        Transient,
        // Anything else (refused on the device, an unreadable reply): kept, never queued anew.
        Other,
    };
    [[nodiscard]] static Failure Classify(const std::exception_ptr& error);

    // Appends the request (its fixed parameters stripped) and stores the queue. Returns false
    // when an identical request already waits, which then stays where it is.
    bool AddRequest(const APIRequestRef& request);
    // Replays the queue; true once it is empty. isSDKInit: the caller is a step of the SDK
    // start-up, so replays must not wait for the start-up.
    [[nodiscard]] Platform::Promise<bool> Flush(bool isSDKInit);

    // The waiting requests, oldest first.
    [[nodiscard]] const std::vector<APIRequestRef>& Requests() const { return m_State->requests; }
    [[nodiscard]] bool IsFlushing() const { return m_State->running.has_value(); }

  private:
    // Shared with the steps of a running flush, which may outlive the queue object.
    struct State {
        std::vector<APIRequestRef> requests;
        std::optional<Platform::Promise<bool>> running;
    };
    static void Store(const State& state);
    static void FlushNext(const std::shared_ptr<State>& state, bool isSDKInit);
    static void Finish(const std::shared_ptr<State>& state, const std::exception_ptr& error);

    std::shared_ptr<State> m_State = std::make_shared<State>();
};

}  // namespace Vorlin::Services::DevTools::Request

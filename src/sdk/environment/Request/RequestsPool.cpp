/*
 * Keeps undelivered requests in a queue, writes it to the data cache after each addition or
 * removal, and replays it one request at a time. Flush opens a run and FlushNext posts the head;
 * the outcome, sorted by Classify, either removes the head and calls FlushNext again or ends the
 * run through Finish. The queue and the promise of the running flush sit in one shared State that
 * the callbacks hold, so a reply may arrive after the pool object is gone. The promise must be set
 * before the first FlushNext, since Finish reads it.
 */
#include "sdk/environment/Request/RequestsPool.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Request/RequestHandler.h"
#include "sdk/environment/Request/VorlinError.h"
#include "sdk/toolkit/NET/WebRequestError.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::DevTools::Request {

using Cache::DataCache;
using Cache::TIME_UNIT;
using Tools::LogSource;
using Tools::ShellLog;

namespace {

// Codes that mean the server has the request already (or never will take it): done.
bool CountsAsDone(ERROR_STATUS code) {
    return code == ERROR_STATUS::ALREADY_OPERATED || code == ERROR_STATUS::UNGIVEN_X ||
           code == ERROR_STATUS::USER_NOT_FOUND || code == ERROR_STATUS::WRONG_TOKEN ||
           code == ERROR_STATUS::NOT_LOGGED_IN;
}

// Status 0 means that no HTTP answer came back, so 0 and 503 keep the request while 404 lets it be
// dropped.
bool Transient(long status) {
    return status == 0 || status == 408 || status == 429 || status >= 500;
}

// A refusal as the warning shows it: the error status's name for an error envelope.
std::string RefusalText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const VorlinError& refusal) {
        return std::string(ErrorStatusName(refusal.Code())) + " " + refusal.what();
    } catch (...) {
        return Engine::ExceptionMessage(error);
    }
}

// Parameters are compared as serialised text, so two separate objects with the same content count
// as one request.
bool SameRequest(const APIRequest& a, const APIRequest& b) {
    return a.Route == b.Route && a.UseAppSlug == b.UseAppSlug &&
           a.Parameters->ToString() == b.Parameters->ToString();
}

}  // namespace

RequestsPool::Failure RequestsPool::Classify(const std::exception_ptr& error) {
    if (!error) {
        return Failure::Other;
    }
    try {
        std::rethrow_exception(error);
    } catch (const VorlinError& refusal) {
        return CountsAsDone(refusal.Code()) ? Failure::Done : Failure::Refused;
    } catch (const Tools::NET::WebRequestError& failure) {
        return Transient(failure.Status()) ? Failure::Transient : Failure::Refused;
    } catch (...) {
        return Failure::Other;
    }
}

RequestsPool::RequestsPool() {
    try {
        if (auto stored = DataCache::GetList<APIRequest>(CACHE_KEY)) {
            for (const APIRequestRef& request : *stored) {
                if (request && !request->Route.empty()) {
                    m_State->requests.push_back(request);
                }
            }
        }
    } catch (const std::exception& error) {
        ShellLog::LogWarning(LogSource::Web,
                             "Pooled requests unreadable, starting empty:", error.what());
        // Entries read before the exception are discarded too, so the queue is never left half
        // loaded.
        m_State->requests.clear();
    }
}

bool RequestsPool::AddRequest(const APIRequestRef& request) {
    if (!request) {
        return false;
    }
    // Stripped before the comparison below; otherwise a differing token would make two equal
    // requests look different.
    auto own = std::make_shared<APIRequest>(
        request->Route, RequestHandler::WithoutFixedParameters(request->Parameters, request->Route),
        request->UseAppSlug);
    auto& requests = m_State->requests;
    for (const APIRequestRef& waiting : requests) {
        if (SameRequest(*waiting, *own)) {
            return false;
        }
    }
    // Checked after the duplicate search, so a repeated request never pushes another one out. With
    // 100 waiting, a new one removes the first and the count stays at 100.
    if (requests.size() >= MAX_REQUESTS) {
        ShellLog::LogWarning(LogSource::Web,
                             "Pooled requests full, dropping the oldest:", requests.front()->Route);
        requests.erase(requests.begin());
    }
    requests.push_back(std::move(own));
    Store(*m_State);
    return true;
}

Platform::Promise<bool> RequestsPool::Flush(bool isSDKInit) {
    // One flush at a time: a later one settles with the running one, which also replays
    // whatever joins the queue meanwhile.
    if (m_State->running) {
        return *m_State->running;
    }
    Platform::Promise<bool> done;
    // Set before the first step, because an empty queue reaches Finish inside this very call.
    m_State->running = done;
    FlushNext(m_State, isSDKInit);
    return done;
}

void RequestsPool::Store(const State& state) {
    DataCache::CacheList<APIRequest>(CACHE_KEY, state.requests, -1, TIME_UNIT::Milliseconds, false);
}

void RequestsPool::Finish(const std::shared_ptr<State>& state, const std::exception_ptr& error) {
    // The promise is taken out and the slot cleared before settling, so a handler that calls Flush
    // again starts a new run instead of getting the finished one.
    const Platform::Promise<bool> done = *state->running;
    state->running.reset();
    if (error) {
        done.Reject(error);
    } else {
        done.Resolve(true);
    }
}

void RequestsPool::FlushNext(const std::shared_ptr<State>& state, bool isSDKInit) {
    if (state->requests.empty()) {
        Finish(state, nullptr);
        return;
    }
    const APIRequestRef head = state->requests.front();
    // During the start-up a player post must not wait for the start-up, which is itself waiting
    // for this flush.
    const auto post =
        head->UseAdmin()
            ? RequestHandler::PostAsAdmin(head->Route, head->Parameters, head->UseAppSlug)
            : RequestHandler::Post(head->Route, head->Parameters, !isSDKInit);
    auto settled = [state, head, isSDKInit]() {
        auto& requests = state->requests;
        // The head is looked up by identity because the queue may have changed during the post: a
        // full queue drops its oldest entry in AddRequest, and erasing the front blindly would
        // then lose a request that was never sent.
        const auto found =
            std::find_if(requests.begin(), requests.end(),
                         [&](const APIRequestRef& r) { return r.get() == head.get(); });
        if (found != requests.end()) {
            requests.erase(found);
            Store(*state);
        }
        FlushNext(state, isSDKInit);
    };
    post.Then([settled](const APIResponseRef&) { settled(); },
              [state, head, settled](const std::exception_ptr& error) {
                  switch (Classify(error)) {
                      case Failure::Done:
                          settled();
                          return;
                      case Failure::Refused:
                          // The server answered: replaying it again would get the same answer.
                          ShellLog::LogWarning(LogSource::Web,
                                               "Pooled request refused, dropped:", head->Route,
                                               RefusalText(error));
                          settled();
                          return;
                      case Failure::Transient:
                      case Failure::Other:
                          // The request and those after it stay for the next flush.
                          ShellLog::LogWarning(LogSource::Web,
                                               "Pooled request kept for a later replay:",
                                               head->Route, Engine::ExceptionMessage(error));
                          // The queue is left as it is, and the flush promise rejects with this
                          // error.
                          Finish(state, error);
                          return;
                  }
              });
}

}  // namespace Vorlin::Services::DevTools::Request

/*
 * Queues HTTP requests on the calling thread and sends them from one worker thread that reuses a
 * single curl handle. PostAsync fills a Pending entry and wakes the worker; FlushRequestsQueue
 * takes it out, Send and Transfer run it, and the reply travels back through the main-thread
 * executor. The mutex guards the queue, the stopping flag and the time-outs. The abort flag is
 * atomic instead, because the progress callback reads it during a transfer, when the lock is not
 * held. The destructor sets both flags and joins the worker before the shared state goes.
 */
#include "sdk/services/Cloud/Google/HttpClientManager.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/engine/Runtime.h"
#include "platform/engine/web/CurlGuards.h"
#include "platform/engine/web/HostMap.h"
#include "platform/engine/web/HttpOperation.h"
#include "platform/engine/web/WebTransport.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Cloud::Sdk::Google {
namespace {

// libcurl may call this several times for one reply, with a piece of the body each time, and takes
// a result other than the offered byte count as a write error.
size_t OnBody(char* data, size_t size, size_t count, void* target) {
    try {
        static_cast<std::string*>(target)->append(data, size * count);
    } catch (...) {
        return 0;  // no exception through libcurl: the transfer fails instead
    }
    return size * count;
}

// One request with where it may go, as the engine's host map and CA file were when it was queued.
struct Pending {
    QueueModel model;
    Engine::HostMap hosts;
    std::filesystem::path caFile;
    // Copied when the request is queued, so a later SetTimeouts leaves this request as it is.
    HttpClientManager::Timeouts timeouts;
};

// An empty pointer means that no manager has been made yet; Instance fills it on demand.
struct ManagerHolder {
    std::unique_ptr<HttpClientManager> manager;
};
using ManagerState = Tools::ProcessState<ManagerHolder, nullptr, Tools::ResetStage::Instances>;

}  // namespace

struct HttpClientManager::Impl {
    std::mutex lock;
    std::condition_variable wake;
    // The request queue, first in first out; guarded by lock.
    std::deque<Pending> _requestQueue;
    bool stopping = false;
    Timeouts timeouts;
    // Set once, by the destructor. It reaches a transfer under way, which the stopping flag cannot
    // do.
    std::atomic<bool> abort{false};
    // The one client: its easy handle keeps the connection open between requests.
    Engine::CurlEasyPtr _httpClientInstance;
    std::thread worker;

    // The worker's loop: takes the first request, sends it, hands its reply over, and goes on
    // with the next while the queue holds any.
    void FlushRequestsQueue() {
        for (;;) {
            Pending next;
            {
                // Held just long enough to take one entry, so that PostAsync can go on queueing
                // while a transfer runs.
                std::unique_lock held(lock);
                wake.wait(held, [this] { return stopping || !_requestQueue.empty(); });
                // Comes before the queue is looked at, so waiting requests do not delay a
                // shutdown.
                if (stopping) {
                    return;
                }
                next = std::move(_requestQueue.front());
                _requestQueue.pop_front();
            }
            next.model.ResponseMessage = Send(next);
            if (abort.load()) {
                return;
            }
            // A request may come without a callback; it is still sent, and its reply is dropped
            // here.
            if (next.model.Task) {
                Tools::Runtime::MainThreadExecutor::ExecuteInUpdate(
                    [task = std::move(next.model.Task),
                     reply = std::move(next.model.ResponseMessage)]() mutable {
                        task(std::move(reply));
                    });
            }
        }
    }

    // A non-zero result makes libcurl end the transfer with an error. It calls this regularly,
    // even while no data moves, so an abort does not have to wait for the server.
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Impl*>(self)->abort.load() ? 1 : 0;
    }

    // A request whose set-up fails (libcurl refused an option, no memory left) fails alone: the
    // worker goes on with the next one.
    HttpResponseMessage Send(const Pending& pending) {
        try {
            return Transfer(pending);
        } catch (const std::exception& error) {
            HttpResponseMessage reply;
            reply.error = error.what();
            return reply;
        }
    }

    HttpResponseMessage Transfer(const Pending& pending) {
        HttpResponseMessage reply;
        const HttpRequestMessage& request = pending.model.RequestMessage;
        // Made on the worker at the first request. If that fails, this request gets the error and
        // the next one tries again.
        if (!_httpClientInstance) {
            _httpClientInstance.reset(curl_easy_init());
            if (!_httpClientInstance) {
                reply.error = "Cannot create the HTTP client";
                return reply;
            }
        }
        CURL* easy = _httpClientInstance.get();
        // Options go back to their defaults; the open connection stays.
        curl_easy_reset(easy);
        // This guard and the header list below must live until curl_easy_perform has returned,
        // because the handle refers to what they hold.
        Engine::CurlRequestGuard guard;
        reply.error =
            Engine::GuardCurlRequest(easy, request.url, pending.hosts, pending.caFile, guard);
        if (!reply.error.empty()) {
            return reply;
        }
        Engine::CurlListPtr headers;
        // libcurl reads these options as long from a variable argument list, so the casts are
        // needed wherever the count has another width.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(pending.timeouts.connect.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(pending.timeouts.total.count()));
        curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
        // Progress calls are off by default in libcurl. Without this line OnProgress would not
        // run, and the destructor's join would last as long as the transfer.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, static_cast<void*>(this));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(&reply.body));
        // The empty value removes libcurl's own Expect header, which would otherwise make a larger
        // POST wait for the server's go-ahead before its body leaves.
        Engine::AppendCurlList(headers, "Expect:");
        Engine::AppendCurlList(headers, "Connection: keep-alive");
        if (!request.contentType.empty()) {
            Engine::AppendCurlList(headers, "Content-Type: " + request.contentType);
        }
        for (const auto& [name, value] : request.headers) {
            // libcurl reads "Name:" with nothing behind it as an order to remove the header;
            // "Name;" sends it with an empty value.
            Engine::AppendCurlList(headers, value.empty() ? name + ";" : name + ": " + value);
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
        if (request.method == "POST") {
            // The explicit size lets the content hold zero bytes, where libcurl would otherwise
            // stop counting. The body is not copied by libcurl, so it has to stay in pending until
            // the transfer ends.
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.content.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.content.c_str());
        } else {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }

        const CURLcode code = curl_easy_perform(easy);
        // The lists and the address go with this request: the handle must not point at them.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
        Engine::UnguardCurlRequest(easy);
        if (code != CURLE_OK) {
            // Part of a body may have arrived before the failure; it must not look like a reply.
            reply.body.clear();
            reply.error = Engine::CurlErrorText(code);
            return reply;
        }
        // libcurl writes a long through this pointer, so status has to be of that type. A 404 also
        // gets here and counts as received: judging the status is up to the callback.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.status);
        reply.received = true;
        return reply;
    }
};

HttpClientManager::HttpClientManager() : impl_(std::make_unique<Impl>()) {
    Engine::EnsureCurl();
    // Started last, when Impl is complete and libcurl is set up, since the worker needs both at
    // once. The plain pointer stays valid because the destructor joins the thread before impl_ is
    // released.
    impl_->worker = std::thread([impl = impl_.get()] { impl->FlushRequestsQueue(); });
}

HttpClientManager::~HttpClientManager() {
    {
        // Without the lock the worker could test its condition, miss the change and then sleep
        // through the notification, and the join would hang.
        const std::lock_guard held(impl_->lock);
        impl_->stopping = true;
    }
    impl_->abort.store(true);
    impl_->wake.notify_all();
    if (impl_->worker.joinable()) {
        impl_->worker.join();
    }
}

HttpClientManager& HttpClientManager::Instance() {
    auto& holder = ManagerState::Get();
    if (!holder.manager) {
        holder.manager.reset(new HttpClientManager());
    }
    return *holder.manager;
}

void HttpClientManager::Reset() {
    ManagerState::Reset();
}

HttpRequestMessage HttpClientManager::CreatePostMessage(const std::string& endpoint,
                                                        std::string content,
                                                        std::string contentType,
                                                        HttpRequestHeaders headers) {
    HttpRequestMessage message;
    message.method = "POST";
    message.url = endpoint;
    message.headers = std::move(headers);
    message.content = std::move(content);
    message.contentType = std::move(contentType);
    return message;
}

void HttpClientManager::PostJsonAsync(const std::string& endpoint, std::string json,
                                      HttpRequestHeaders headers, QueueModel::ReplyTask onReply) {
    headers.emplace_back("Accept", "application/json");
    PostAsync(endpoint, std::move(json), "application/json; charset=utf-8", std::move(headers),
              std::move(onReply));
}

void HttpClientManager::PostAsync(const std::string& endpoint, std::string content,
                                  std::string contentType, HttpRequestHeaders headers,
                                  QueueModel::ReplyTask onReply) {
    // The replies come back through the executor, which is made on the main thread.
    Tools::Runtime::MainThreadExecutor::initMainThread();
    Pending pending;
    pending.model.RequestMessage =
        CreatePostMessage(endpoint, std::move(content), std::move(contentType), std::move(headers));
    pending.model.Task = std::move(onReply);
    // Read here so that the worker does not touch the runtime. With no current runtime both keep
    // their default values.
    if (Engine::Runtime* runtime = Engine::Runtime::Current()) {
        auto& transport = Engine::WebTransport::For(*runtime);
        pending.hosts = transport.hosts();
        pending.caFile = transport.caFile();
    }
    {
        const std::lock_guard held(impl_->lock);
        pending.timeouts = impl_->timeouts;
        impl_->_requestQueue.push_back(std::move(pending));
    }
    // Sent after the lock is released, so that the worker does not wake up just to wait for it.
    impl_->wake.notify_one();
}

void HttpClientManager::SetTimeouts(Timeouts timeouts) {
    const std::lock_guard held(impl_->lock);
    impl_->timeouts = timeouts;
}

HttpClientManager::Timeouts HttpClientManager::timeouts() const {
    const std::lock_guard held(impl_->lock);
    return impl_->timeouts;
}

}  // namespace Vorlin::Cloud::Sdk::Google

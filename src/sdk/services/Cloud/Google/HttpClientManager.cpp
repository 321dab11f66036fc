#include "sdk/services/Cloud/Google/HttpClientManager.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/engine/Runtime.h"
#include "platform/engine/web/HostMap.h"
#include "platform/engine/web/HttpOperation.h"
#include "platform/engine/web/WebTransport.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Cloud::Sdk::Google {
namespace {

using Engine::WebErrors;

void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("libcurl could not be initialised");
        }
    });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using ListPtr = std::unique_ptr<curl_slist, ListDeleter>;
using UrlPtr = std::unique_ptr<CURLU, UrlDeleter>;

void Append(ListPtr& list, const std::string& line) {
    curl_slist* longer = curl_slist_append(list.get(), line.c_str());
    if (longer == nullptr) {
        throw std::bad_alloc();
    }
    (void)list.release();
    list.reset(longer);
}

std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, flags) != CURLUE_OK || raw == nullptr) {
        return {};
    }
    std::string text(raw);
    curl_free(raw);
    return text;
}

std::string Bracketed(const std::string& address) {
    return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

bool LoopbackSocketAddress(const curl_sockaddr& address) {
    if (address.family == AF_INET) {
        sockaddr_in in{};
        std::memcpy(&in, &address.addr, sizeof in);
        return (ntohl(in.sin_addr.s_addr) >> 24) == 127;
    }
    if (address.family == AF_INET6) {
        sockaddr_in6 in6{};
        std::memcpy(&in6, &address.addr, sizeof in6);
        return std::memcmp(&in6.sin6_addr, &in6addr_loopback, sizeof in6.sin6_addr) == 0;
    }
    return false;
}

// Whatever the host map said, no socket reaches beyond loopback.
curl_socket_t OpenSocket(void*, curlsocktype, curl_sockaddr* address) {
    if (address == nullptr || !LoopbackSocketAddress(*address)) {
        return CURL_SOCKET_BAD;
    }
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

std::string ErrorText(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return std::string(WebErrors::kCannotResolve);
        case CURLE_COULDNT_CONNECT:
            return std::string(WebErrors::kCannotConnect);
        case CURLE_OPERATION_TIMEDOUT:
            return std::string(WebErrors::kTimeout);
        case CURLE_ABORTED_BY_CALLBACK:
            return std::string(WebErrors::kAborted);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return std::string(WebErrors::kSsl);
        default:
            return curl_easy_strerror(code);
    }
}

size_t OnBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// One request with where it may go, as the engine's host map and CA file were when it was queued.
struct Pending {
    QueueModel model;
    Engine::HostMap hosts;
    std::filesystem::path caFile;
    HttpClientManager::Timeouts timeouts;
};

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
    std::atomic<bool> abort{false};
    // The one client: its easy handle keeps the connection open between requests.
    EasyPtr _httpClientInstance;
    std::thread worker;

    // The worker's loop: takes the first request, sends it, hands its reply over, and goes on
    // with the next while the queue holds any.
    void FlushRequestsQueue() {
        for (;;) {
            Pending next;
            {
                std::unique_lock held(lock);
                wake.wait(held, [this] { return stopping || !_requestQueue.empty(); });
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
            if (next.model.Task) {
                Tools::Runtime::MainThreadExecutor::ExecuteInUpdate(
                    [task = std::move(next.model.Task),
                     reply = std::move(next.model.ResponseMessage)]() mutable {
                        task(std::move(reply));
                    });
            }
        }
    }

    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Impl*>(self)->abort.load() ? 1 : 0;
    }

    HttpResponseMessage Send(const Pending& pending) {
        HttpResponseMessage reply;
        const HttpRequestMessage& request = pending.model.RequestMessage;
        const UrlPtr url(curl_url());
        if (!url || request.url.find('\0') != std::string::npos ||
            curl_url_set(url.get(), CURLUPART_URL, request.url.c_str(), 0) != CURLUE_OK) {
            reply.error = std::string(WebErrors::kMalformedUrl);
            return reply;
        }
        const std::string scheme = UrlPart(url.get(), CURLUPART_SCHEME);
        if (scheme != "http" && scheme != "https") {
            reply.error = std::string(WebErrors::kUnsupportedProtocol);
            return reply;
        }
        const std::string host = UrlPart(url.get(), CURLUPART_HOST);
        int port = 0;
        try {
            port = std::stoi(UrlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT));
        } catch (const std::exception&) {
            port = 0;
        }
        const auto endpoint = pending.hosts.Resolve(host, port);
        if (!endpoint) {
            reply.error = std::string(WebErrors::kCannotResolve);
            return reply;
        }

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
        ListPtr headers;
        ListPtr connectTo;
        ListPtr resolve;
        curl_easy_setopt(easy, CURLOPT_CURLU, url.get());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(pending.timeouts.connect.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(pending.timeouts.total.count()));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        if (!pending.caFile.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, pending.caFile.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, static_cast<void*>(this));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(&reply.body));
        // A name goes to its mapped address; the request keeps the name (Host header, TLS name).
        if (!Engine::HostMap::IsAddressLiteral(host)) {
            const std::string target = Bracketed(endpoint->address);
            Append(connectTo, host + ":" + std::to_string(port) + ":" + target + ":" +
                                  std::to_string(endpoint->port));
            Append(resolve, host + ":" + std::to_string(port) + ":" + target);
            curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connectTo.get());
            curl_easy_setopt(easy, CURLOPT_RESOLVE, resolve.get());
        }
        Append(headers, "Expect:");
        Append(headers, "Connection: keep-alive");
        if (!request.contentType.empty()) {
            Append(headers, "Content-Type: " + request.contentType);
        }
        for (const auto& [name, value] : request.headers) {
            Append(headers, value.empty() ? name + ";" : name + ": " + value);
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
        if (request.method == "POST") {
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
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, nullptr);
        curl_easy_setopt(easy, CURLOPT_RESOLVE, nullptr);
        curl_easy_setopt(easy, CURLOPT_CURLU, nullptr);
        if (code != CURLE_OK) {
            reply.body.clear();
            reply.error = ErrorText(code);
            return reply;
        }
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.status);
        reply.received = true;
        return reply;
    }
};

HttpClientManager::HttpClientManager() : impl_(std::make_unique<Impl>()) {
    EnsureCurl();
    impl_->worker = std::thread([impl = impl_.get()] { impl->FlushRequestsQueue(); });
}

HttpClientManager::~HttpClientManager() {
    {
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

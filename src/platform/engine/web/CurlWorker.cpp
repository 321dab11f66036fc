#include "platform/engine/web/CurlWorker.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <utility>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/engine/util/AsciiText.h"
#include "platform/engine/web/HostMap.h"
#include "platform/engine/web/HttpRequest.h"

namespace Engine {
namespace {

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
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
struct FileDeleter {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using MultiPtr = std::unique_ptr<CURLM, MultiDeleter>;
using ListPtr = std::unique_ptr<curl_slist, ListDeleter>;
using MimePtr = std::unique_ptr<curl_mime, MimeDeleter>;
using UrlPtr = std::unique_ptr<CURLU, UrlDeleter>;
using TextPtr = std::unique_ptr<char, TextDeleter>;
using FilePtr = std::unique_ptr<std::FILE, FileDeleter>;

void Append(ListPtr& list, const std::string& line) {
    curl_slist* longer = curl_slist_append(list.get(), line.c_str());
    if (longer == nullptr) {
        throw std::bad_alloc();
    }
    list.release();
    list.reset(longer);
}

std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, flags) != CURLUE_OK || raw == nullptr) {
        return {};
    }
    const TextPtr text(raw);
    return std::string(text.get());
}

// An address as curl writes it in host:port options.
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

// The last guard: whatever the host map said, no socket reaches beyond loopback.
curl_socket_t OpenSocket(void*, curlsocktype, curl_sockaddr* address) {
    if (address == nullptr || !LoopbackSocketAddress(*address)) {
        return CURL_SOCKET_BAD;
    }
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

std::string ErrorText(CURLcode code, bool writeFailed) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return std::string(WebErrors::kCannotResolve);
        case CURLE_COULDNT_CONNECT:
            return std::string(WebErrors::kCannotConnect);
        case CURLE_OPERATION_TIMEDOUT:
            return std::string(WebErrors::kTimeout);
        case CURLE_UNSUPPORTED_PROTOCOL:
            return std::string(WebErrors::kUnsupportedProtocol);
        case CURLE_URL_MALFORMAT:
            return std::string(WebErrors::kMalformedUrl);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
            return std::string(WebErrors::kSsl);
        case CURLE_WRITE_ERROR:
            if (writeFailed) {
                return std::string(WebErrors::kWriteFile);
            }
            break;
        default:
            break;
    }
    return curl_easy_strerror(code);
}

}  // namespace

class CurlTransfer {
  public:
    explicit CurlTransfer(std::uint64_t transferId) : id(transferId) {}
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;
    ~CurlTransfer() {
        easy.reset();
        DiscardFile();
    }

    void DiscardFile() {
        file.reset();
        if (!partial.empty()) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            partial.clear();
        }
    }

    // Moves the finished download into place; false when that failed.
    bool KeepFile() {
        const bool closed = std::fclose(file.release()) == 0;
        std::error_code error;
        if (closed) {
            std::filesystem::rename(partial, target, error);
        }
        if (!closed || error) {
            DiscardFile();
            return false;
        }
        partial.clear();
        return true;
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& self = *static_cast<CurlTransfer*>(user);
        const std::size_t length = size * count;
        if (self.file) {
            if (std::fwrite(data, 1, length, self.file.get()) != length) {
                self.writeFailed = true;
                return 0;
            }
            return length;
        }
        try {
            self.body.append(data, length);
        } catch (...) {
            return 0;
        }
        return length;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto& self = *static_cast<CurlTransfer*>(user);
        const std::size_t length = size * count;
        try {
            self.HeaderLine(std::string_view(data, length));
        } catch (...) {
            return 0;
        }
        return length;
    }

    void HeaderLine(std::string_view line) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (line.starts_with("HTTP/")) {  // a new status line: the headers of a new reply
            headers.clear();
            reason.clear();
            const auto code = line.find(' ');
            const auto text = code == std::string_view::npos ? code : line.find(' ', code + 1);
            if (text != std::string_view::npos) {
                reason = std::string(line.substr(text + 1));
            }
            return;
        }
        if (line.empty()) {
            return;
        }
        const auto trim = [](std::string_view text) {
            const auto first = text.find_first_not_of(" \t");
            if (first == std::string_view::npos) {
                return std::string_view{};
            }
            return text.substr(first, text.find_last_not_of(" \t") - first + 1);
        };
        if ((line.front() == ' ' || line.front() == '\t') && !headers.empty()) {
            auto& value = headers.back().second;  // a folded line continues the last header
            value.push_back(' ');
            value.append(trim(line));
            return;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) {
            return;
        }
        headers.emplace_back(std::string(line.substr(0, colon)),
                             std::string(trim(line.substr(colon + 1))));
    }

    TransferOutcome Finish(CURLcode code) {
        TransferOutcome outcome;
        outcome.id = id;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &outcome.status);
        if (code != CURLE_OK) {
            outcome.result = HttpResult::ConnectionError;
            outcome.error = ErrorText(code, writeFailed);
        } else if (outcome.status >= 400) {
            outcome.result = HttpResult::ProtocolError;
            outcome.error = WebErrors::HttpStatus(outcome.status, reason);
        } else {
            outcome.result = HttpResult::Success;
        }
        if (file) {
            if (outcome.result != HttpResult::Success) {
                DiscardFile();
            } else if (!KeepFile()) {
                outcome.result = HttpResult::ConnectionError;
                outcome.error = std::string(WebErrors::kWriteFile);
            }
        }
        outcome.body = std::move(body);
        outcome.headers = std::move(headers);
        return outcome;
    }

    std::uint64_t id;
    // What the easy handle points at goes after it.
    UrlPtr url;
    ListPtr requestHeaders;
    ListPtr connectTo;
    ListPtr resolve;
    MimePtr mime;
    std::filesystem::path target;
    std::filesystem::path partial;
    FilePtr file;
    bool writeFailed = false;
    std::string body;
    HttpHeaderList headers;
    std::string reason;
    EasyPtr easy;
};

void CurlTransferDeleter::operator()(CurlTransfer* transfer) const {
    delete transfer;
}

namespace {

template <class T>
void Set(CURL* easy, CURLoption option, T value) {
    if (curl_easy_setopt(easy, option, value) != CURLE_OK) {
        throw std::runtime_error("libcurl refused an option of the web transport");
    }
}

void SetBody(CurlTransfer& transfer, const HttpRequest& request) {
    CURL* easy = transfer.easy.get();
    const auto sendBytes = [easy](const std::string& bytes) {
        Set(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
        Set(easy, CURLOPT_COPYPOSTFIELDS, bytes.c_str());
    };
    if (const auto* form = std::get_if<WebForm>(&request.body())) {
        if (!form->multipart()) {
            sendBytes(form->UrlEncoded());
            return;
        }
        transfer.mime.reset(curl_mime_init(easy));
        if (!transfer.mime) {
            throw std::bad_alloc();
        }
        const auto addPart = [&transfer](const std::string& name, const void* data,
                                         std::size_t size) {
            curl_mimepart* part = curl_mime_addpart(transfer.mime.get());
            if (part == nullptr || curl_mime_name(part, name.c_str()) != CURLE_OK ||
                curl_mime_data(part, static_cast<const char*>(data), size) != CURLE_OK) {
                throw std::bad_alloc();
            }
            return part;
        };
        for (const auto& field : form->fields()) {
            addPart(field.name, field.value.data(), field.value.size());
        }
        for (const auto& file : form->files()) {
            curl_mimepart* part = addPart(file.fieldName, file.bytes.data(), file.bytes.size());
            if (curl_mime_filename(part, file.fileName.c_str()) != CURLE_OK ||
                curl_mime_type(part, file.mimeType.c_str()) != CURLE_OK) {
                throw std::bad_alloc();
            }
        }
        Set(easy, CURLOPT_MIMEPOST, transfer.mime.get());
    } else if (const auto* raw = std::get_if<HttpRequest::RawBody>(&request.body())) {
        sendBytes(raw->bytes);
        if (!request.GetRequestHeader("Content-Type") && !raw->contentType.empty()) {
            Append(transfer.requestHeaders, "Content-Type: " + raw->contentType);
        }
    } else {
        sendBytes({});
    }
}

}  // namespace

PreparedTransfer PrepareTransfer(std::uint64_t id, const HttpRequest& request, const HostMap& hosts,
                                 const std::filesystem::path& caFile) {
    EnsureCurl();
    PreparedTransfer prepared;
    const std::string& address = request.url();
    auto transfer = CurlTransferPtr(new CurlTransfer(id));

    transfer->url.reset(curl_url());
    if (!transfer->url) {
        throw std::bad_alloc();
    }
    if (address.find('\0') != std::string::npos) {
        prepared.error = WebErrors::kMalformedUrl;
        return prepared;
    }
    if (const CURLUcode parsed =
            curl_url_set(transfer->url.get(), CURLUPART_URL, address.c_str(), 0);
        parsed != CURLUE_OK) {
        prepared.error = parsed == CURLUE_UNSUPPORTED_SCHEME ? WebErrors::kUnsupportedProtocol
                                                             : WebErrors::kMalformedUrl;
        return prepared;
    }
    const std::string scheme = AsciiLower(UrlPart(transfer->url.get(), CURLUPART_SCHEME));
    if (scheme != "http" && scheme != "https") {
        prepared.error = WebErrors::kUnsupportedProtocol;
        return prepared;
    }
    const std::string host = UrlPart(transfer->url.get(), CURLUPART_HOST);
    const std::string portText = UrlPart(transfer->url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    int port = 0;
    for (const char c : portText) {
        port = c >= '0' && c <= '9' && port < 65536 ? port * 10 + (c - '0') : 65536;
    }
    if (host.empty() || port <= 0 || port > 65535) {
        prepared.error = WebErrors::kMalformedUrl;
        return prepared;
    }
    const auto endpoint = hosts.Resolve(host, port);
    if (!endpoint) {
        prepared.error = WebErrors::kCannotResolve;
        return prepared;
    }

    transfer->easy.reset(curl_easy_init());
    if (!transfer->easy) {
        throw std::bad_alloc();
    }
    CURL* easy = transfer->easy.get();
    Set(easy, CURLOPT_CURLU, transfer->url.get());
    Set(easy, CURLOPT_PRIVATE, static_cast<void*>(transfer.get()));
    Set(easy, CURLOPT_NOSIGNAL, 1L);
    Set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(easy, CURLOPT_FOLLOWLOCATION, 0L);
    Set(easy, CURLOPT_PROXY, "");  // no proxy from the environment either
    Set(easy, CURLOPT_NOPROXY, "*");
    Set(easy, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
    Set(easy, CURLOPT_TIMEOUT, static_cast<long>(request.timeout()));
    Set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    Set(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!caFile.empty()) {
        Set(easy, CURLOPT_CAINFO, caFile.c_str());
    }
    Set(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    Set(easy, CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
    Set(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    Set(easy, CURLOPT_HEADERDATA, static_cast<void*>(transfer.get()));

    // A name goes to its mapped address; the request keeps the name (Host header, TLS name).
    if (!HostMap::IsAddressLiteral(host)) {
        const std::string target = Bracketed(endpoint->address);
        Append(transfer->connectTo, host + ":" + std::to_string(port) + ":" + target + ":" +
                                        std::to_string(endpoint->port));
        Append(transfer->resolve, host + ":" + std::to_string(port) + ":" + target);
        Set(easy, CURLOPT_CONNECT_TO, transfer->connectTo.get());
        Set(easy, CURLOPT_RESOLVE, transfer->resolve.get());
    }

    Append(transfer->requestHeaders, "Expect:");
    if (request.method() == "POST") {
        SetBody(*transfer, request);
    } else {
        Set(easy, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [name, value] : request.requestHeaders()) {
        Append(transfer->requestHeaders, value.empty() ? name + ";" : name + ": " + value);
    }
    Set(easy, CURLOPT_HTTPHEADER, transfer->requestHeaders.get());

    if (!request.downloadFile().empty()) {
        transfer->target = request.downloadFile();
        transfer->partial = transfer->target;
        transfer->partial += "." + std::to_string(id) + ".part";
        transfer->file.reset(std::fopen(transfer->partial.c_str(), "wb"));
        if (!transfer->file) {
            transfer->partial.clear();
            prepared.error = WebErrors::kWriteFile;
            return prepared;
        }
    }
    prepared.transfer = std::move(transfer);
    return prepared;
}

// --- the worker thread ---

struct CurlWorker::State {
    MultiPtr multi;
    std::mutex mutex;
    std::condition_variable outcomeReady;
    std::vector<CurlTransferPtr> incoming;
    std::vector<std::uint64_t> cancels;
    std::vector<TransferOutcome> outcomes;
    bool stop = false;
    // Worker thread only.
    std::unordered_map<std::uint64_t, CurlTransferPtr> running;
    std::thread thread;

    void Run();
    void Wake() { curl_multi_wakeup(multi.get()); }
};

void CurlWorker::State::Run() {
    for (;;) {
        std::vector<CurlTransferPtr> added;
        std::vector<std::uint64_t> cancelled;
        {
            const std::lock_guard lock(mutex);
            if (stop) {
                break;
            }
            added.swap(incoming);
            cancelled.swap(cancels);
        }
        std::vector<TransferOutcome> finished;
        for (auto& transfer : added) {
            if (curl_multi_add_handle(multi.get(), transfer->easy.get()) != CURLM_OK) {
                TransferOutcome outcome;
                outcome.id = transfer->id;
                outcome.error = "The transfer could not be started";
                finished.push_back(std::move(outcome));
                continue;
            }
            const std::uint64_t id = transfer->id;
            running.emplace(id, std::move(transfer));
        }
        for (const std::uint64_t id : cancelled) {
            if (const auto it = running.find(id); it != running.end()) {
                curl_multi_remove_handle(multi.get(), it->second->easy.get());
                running.erase(it);
            }
        }
        int active = 0;
        curl_multi_perform(multi.get(), &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            char* privateData = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privateData);
            auto* transfer = reinterpret_cast<CurlTransfer*>(privateData);
            curl_multi_remove_handle(multi.get(), easy);
            TransferOutcome outcome = transfer->Finish(code);
            running.erase(transfer->id);
            finished.push_back(std::move(outcome));
        }
        if (!finished.empty()) {
            {
                const std::lock_guard lock(mutex);
                for (auto& outcome : finished) {
                    outcomes.push_back(std::move(outcome));
                }
            }
            outcomeReady.notify_all();
        }
        curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    }
    for (auto& [id, transfer] : running) {
        curl_multi_remove_handle(multi.get(), transfer->easy.get());
    }
    running.clear();
}

CurlWorker::CurlWorker() : state_(std::make_unique<State>()) {
    EnsureCurl();
    state_->multi.reset(curl_multi_init());
    if (!state_->multi) {
        throw std::runtime_error("libcurl could not start a transfer set");
    }
    state_->thread = std::thread([state = state_.get()] { state->Run(); });
}

CurlWorker::~CurlWorker() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->Wake();
    state_->thread.join();
}

void CurlWorker::Submit(CurlTransferPtr transfer) {
    {
        const std::lock_guard lock(state_->mutex);
        state_->incoming.push_back(std::move(transfer));
    }
    state_->Wake();
}

void CurlWorker::Cancel(std::uint64_t id) {
    {
        const std::lock_guard lock(state_->mutex);
        state_->cancels.push_back(id);
    }
    state_->Wake();
}

std::vector<TransferOutcome> CurlWorker::TakeOutcomes() {
    const std::lock_guard lock(state_->mutex);
    return std::exchange(state_->outcomes, {});
}

bool CurlWorker::WaitForOutcomes(std::chrono::milliseconds limit) {
    std::unique_lock lock(state_->mutex);
    return state_->outcomeReady.wait_for(lock, limit, [this] { return !state_->outcomes.empty(); });
}

}  // namespace Engine

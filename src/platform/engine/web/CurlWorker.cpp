#include "platform/engine/web/CurlWorker.h"

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>

#include <curl/curl.h>

#include "platform/engine/web/CurlGuards.h"
#include "platform/engine/web/HostMap.h"
#include "platform/engine/web/HttpRequest.h"

namespace Engine {
namespace {

struct FileDeleter {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileDeleter>;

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
            outcome.error = CurlErrorText(code, writeFailed);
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
    CurlRequestGuard guard;
    CurlListPtr requestHeaders;
    CurlMimePtr mime;
    std::filesystem::path target;
    std::filesystem::path partial;
    FilePtr file;
    bool writeFailed = false;
    std::string body;
    HttpHeaderList headers;
    std::string reason;
    CurlEasyPtr easy;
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
            AppendCurlList(transfer.requestHeaders, "Content-Type: " + raw->contentType);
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
    auto transfer = CurlTransferPtr(new CurlTransfer(id));
    transfer->easy.reset(curl_easy_init());
    if (!transfer->easy) {
        throw std::bad_alloc();
    }
    CURL* easy = transfer->easy.get();
    prepared.error = GuardCurlRequest(easy, request.url(), hosts, caFile, transfer->guard);
    if (!prepared.error.empty()) {
        return prepared;
    }
    Set(easy, CURLOPT_PRIVATE, static_cast<void*>(transfer.get()));
    Set(easy, CURLOPT_TIMEOUT, static_cast<long>(request.timeout()));
    Set(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    Set(easy, CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
    Set(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    Set(easy, CURLOPT_HEADERDATA, static_cast<void*>(transfer.get()));

    AppendCurlList(transfer->requestHeaders, "Expect:");
    if (request.method() == "POST") {
        SetBody(*transfer, request);
    } else {
        Set(easy, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [name, value] : request.requestHeaders()) {
        AppendCurlList(transfer->requestHeaders, value.empty() ? name + ";" : name + ": " + value);
    }
    Set(easy, CURLOPT_HTTPHEADER, transfer->requestHeaders.get());

    if (!request.downloadFile().empty()) {
        transfer->target = request.downloadFile();
        transfer->partial = transfer->target;
        // Appended piece by piece: GCC 12 misreads "." + std::string as an overlapping copy.
        transfer->partial += ".";
        transfer->partial += std::to_string(id);
        transfer->partial += ".part";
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
    CurlMultiPtr multi;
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

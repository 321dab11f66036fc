/*
 * Runs HTTP transfers as routines on the main thread executor and gives callers promises for the
 * outcome. Each request wraps its promise in a Pending and moves it into a coroutine, which sends,
 * awaits the operation and then settles with parsed JSON, text or headers, or with an error. The
 * caller's promise and the one in Pending share their state, so settling one settles both.
 * DownloadJSON starts no routine itself but chains parsing onto DownloadTextFile.
 */
#include "sdk/toolkit/NET/WebRequest.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/engine/Routine.h"
#include "platform/engine/web/HttpRequest.h"
#include "platform/engine/web/WebForm.h"
#include "sdk/toolkit/NET/WebRequestError.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Tools::NET {

namespace {

using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Runtime::MainThreadExecutor;

// The result promise of one transfer, travelling with its routine. Should the routine go before
// it settled (never started because no runtime plays, stopped with the executor, dropped from
// its queue), the promise is rejected with the engine's abort text instead of staying pending.
template <typename T>
class Pending {
  public:
    explicit Pending(Platform::Promise<T> promise) : m_Promise(std::move(promise)) {}
    // Clearing the source's m_Open leaves exactly one owner that may reject on destruction;
    // without it, moving a Pending into a routine would reject the promise as aborted.
    Pending(Pending&& other) noexcept
        : m_Promise(other.m_Promise), m_Open(std::exchange(other.m_Open, false)) {}
    // Assignment would overwrite a promise that may still be open and leave it unsettled.
    Pending& operator=(Pending&&) = delete;
    Pending(const Pending&) = delete;
    ~Pending() {
        if (m_Open) {
            try {
                m_Promise.Reject(WebRequestError(std::string(Engine::WebErrors::kAborted), 0));
            } catch (...) {
                // An exception must not leave a destructor, as that would end the program, so it
                // is reported here.
                Platform::ReportUnhandledRejection(std::current_exception());
            }
        }
    }

    template <typename V>
    void Resolve(V&& value) {
        // Closed before settling, so that the destructor does not reject a second time even if
        // Resolve throws.
        m_Open = false;
        m_Promise.Resolve(std::forward<V>(value));
    }
    void Reject(std::exception_ptr error) {
        m_Open = false;
        m_Promise.Reject(std::move(error));
    }
    void Reject(const std::string& message) {
        Reject(std::make_exception_ptr(std::runtime_error(message)));
    }
    // The transport's failure, with the reply's status when there was a reply.
    void Reject(const Engine::HttpOperation& failed) {
        // A 404 reply passes on 404; a failure that is not an HTTP error passes 0.
        const long status = failed.isHttpError() ? failed.responseCode() : 0;
        Reject(std::make_exception_ptr(WebRequestError(failed.error(), status)));
    }

  private:
    Platform::Promise<T> m_Promise;
    bool m_Open = true;
};

// A body without "{" or "[" is no document (null); a malformed one throws the parser's error.
void ResolveParsed(Pending<JSONNodeRef>& pending, const std::string& body) {
    // Declared outside the try so that Resolve runs after it: an exception thrown while resolving
    // is not mistaken for a parse error and answered with a second settlement.
    JSONNodeRef parsed;
    try {
        parsed = JSONNode::Parse(body);
    } catch (...) {
        pending.Reject(std::current_exception());
        return;
    }
    pending.Resolve(std::move(parsed));
}

// Sends the request and resolves with the parsed reply. logFailure: a failed transfer is also
// written to the log (GET does; a post's caller reports its own failures).
Engine::Routine JSONRoutine(Engine::HttpRequest request, Pending<JSONNodeRef> pending,
                            bool logFailure) {
    std::shared_ptr<Engine::HttpOperation> operation;
    try {
        operation = request.Send();
    } catch (...) {
        // The caller gets the actual send error; leaving without settling would make Pending
        // report an abort instead.
        pending.Reject(std::current_exception());
        co_return;
    }
    co_await operation;
    if (operation->result() != Engine::HttpResult::Success) {
        if (logFailure) {
            ShellLog::Log(operation->error());
        }
        pending.Reject(*operation);
        co_return;
    }
    ResolveParsed(pending, operation->text());
}

// A plain GET whose failure or empty body rejects; `settle` resolves from the finished operation.
template <typename T, typename Settle>
Engine::Routine DownloadRoutine(std::string url, Pending<T> pending, Settle settle) {
    // The routine takes its url, Pending and settle function by value because its frame can
    // outlive the call that created it.
    std::shared_ptr<Engine::HttpOperation> operation;
    try {
        operation = Engine::HttpRequest::Get(std::move(url)).Send();
    } catch (...) {
        pending.Reject(std::current_exception());
        co_return;
    }
    co_await operation;
    if (operation->result() != Engine::HttpResult::Success) {
        pending.Reject(*operation);
        co_return;
    }
    // This applies to header downloads as well: a successful reply with headers but no body is
    // rejected.
    if (operation->text().empty()) {
        pending.Reject("Empty reply body");
        co_return;
    }
    // The settle function must resolve before it returns; otherwise Pending rejects with the abort
    // text when the routine's frame goes.
    settle(pending, *operation);
}

}  // namespace

// Rounds up to whole seconds, with a minimum of one: 5000 gives 5999 / 1000 = 5, 5001 gives 6, and
// zero or a negative value gives 1. The sum is done in 64 bits because adding 999 near the top of
// int would overflow.
int WebRequest::TimeoutSeconds(int requestTimeoutMilliseconds) {
    const std::int64_t milliseconds = requestTimeoutMilliseconds;
    const std::int64_t seconds = (milliseconds + 999) / 1000;
    return seconds < 1 ? 1 : static_cast<int>(seconds);
}

Platform::Promise<WebRequest::JSONNodeRef> WebRequest::GetRequest(const std::string& url) {
    auto request = Engine::HttpRequest::Get(url);
    Platform::Promise<JSONNodeRef> promise;
    MainThreadExecutor::ExecuteRoutine(JSONRoutine(std::move(request), Pending(promise), true));
    return promise;
}

Platform::Promise<WebRequest::JSONNodeRef> WebRequest::PostRequest(const std::string& url,
                                                                   JSONObjectRef parameters,
                                                                   int requestTimeout,
                                                                   std::optional<FormFile> file) {
    Engine::WebForm form;
    if (file) {
        // An unread file is refused before any routine starts, so the post never goes out without
        // its file part.
        if (!file->Bytes()) {
            return Platform::Promise<JSONNodeRef>::Rejected(
                std::runtime_error("Cannot send the file part \"" + file->Name() +
                                   "\": its content could not be read"));
        }
        form.AddBinaryData("file", *file->Bytes(), file->Name(), file->MimeType().value_or(""));
    }
    if (!parameters) {
        parameters = JSONObject::Create();
    }
    // Also covers the object just created for null parameters, so the form has at least one field.
    if (parameters->Count() == 0) {
        parameters->Add("Fill", "Empty");
    }
    for (const auto& [key, value] : *parameters) {
        // A null entry is sent as an empty field, which keeps its key in the form.
        form.AddField(key, value ? value->Stringified() : std::string());
    }
    auto request = Engine::HttpRequest::Post(url, std::move(form));
    // The timeout has to be set before the request is moved into the routine.
    request.SetTimeout(TimeoutSeconds(requestTimeout));
    Platform::Promise<JSONNodeRef> promise;
    MainThreadExecutor::ExecuteRoutine(JSONRoutine(std::move(request), Pending(promise), false));
    return promise;
}

Platform::Promise<std::string> WebRequest::DownloadTextFile(const std::string& url) {
    Platform::Promise<std::string> promise;
    MainThreadExecutor::ExecuteRoutine(DownloadRoutine(
        url, Pending(promise), [](Pending<std::string>& pending, Engine::HttpOperation& reply) {
            pending.Resolve(reply.text());
        }));
    return promise;
}

Platform::Promise<WebRequest::HeaderTable> WebRequest::DownloadHeaders(const std::string& url) {
    Platform::Promise<HeaderTable> promise;
    MainThreadExecutor::ExecuteRoutine(DownloadRoutine(
        url, Pending(promise), [](Pending<HeaderTable>& pending, Engine::HttpOperation& reply) {
            pending.Resolve(reply.GetResponseHeaders());
        }));
    return promise;
}

Platform::Promise<WebRequest::JSONObjectRef> WebRequest::DownloadJSON(const std::string& url) {
    // The callback can run after this call has returned, so it captures its own copy of the url
    // for the error message.
    return DownloadTextFile(url).Then([url](const std::string& text) -> JSONObjectRef {
        // A body may carry tokens: its size is logged, never its text.
        ShellLog::Log(LogSource::Web, "Content : " + std::to_string(text.size()) + " bytes");
        const JSONNodeRef parsed = JSONNode::Parse(text);
        // Parse returns null for a body that holds no document, such as plain text; here that is
        // an error, whereas GetRequest resolves with the null.
        if (!parsed) {
            throw std::runtime_error("Can't parse content at url : " + url);
        }
        return parsed.As<JSONObject>();
    });
}

// Appends the escaped pairs to the url. With the pair k=v, "a" becomes "a?k=v", "a?" becomes
// "a?k=v" and "a?x=1" becomes "a?x=1&k=v". With no pairs, or a null object, "a" still becomes
// "a?".
std::string WebRequest::BuildQueryString(std::string_view url, const JSONObjectRef& queryStrings) {
    std::string joined;
    if (queryStrings) {
        for (const auto& [key, value] : *queryStrings) {
            // Testing the text is enough to spot the first pair, since each pair adds at least its
            // "=", even with an empty key and value.
            if (!joined.empty()) {
                joined.push_back('&');
            }
            joined += Engine::EscapeURL(key);
            joined.push_back('=');
            joined += Engine::EscapeURL(value ? value->Value() : std::string());
        }
    }
    std::string result(url);
    const auto mark = url.find('?');
    if (mark == std::string_view::npos) {
        result.push_back('?');
    } else if (url.size() - mark > 1) {
        // A query already there: the pairs join it, unless the url already ends in a separator.
        if (url.back() != '&') {
            result.push_back('&');
        }
    }
    result += joined;
    return result;
}

}  // namespace Vorlin::Tools::NET

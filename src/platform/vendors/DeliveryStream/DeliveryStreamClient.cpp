/*
 * Sends records to a delivery stream as signed JSON POST requests and turns the replies into a
 * PutOutcome. The constructor splits the endpoint once into host, path and URL; each put then
 * builds its body, and Send() has MakeRequest() sign it, starts the call and reports through the
 * callback. Callers with many records run PlanBatches() first, because PutRecordBatch() sends what
 * it is given without splitting it. A batch can succeed as a request while single records were
 * refused, so the rejections must be read as well.
 */
#include "platform/vendors/DeliveryStream/DeliveryStreamClient.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/util/Base64.h"
#include "platform/engine/web/HttpOperation.h"

namespace Platform::DeliveryStream {

namespace {

// The service's own error in an answer body: {"__type": "...", "message": "..."}.
std::string ServiceError(const std::string& body) {
    // With exceptions off, a body that is not JSON gives a discarded value, which fails the object
    // test and yields an empty text.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) {
        return {};
    }
    std::string text;
    if (const auto type = json.find("__type"); type != json.end() && type->is_string()) {
        text = type->get<std::string>();
    }
    // Either spelling is accepted and the first that holds text wins. A type T with message M
    // gives "T: M"; with no type, M stands alone.
    for (const char* key : {"message", "Message"}) {
        if (const auto message = json.find(key); message != json.end() && message->is_string()) {
            text += (text.empty() ? "" : ": ") + message->get<std::string>();
            break;
        }
    }
    return text;
}

// A member's text, or empty when it is absent or not a text (the answer comes from the network).
std::string TextMember(const nlohmann::json& object, const char* key) {
    const auto member = object.find(key);
    return member != object.end() && member->is_string() ? member->get<std::string>()
                                                         : std::string();
}

}  // namespace

// The signer reads the member settings_, as the parameter has been moved from by then; settings_
// must therefore be declared before signer_.
DeliveryStreamClient::DeliveryStreamClient(DeliveryStreamSettings settings)
    : settings_(std::move(settings)),
      signer_(settings_.keys, settings_.region, std::string(Service)) {
    const std::string& endpoint = settings_.endpoint;
    const auto schemeEnd = endpoint.find("://");
    const std::string scheme = schemeEnd == std::string::npos ? "" : endpoint.substr(0, schemeEnd);
    // An endpoint without "://" has an empty scheme and is refused here, so schemeEnd is a real
    // position below. The match is case-sensitive.
    if (scheme != "https" && scheme != "http") {
        throw std::invalid_argument("DeliveryStreamClient: the endpoint is not an http(s) address");
    }
    const auto authorityStart = schemeEnd + 3;
    const auto pathStart = endpoint.find_first_of("/?#", authorityStart);
    std::string authority = endpoint.substr(authorityStart, pathStart - authorityStart);
    path_ = pathStart == std::string::npos ? "/" : endpoint.substr(pathStart);
    if (authority.empty() || authority.find('@') != std::string::npos ||
        path_.find_first_of("?#") != std::string::npos) {
        throw std::invalid_argument("DeliveryStreamClient: the endpoint is not an http(s) address");
    }
    // A colon followed by a closing bracket belongs to an IPv6 address: "[::1]" has no port,
    // "[::1]:8080" has one.
    const auto colon = authority.rfind(':');
    const bool hasPort =
        colon != std::string::npos && authority.find(']', colon) == std::string::npos;
    if (hasPort) {
        const std::string port = authority.substr(colon + 1);
        if ((scheme == "https" && port == "443") || (scheme == "http" && port == "80")) {
            authority.erase(colon);
        }
    }
    // One host_ feeds both the signed Host header and the URL, so a default port is gone from
    // both: "host:443" under https becomes "host".
    host_ = authority;
    url_ = scheme + "://" + host_ + path_;
}

Engine::HttpRequest DeliveryStreamClient::MakeRequest(
    std::string_view operation, std::string body,
    std::chrono::system_clock::time_point when) const {
    SignableRequest signable;
    signable.method = "POST";
    signable.path = path_;
    signable.headers = {{"Content-Type", std::string(ContentType)},
                        {"Host", host_},
                        {"X-Amz-Date", RequestSigner::AmzDate(when)},
                        {"X-Amz-Target", std::string(TargetPrefix) + std::string(operation)}};
    signable.body = std::move(body);
    // The signature covers the body and these headers, so neither may change between signing and
    // sending.
    const auto signature = signer_.Sign(signable);

    auto request = Engine::HttpRequest::Post(url_, signable.body, std::string(ContentType));
    for (const auto& [name, value] : signable.headers) {
        // Content-Type already went in through Post(), and the host is part of the URL.
        if (name != "Host" && name != "Content-Type") {
            request.SetRequestHeader(name, value);
        }
    }
    request.SetRequestHeader("Authorization", signature.authorization);
    request.SetTimeout(settings_.timeoutSeconds);
    return request;
}

void DeliveryStreamClient::PutRecordBatch(std::string_view stream,
                                          const std::vector<std::string>& records,
                                          Callback done) const {
    // The explicit array makes an empty batch send [] for Records.
    nlohmann::json body = {{"DeliveryStreamName", stream}, {"Records", nlohmann::json::array()}};
    auto& list = body["Records"];
    for (const auto& record : records) {
        // Base64 lets a record hold arbitrary bytes, which a JSON string cannot.
        list.push_back({{"Data", Engine::Base64Encode(std::string_view(record))}});
    }
    Send("PutRecordBatch", body.dump(), records.size(), std::move(done));
}

void DeliveryStreamClient::PutRecord(std::string_view stream, const std::string& record,
                                     Callback done) const {
    const nlohmann::json body = {
        {"DeliveryStreamName", stream},
        {"Record", {{"Data", Engine::Base64Encode(std::string_view(record))}}}};
    Send("PutRecord", body.dump(), 1, std::move(done));
}

void DeliveryStreamClient::Send(std::string_view operation, std::string body,
                                std::size_t recordCount, Callback done) const {
    std::shared_ptr<Engine::HttpOperation> call;
    try {
        call = MakeRequest(operation, std::move(body), std::chrono::system_clock::now()).Send();
    } catch (const std::exception& error) {
        // Building or starting the request failed, so the callback runs before Send() returns.
        // done is still whole here, as it is moved only after the try block.
        PutOutcome outcome;
        outcome.recordCount = recordCount;
        outcome.error = error.what();
        if (done) {
            done(outcome);
        }
        return;
    }
    // Worked out now because operation is a view that may not outlive this call. The lambda does
    // not capture this either, so the reply needs no living client.
    const bool batch = operation == "PutRecordBatch";
    call->OnComplete([done = std::move(done), recordCount, batch](Engine::HttpOperation& reply) {
        PutOutcome outcome;
        outcome.recordCount = recordCount;
        if (reply.result() == Engine::HttpResult::Success) {
            outcome.succeeded = true;
            if (batch) {
                ReadBatchAnswer(reply.text(), outcome);
            }
        } else {
            outcome.error = reply.error();
            if (const auto service = ServiceError(reply.text()); !service.empty()) {
                outcome.error += " (" + service + ")";
            }
        }
        if (done) {
            done(outcome);
        }
    });
}

void DeliveryStreamClient::ReadBatchAnswer(const std::string& body, PutOutcome& outcome) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) {
        // The request itself went through, but without a readable answer the fate of the records
        // is unknown, so success is taken back.
        outcome.succeeded = false;
        outcome.error = "the answer is not a JSON object";
        return;
    }
    if (const auto failed = json.find("FailedPutCount");
        failed != json.end() && failed->is_number_unsigned()) {
        outcome.failedPutCount = failed->get<std::size_t>();
    }
    const auto responses = json.find("RequestResponses");
    if (responses == json.end() || !responses->is_array()) {
        return;
    }
    for (std::size_t i = 0; i < responses->size(); ++i) {
        const auto& entry = (*responses)[i];
        // An accepted record has no error code or a null one. The order of the tests matters:
        // indexing a const object needs the key to exist.
        if (!entry.is_object() || !entry.contains("ErrorCode") || entry["ErrorCode"].is_null()) {
            continue;
        }
        RecordRejection rejection;
        // The position in the call that was sent, not in the list given to PlanBatches(). If only
        // the second of three entries has a code, there is one rejection, with index 1.
        rejection.index = i;
        rejection.errorCode = TextMember(entry, "ErrorCode");
        rejection.errorMessage = TextMember(entry, "ErrorMessage");
        outcome.rejections.push_back(std::move(rejection));
    }
}

// Fills calls greedily and keeps the order of the records. If the byte limit were 10, sizes 4, 5
// and 3 would give two calls: 4 and 5 together (9), then 3, as 12 is too much. No records give no
// calls.
BatchPlan DeliveryStreamClient::PlanBatches(std::vector<std::string> records) {
    BatchPlan plan;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto& record = records[i];
        if (record.size() > MaxRecordBytes) {
            // Set aside with its index in the input and its size; it counts towards no call.
            plan.oversized.emplace_back(i, record.size());
            continue;
        }
        // The empty test comes first because back() needs an element.
        if (plan.calls.empty() || plan.calls.back().size() >= MaxRecordsPerCall ||
            bytes + record.size() > MaxBytesPerCall) {
            plan.calls.emplace_back();
            bytes = 0;
        }
        // Counted before the move, which leaves the record's size unspecified.
        bytes += record.size();
        plan.calls.back().push_back(std::move(record));
    }
    return plan;
}

}  // namespace Platform::DeliveryStream

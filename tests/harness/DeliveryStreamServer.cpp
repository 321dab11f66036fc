/*
 * Stands in for the cloud endpoint with one POST route that checks a request, records it and then
 * answers it as the test has chosen. The checks run in a fixed order: operation, content type,
 * signature, stream name, records and size limits. The first one that fails ends the request as a
 * refusal, so it is not listed among the calls. The test's thread and the request handler meet
 * only in one Shared block under its mutex. The handler reads the failure switches after its wait,
 * so a test can hold a call, choose its answer and then release it.
 */
#include "harness/DeliveryStreamServer.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "harness/TestCertificate.h"
#include "platform/engine/util/Base64.h"
#include "platform/engine/web/WebTransport.h"
#include "platform/vendors/DeliveryStream/DeliveryStreamClient.h"
#include "platform/vendors/DeliveryStream/RequestSigner.h"

namespace TestHarness {

using Platform::DeliveryStream::DeliveryStreamClient;
using Platform::DeliveryStream::RequestSigner;
using Platform::DeliveryStream::SignableRequest;

// Owned jointly by the server object and the route's lambda, so a handler that is still running
// keeps it alive. The mutex guards the other members.
struct DeliveryStreamServer::Shared {
    mutable std::mutex mutex;
    std::condition_variable released;
    bool holding = false;
    // Set once by the destructor and never cleared. It overrides holding, so a waiting handler can
    // leave.
    bool stopping = false;
    // Zero-based positions in the next batch. An index past the end of that batch matches nothing
    // and is dropped with the rest when the batch is answered.
    std::set<std::size_t> rejectNext;
    // Zero means that no failure is forced, and failType is then ignored.
    int failStatus = 0;
    std::string failType;
    std::vector<Call> calls;
    std::vector<std::string> refusals;
};

namespace {

void Answer(httplib::Response& response, int status, const nlohmann::json& body) {
    response.status = status;
    response.set_content(body.dump(), std::string(DeliveryStreamClient::ContentType));
}

// The handler must hold the shared mutex here, because refusals is the shared list.
void Refuse(httplib::Response& response, std::vector<std::string>& refusals,
            const std::string& type, const std::string& message) {
    refusals.push_back(type + ": " + message);
    Answer(response, 400, {{"__type", type}, {"message", message}});
}

// The value of "Name=value" in the Authorization header's list.
std::string Field(const std::string& authorization, const std::string& name) {
    const auto start = authorization.find(name + "=");
    if (start == std::string::npos) {
        return {};
    }
    // In "Credential=AB, SignedHeaders=host" the name has 10 characters, so the value starts at 11
    // and the comma at 13 gives "AB". The last field has no comma, and npos then takes the rest of
    // the text.
    const auto valueStart = start + name.size() + 1;
    const auto end = authorization.find(',', valueStart);
    return authorization.substr(valueStart, end == std::string::npos ? end : end - valueStart);
}

// Why the signature does not hold, or nothing.
std::optional<std::string> CheckSignature(const httplib::Request& request) {
    // Signs the received request again with the test keys and compares the complete header text.
    // The order and spacing of the header's fields must therefore match the signer's own output,
    // not just the signature value.
    const std::string authorization = request.get_header_value("Authorization");
    if (!authorization.starts_with(std::string(RequestSigner::Algorithm) + " ")) {
        return "no Signature Version 4 Authorization header";
    }
    const std::string credential = Field(authorization, "Credential");
    const std::string signedHeaders = Field(authorization, "SignedHeaders");
    const std::string date = request.get_header_value("X-Amz-Date");
    // The first eight characters of X-Amz-Date are the day in the scope. A missing header gives an
    // empty day here rather than an exception, since substr(0, 8) accepts empty text.
    if (credential != std::string(DeliveryStreamServer::AccessKeyId) + "/" + date.substr(0, 8) +
                          "/" + DeliveryStreamServer::Region + "/firehose/aws4_request") {
        return "unexpected credential scope " + credential;
    }
    SignableRequest signable;
    signable.method = request.method;
    signable.path = request.path;
    signable.body = request.body;
    std::set<std::string> names;
    // For "host;x-amz-date" the first pass ends at 4 and takes "host", and the second starts at 5,
    // finds no separator and takes the rest. An empty list runs once with an empty name, which the
    // check of required names then turns down.
    for (std::size_t start = 0; start <= signedHeaders.size();) {
        const auto end = signedHeaders.find(';', start);
        const auto name = signedHeaders.substr(start, end == std::string::npos ? end : end - start);
        names.insert(name);
        // The values come from the request as it arrived, so a header altered after signing
        // changes the result.
        signable.headers.emplace_back(name, request.get_header_value(name.c_str()));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // A signature over fewer headers could still match its own list, so coverage is checked
    // separately. The names are compared in lower case, as the signed list writes them.
    for (const char* required : {"content-type", "host", "x-amz-date", "x-amz-target"}) {
        if (!names.contains(required)) {
            return std::string("the signature does not cover ") + required;
        }
    }
    const RequestSigner signer(
        {DeliveryStreamServer::AccessKeyId, DeliveryStreamServer::SecretAccessKey},
        DeliveryStreamServer::Region, "firehose");
    // A request the signer cannot process becomes a refusal with the signer's message, instead of
    // an exception leaving the route handler.
    try {
        if (signer.Sign(signable).authorization != authorization) {
            return "the signature does not match";
        }
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return std::nullopt;
}

// Gives nothing for a missing or non-text Data member as well as for bad Base64, so the handler
// has one case to refuse. The string returned is raw bytes and may contain zeros.
std::optional<std::string> Decode(const nlohmann::json& record) {
    if (!record.is_object() || !record.contains("Data") || !record["Data"].is_string()) {
        return std::nullopt;
    }
    const auto bytes = Engine::Base64Decode(record["Data"].get<std::string>());
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

DeliveryStreamServer::DeliveryStreamServer(const std::filesystem::path& folder)
    : certificate_(folder / "delivery-stream.pem"), shared_(std::make_shared<Shared>()) {
    const auto key = folder / "delivery-stream.key";
    // The certificate and key files must exist before the server is created from their paths.
    WriteSelfSignedCertificate({HostName}, certificate_, key);
    // The lambda captures the shared state by value and not this, so the route does not depend on
    // the address or lifetime of the outer object.
    server_ = std::make_unique<LoopbackServer>(
        certificate_.string(), key.string(), [shared = shared_](httplib::Server& routes) {
            routes.Post("/", [shared](const httplib::Request& request,
                                      httplib::Response& response) {
                // Held through the whole handler except during the wait below. Requests are thus
                // checked one at a time, which keeps both lists in order and lets refuse write to
                // the shared list.
                std::unique_lock lock(shared->mutex);
                const auto refuse = [&](const std::string& type, const std::string& message) {
                    Refuse(response, shared->refusals, type, message);
                };
                const std::string target = request.get_header_value("X-Amz-Target");
                const std::string prefix(DeliveryStreamClient::TargetPrefix);
                // A target without the prefix becomes an empty operation and falls into the
                // refusal below.
                const std::string operation =
                    target.starts_with(prefix) ? target.substr(prefix.size()) : "";
                if (operation != "PutRecordBatch" && operation != "PutRecord") {
                    return refuse("UnknownOperationException", "target \"" + target + "\"");
                }
                if (request.get_header_value("Content-Type") != DeliveryStreamClient::ContentType) {
                    return refuse("SerializationException",
                                  "content type " + request.get_header_value("Content-Type"));
                }
                if (const auto problem = CheckSignature(request)) {
                    return refuse("InvalidSignatureException", *problem);
                }
                // With exceptions turned off, malformed text gives a discarded value. That is not
                // an object, so it takes the same refusal as a missing stream name.
                const auto body = nlohmann::json::parse(request.body, nullptr, false);
                if (!body.is_object() || !body.contains("DeliveryStreamName") ||
                    !body["DeliveryStreamName"].is_string()) {
                    return refuse("SerializationException", "no DeliveryStreamName");
                }
                Call call;
                call.operation = operation;
                call.stream = body["DeliveryStreamName"].get<std::string>();
                // A single record is wrapped in an array so that both operations pass the same
                // checks. A missing Record becomes an array holding null and fails in Decode,
                // while a missing Records is null itself and is refused as having no records.
                nlohmann::json list =
                    operation == "PutRecord"
                        ? nlohmann::json::array({body.value("Record", nlohmann::json())})
                        : body.value("Records", nlohmann::json());
                if (!list.is_array() || list.empty()) {
                    return refuse("ValidationException", "no records");
                }
                if (list.size() > DeliveryStreamClient::MaxRecordsPerCall) {
                    return refuse("ValidationException",
                                  std::to_string(list.size()) + " records in one call");
                }
                // Sizes are counted after decoding, not as Base64 text. With limits of 1000 KiB
                // per record and 4096 KiB per call, four full records make 4000 KiB and pass, but
                // a fifth makes 5000 KiB and is refused.
                std::size_t bytes = 0;
                for (const auto& entry : list) {
                    auto record = Decode(entry);
                    if (!record) {
                        return refuse("SerializationException", "a record is not Base64 data");
                    }
                    if (record->size() > DeliveryStreamClient::MaxRecordBytes) {
                        return refuse("ValidationException",
                                      "a record of " + std::to_string(record->size()) + " bytes");
                    }
                    bytes += record->size();
                    call.records.push_back(std::move(*record));
                }
                if (bytes > DeliveryStreamClient::MaxBytesPerCall) {
                    return refuse("ValidationException",
                                  std::to_string(bytes) + " bytes of records in one call");
                }
                // Read before the move below, which takes the records away from call.
                const std::size_t count = call.records.size();
                shared->calls.push_back(std::move(call));

                // Waiting gives up the mutex, so the test can read the recorded call and change
                // the switches meanwhile. After 20 seconds the handler goes on even if the hold is
                // still set, so a forgotten Release cannot block it for good.
                shared->released.wait_for(lock, std::chrono::seconds(20),
                                          [&] { return !shared->holding || shared->stopping; });
                // Returning here leaves rejectNext untouched, so the chosen rejections stay ready
                // for a later batch. A PutRecord answer leaves them too.
                if (shared->failStatus != 0) {
                    return Answer(response, shared->failStatus,
                                  {{"__type", shared->failType}, {"message", "Test failure"}});
                }
                if (operation == "PutRecord") {
                    return Answer(response, 200, {{"RecordId", "record-0"}, {"Encrypted", false}});
                }
                nlohmann::json answers = nlohmann::json::array();
                std::size_t failed = 0;
                // Answers keep the order of the records, so the client can match them by position.
                // With three records and rejectNext holding 1, the list is record-0, an error and
                // record-2, and FailedPutCount is 1.
                for (std::size_t i = 0; i < count; ++i) {
                    if (shared->rejectNext.contains(i)) {
                        ++failed;
                        answers.push_back({{"ErrorCode", "ServiceUnavailableException"},
                                           {"ErrorMessage", "Slow down."}});
                    } else {
                        answers.push_back({{"RecordId", "record-" + std::to_string(i)}});
                    }
                }
                shared->rejectNext.clear();
                Answer(response, 200,
                       {{"FailedPutCount", failed},
                        {"Encrypted", false},
                        {"RequestResponses", answers}});
            });
        });
    if (server_->port() <= 0) {
        throw std::runtime_error("DeliveryStreamServer: cannot bind a loopback port");
    }
}

// Wakes held handlers before stopping the server, so that they need not sit out their time limit.
// The flag is set under the mutex, so a handler about to wait cannot miss it.
DeliveryStreamServer::~DeliveryStreamServer() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->released.notify_all();
    server_->Stop();
}

void DeliveryStreamServer::Attach(Engine::WebTransport& transport) const {
    transport.hosts().Map(HostName, "127.0.0.1", server_->port());
    transport.SetCaFile(certificate_);
}

// Replaces any earlier set rather than adding to it.
void DeliveryStreamServer::RejectRecords(std::set<std::size_t> indexes) {
    const std::lock_guard lock(shared_->mutex);
    shared_->rejectNext = std::move(indexes);
}

void DeliveryStreamServer::FailWith(int status, std::string type) {
    const std::lock_guard lock(shared_->mutex);
    shared_->failStatus = status;
    shared_->failType = std::move(type);
}

void DeliveryStreamServer::Hold() {
    const std::lock_guard lock(shared_->mutex);
    shared_->holding = true;
}

void DeliveryStreamServer::Release() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->holding = false;
    }
    // Wakes all waiting handlers, not just one, since several calls may be held at once.
    shared_->released.notify_all();
}

// Returns a copy, so the test can examine it while further calls arrive.
std::vector<DeliveryStreamServer::Call> DeliveryStreamServer::calls() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->calls;
}

std::size_t DeliveryStreamServer::callCount() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->calls.size();
}

std::vector<std::string> DeliveryStreamServer::refusals() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->refusals;
}

}  // namespace TestHarness

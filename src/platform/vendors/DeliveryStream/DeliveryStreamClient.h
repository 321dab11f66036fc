#pragma once
// DeliveryStreamClient: writes records to a cloud delivery stream over the engine's web transport
// (HTTPS through its host map), with the service's JSON protocol: PutRecordBatch and PutRecord,
// records Base64 in the body, every request signed with Signature Version 4. Replies complete on
// the main thread through a callback; nothing is retried.
//
//   DeliveryStreamClient client({{keyId, secret}, "eu-west-1", "https://firehose.eu-west-1..."});
//   for (auto& call : DeliveryStreamClient::PlanBatches(std::move(records)).calls) {
//       client.PutRecordBatch("stream", call, [](const PutOutcome& outcome) { ... });
//   }
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/web/HttpRequest.h"
#include "platform/vendors/DeliveryStream/RequestSigner.h"

namespace Platform::DeliveryStream {

struct DeliveryStreamSettings {
    AccessKeyPair keys;
    std::string region;
    // "https://host[:port][/path]"; the host goes through the transport's host map.
    std::string endpoint;
    // Whole seconds for one call, connection included.
    int timeoutSeconds = 10;
};

// A record the service refused inside an answered batch.
struct RecordRejection {
    std::size_t index = 0;
    std::string errorCode;
    std::string errorMessage;
};

// How one call ended.
struct PutOutcome {
    // The service answered with success (records may still be rejected one by one).
    bool succeeded = false;
    // Why the call failed: the transport's error, or the HTTP status with the service's error.
    std::string error;
    std::size_t recordCount = 0;
    std::size_t failedPutCount = 0;
    std::vector<RecordRejection> rejections;
};

// Records shared into calls that keep within the service's limits, in order.
struct BatchPlan {
    std::vector<std::vector<std::string>> calls;
    // Indexes (in the records given) of records too large to be written at all, with their sizes.
    std::vector<std::pair<std::size_t, std::size_t>> oversized;
};

class DeliveryStreamClient {
  public:
    static constexpr std::size_t MaxRecordsPerCall = 500;
    static constexpr std::size_t MaxBytesPerCall = 4 * 1024 * 1024;
    static constexpr std::size_t MaxRecordBytes = 1000 * 1024;
    static constexpr std::string_view Service = "firehose";
    static constexpr std::string_view TargetPrefix = "Firehose_20150804.";
    static constexpr std::string_view ContentType = "application/x-amz-json-1.1";

    using Callback = std::function<void(const PutOutcome&)>;

    // Throws std::invalid_argument for an endpoint that is not an http or https address.
    explicit DeliveryStreamClient(DeliveryStreamSettings settings);

    // One call with the records as given (see PlanBatches for the limits). The callback runs on
    // the main thread once the call ends, or at once when it cannot start.
    void PutRecordBatch(std::string_view stream, const std::vector<std::string>& records,
                        Callback done) const;
    void PutRecord(std::string_view stream, const std::string& record, Callback done) const;

    // The signed request for an operation ("PutRecordBatch") with its JSON body.
    [[nodiscard]] Engine::HttpRequest MakeRequest(std::string_view operation, std::string body,
                                                  std::chrono::system_clock::time_point when) const;

    // At most MaxRecordsPerCall records and MaxBytesPerCall bytes of record data per call; a
    // record over MaxRecordBytes goes in no call.
    [[nodiscard]] static BatchPlan PlanBatches(std::vector<std::string> records);
    // Reads a successful PutRecordBatch answer into the outcome: its FailedPutCount and the
    // rejected records. An answer that is not a JSON object fails the call; members of another
    // kind than the service's are read as absent.
    static void ReadBatchAnswer(const std::string& body, PutOutcome& outcome);

  private:
    void Send(std::string_view operation, std::string body, std::size_t recordCount,
              Callback done) const;

    DeliveryStreamSettings settings_;
    RequestSigner signer_;
    std::string url_;
    std::string host_;  // as in the Host header: with the port unless it is the scheme's own
    std::string path_;
};

}  // namespace Platform::DeliveryStream

#pragma once
// A local delivery-stream service for tests: HTTPS on 127.0.0.1 with a certificate made at start
// for the service's host name, mapped to it on the engine's transport. It accepts PutRecordBatch
// and PutRecord as the cloud service does: the target header, the JSON content type and a
// Signature Version 4 signature made with the test keys, records Base64 in the body, at most 500
// records and 4 MiB of record data per call and 1000 KiB per record. Anything else is refused
// (400 with the service's error) and noted in refusals().
//
// A test can make it reject given records of the next batch (an answered call with
// FailedPutCount), answer every call with an HTTP error, or hold answers back until released.
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/web/LoopbackServer.h"

namespace Engine {
class WebTransport;
}

namespace TestHarness {

class DeliveryStreamServer {
  public:
    static constexpr const char* HostName = "firehose.eu-west-1.amazonaws.com";
    static constexpr const char* AccessKeyId = "AKIALOOPBACKTEST0001";
    static constexpr const char* SecretAccessKey = "loopbackTestSecretKey/0123456789+abcdefg";
    static constexpr const char* Region = "eu-west-1";

    struct Call {
        std::string operation;  // "PutRecordBatch" or "PutRecord"
        std::string stream;
        std::vector<std::string> records;  // decoded
    };

    // Makes the certificate in the folder and starts the server.
    explicit DeliveryStreamServer(const std::filesystem::path& folder);
    DeliveryStreamServer(const DeliveryStreamServer&) = delete;
    DeliveryStreamServer& operator=(const DeliveryStreamServer&) = delete;
    ~DeliveryStreamServer();

    // Maps the host name to the server on the transport and trusts its certificate.
    void Attach(Engine::WebTransport& transport) const;
    [[nodiscard]] static std::string Endpoint() { return std::string("https://") + HostName; }

    // The next PutRecordBatch answers these records (by index) as rejected.
    void RejectRecords(std::set<std::size_t> indexes);
    // Every call from now on is answered with this status and service error; 0 answers again.
    void FailWith(int status, std::string type = "ServiceUnavailableException");
    // Answers wait until Release (calls are recorded when they arrive).
    void Hold();
    void Release();

    // Accepted calls in arrival order.
    [[nodiscard]] std::vector<Call> calls() const;
    [[nodiscard]] std::size_t callCount() const;
    // Why requests were refused (signature, target, limits), in arrival order.
    [[nodiscard]] std::vector<std::string> refusals() const;

  private:
    struct Shared;
    std::filesystem::path certificate_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<LoopbackServer> server_;
};

}  // namespace TestHarness

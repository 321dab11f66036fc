#pragma once
// RequestSigner: Signature Version 4 ("AWS4-HMAC-SHA256") for requests to the cloud's HTTP APIs.
// It turns a request (method, path, query, headers, body) into its canonical request, the string
// to sign and the Authorization header, with a key pair and a scope (region and service). Every
// header handed in is signed; the request must carry its own "X-Amz-Date" (yyyyMMddTHHmmssZ).
//
//   RequestSigner signer({keyId, secret}, "eu-west-1", "firehose");
//   const auto signature = signer.Sign(request);
//   headers.emplace_back("Authorization", signature.authorization);
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::DeliveryStream {

struct AccessKeyPair {
    std::string accessKeyId;
    std::string secretAccessKey;
};

// A request as it will be sent. The path is the part of the address before '?', the query the
// part after it (without '?'), both as written on the wire.
struct SignableRequest {
    std::string method = "POST";
    std::string path = "/";
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

struct RequestSignature {
    std::string canonicalRequest;
    std::string stringToSign;
    std::string signedHeaders;  // "host;x-amz-date"
    std::string signature;      // lower-case hex
    std::string authorization;  // the Authorization header's value
};

class RequestSigner {
  public:
    static constexpr std::string_view Algorithm = "AWS4-HMAC-SHA256";

    RequestSigner(AccessKeyPair keys, std::string region, std::string service);

    // Throws std::invalid_argument when the request has no valid X-Amz-Date header.
    [[nodiscard]] RequestSignature Sign(const SignableRequest& request) const;

    // The hex signature of a string to sign with the key of the day ("20150830"), the region and
    // the service: the last step of Sign.
    [[nodiscard]] std::string SignatureOf(std::string_view day,
                                          std::string_view stringToSign) const;

    // The canonical request: method, canonical path, sorted query, lower-case sorted headers with
    // trimmed values, the signed header list and the body's SHA-256 in hex.
    [[nodiscard]] static std::string CanonicalRequest(const SignableRequest& request);
    // "20150830T123600Z" for the instant (UTC).
    [[nodiscard]] static std::string AmzDate(std::chrono::system_clock::time_point when);
    // Lower-case hex of the SHA-256 of the bytes.
    [[nodiscard]] static std::string Sha256Hex(std::string_view bytes);

  private:
    AccessKeyPair keys_;
    std::string region_;
    std::string service_;
};

}  // namespace Platform::DeliveryStream

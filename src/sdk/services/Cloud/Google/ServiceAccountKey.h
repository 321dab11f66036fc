#pragma once
// ServiceAccountKey: the service account's RSA private key, opened from a PKCS#12 container with
// its password, and what the token grant needs from it: RS256 signatures and the signed JSON Web
// Token (RFC 7519) the JWT-bearer grant (RFC 7523) posts as its assertion.
//
// Containers of either generation open: those protected with AES and PBKDF2 and the older ones
// with RC2 or triple DES, for which OpenSSL's legacy provider is loaded (with the default one).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Vorlin::Cloud::Sdk::Google {

// Standard Base64 without its "=" padding, "+" as "-" and "/" as "_" (unpadded base64url).
[[nodiscard]] std::string Base64UrlEncode(std::string_view input);

// The claims of the grant's assertion, in the order they are written.
struct JwtClaims {
    std::string iss;       // the service account's e-mail identifier
    std::string scope;     // the scope asked for
    std::string aud;       // the token endpoint's full address
    std::int64_t iat = 0;  // issued at, whole seconds since 1970-01-01 UTC
    std::int64_t exp = 0;  // expiry, same scale
};

class ServiceAccountKey {
  public:
    // The key of the container, or nullopt (and the reason in error, never the password) when
    // the bytes are no PKCS#12 container, the password does not open it or it holds no RSA key.
    [[nodiscard]] static std::optional<ServiceAccountKey> Open(std::string_view pkcs12,
                                                               const std::string& password,
                                                               std::string* error = nullptr);

    // PKCS#1 v1.5 signature with SHA-256 of the bytes; nullopt when signing fails.
    [[nodiscard]] std::optional<std::string> SignRs256(std::string_view bytes) const;
    // header.claims.signature, each part base64url: {"typ":"JWT","alg":"RS256"} and the claims.
    [[nodiscard]] std::optional<std::string> MakeJwt(const JwtClaims& claims) const;

  private:
    struct KeyDeleter {
        void operator()(void* key) const;
    };
    explicit ServiceAccountKey(std::shared_ptr<void> key) : key_(std::move(key)) {}
    // EVP_PKEY, shared so that the key is a plain value type.
    std::shared_ptr<void> key_;
};

// The JWT's compact JSON parts, exposed for tests: {"typ":"JWT","alg":"RS256"} and the claims.
[[nodiscard]] std::string JwtHeaderJson();
[[nodiscard]] std::string JwtClaimsJson(const JwtClaims& claims);

}  // namespace Vorlin::Cloud::Sdk::Google

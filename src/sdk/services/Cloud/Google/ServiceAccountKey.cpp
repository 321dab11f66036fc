/*
 * Turns a password-protected key container into signed tokens. Open decodes the container, keeps
 * only its RSA private key and discards the certificates. MakeJwt then writes header and claims as
 * JSON, encodes both, has SignRs256 sign the joined text and appends the encoded signature.
 * Failures come back as nullopt, and OpenSSL's per-thread error queue is emptied on the way out so
 * that later OpenSSL calls on the thread don't find stale entries.
 */
#include "sdk/services/Cloud/Google/ServiceAccountKey.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <mutex>
#include <utility>

#include "sdk/toolkit/JSON/JSONNode.h"

namespace Vorlin::Cloud::Sdk::Google {
namespace {

// Containers made before OpenSSL 3 use ciphers only the legacy provider has; naming providers
// turns off the implicit default one, so both are loaded.
void LoadProviders() {
    static std::once_flag once;
    // Runs once per process, even with concurrent callers. The handles are dropped on purpose: the
    // providers must stay loaded for as long as keys are used. Load results are ignored, since
    // without the legacy provider containers with modern ciphers still open.
    std::call_once(once, [] {
        (void)OSSL_PROVIDER_load(nullptr, "default");
        (void)OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
    });
}

struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct Pkcs12Deleter {
    void operator()(PKCS12* container) const { PKCS12_free(container); }
};
struct DigestDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Appends the text as a JSON string.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    out += Libs::JSON::JSONNode::Escape(text);
    out += '"';
}

}  // namespace

// Packs three bytes into a 24-bit number and cuts it into four 6-bit alphabet indexes. Empty input
// gives an empty text.
std::string Base64UrlEncode(std::string_view input) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    out.reserve((input.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Adding to i rather than subtracting from size() matters: the size is unsigned, so size() - 2
    // would wrap for inputs under two bytes.
    for (; i + 2 < input.size(); i += 3) {
        const auto n = (static_cast<unsigned char>(input[i]) << 16) |
                       (static_cast<unsigned char>(input[i + 1]) << 8) |
                       static_cast<unsigned char>(input[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One leftover byte gives two characters, two give three. "M" (77) yields indexes 19 and 16,
    // so "TQ"; "Ma" yields 19, 22 and 4, so "TWE".
    if (const std::size_t rest = input.size() - i; rest > 0) {
        unsigned n = static_cast<unsigned char>(input[i]) << 16;
        if (rest == 2) {
            n |= static_cast<unsigned char>(input[i + 1]) << 8;
        }
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        if (rest == 2) {
            out += kAlphabet[(n >> 6) & 63];
        }
    }
    return out;
}

std::string JwtHeaderJson() {
    return R"({"typ":"JWT","alg":"RS256"})";
}

// Texts go through AppendQuoted, so quotes or backslashes in them can't break the JSON; the times
// are bare numbers. With iat 1000 and exp 4300 the text ends in ,"iat":1000,"exp":4300}.
std::string JwtClaimsJson(const JwtClaims& claims) {
    std::string out = "{\"iss\":";
    AppendQuoted(out, claims.iss);
    out += ",\"scope\":";
    AppendQuoted(out, claims.scope);
    out += ",\"aud\":";
    AppendQuoted(out, claims.aud);
    out += ",\"iat\":";
    out += std::to_string(claims.iat);
    out += ",\"exp\":";
    out += std::to_string(claims.exp);
    out += '}';
    return out;
}

// The key is held as void* so that the header needs no OpenSSL types; the cast back happens here.
// A null key is accepted.
void ServiceAccountKey::KeyDeleter::operator()(void* key) const {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key));
}

std::optional<ServiceAccountKey> ServiceAccountKey::Open(std::string_view pkcs12,
                                                         const std::string& password,
                                                         std::string* error) {
    LoadProviders();
    // Shared exit for every failure below; error may be null when the caller doesn't want the
    // reason.
    const auto fail = [error](const char* reason) -> std::optional<ServiceAccountKey> {
        ERR_clear_error();
        if (error != nullptr) {
            *error = reason;
        }
        return std::nullopt;
    };
    // The BIO reads the caller's bytes in place without copying, so they must outlive it; both
    // last until Open returns.
    const std::unique_ptr<BIO, BioDeleter> bytes(
        BIO_new_mem_buf(pkcs12.data(), static_cast<int>(pkcs12.size())));
    if (!bytes) {
        return fail("out of memory");
    }
    const std::unique_ptr<PKCS12, Pkcs12Deleter> container(d2i_PKCS12_bio(bytes.get(), nullptr));
    if (!container) {
        return fail("the file is not a PKCS#12 container");
    }
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    const int opened = PKCS12_parse(container.get(), password.c_str(), &key, &certificate, &chain);
    // Only the key is needed. These frees come before the result is checked, so no path leaks;
    // both accept the nulls left by a failed parse.
    X509_free(certificate);
    sk_X509_pop_free(chain, X509_free);
    // Takes ownership before the checks, so the early returns below also release the key.
    std::shared_ptr<void> held(key, KeyDeleter{});
    if (opened != 1) {
        return fail("the container could not be opened with its password");
    }
    if (key == nullptr || EVP_PKEY_is_a(key, "RSA") != 1) {
        return fail("the container holds no RSA private key");
    }
    ERR_clear_error();
    return ServiceAccountKey(std::move(held));
}

std::optional<std::string> ServiceAccountKey::SignRs256(std::string_view bytes) const {
    const std::unique_ptr<EVP_MD_CTX, DigestDeleter> context(EVP_MD_CTX_new());
    auto* key = static_cast<EVP_PKEY*>(key_.get());
    std::size_t length = 0;
    // The first EVP_DigestSign call has no output buffer and only reports the largest signature
    // size, 256 bytes for a 2048-bit key. The second call does the signing.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    std::string signature(length, '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    // The second call replaced length with the bytes actually written, which may be fewer than the
    // maximum.
    signature.resize(length);
    return signature;
}

std::optional<std::string> ServiceAccountKey::MakeJwt(const JwtClaims& claims) const {
    // The signature covers the encoded text with its dot, not the raw JSON, so this exact string
    // must be reused in the result.
    const std::string signedPart =
        Base64UrlEncode(JwtHeaderJson()) + "." + Base64UrlEncode(JwtClaimsJson(claims));
    const auto signature = SignRs256(signedPart);
    if (!signature) {
        return std::nullopt;
    }
    return signedPart + "." + Base64UrlEncode(*signature);
}

}  // namespace Vorlin::Cloud::Sdk::Google

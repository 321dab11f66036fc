/*
 * Turns a request into a Signature Version 4 Authorization value in steps that feed each other.
 * Sign takes the date from the request's own headers, has CanonicalRequest bring path, query and
 * headers into one normal form, hashes that text into the string to sign and passes it to
 * SignatureOf, which derives the key and signs. The helpers in the unnamed namespace do the
 * normalising on plain strings. Signing changes no member, so one signer can serve many requests.
 */
#include "platform/vendors/DeliveryStream/RequestSigner.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <map>
#include <stdexcept>

#include "platform/engine/util/AsciiText.h"

namespace Platform::DeliveryStream {

namespace {

using Digest = std::array<unsigned char, 32>;

// Two digits per byte, high half first: 0xAF becomes "af". Case matters, since this text goes into
// strings that are hashed again.
std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

// The key is raw bytes, so the digest of one call can be the key of the next. A failed call or a
// length other than 32 throws, so an incomplete digest never becomes a key.
Digest Hmac(std::string_view key, std::string_view data) {
    Digest digest{};
    unsigned int length = 0;
    const auto* result = HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                              reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                              digest.data(), &length);
    if (result == nullptr || length != digest.size()) {
        throw std::runtime_error("RequestSigner: HMAC-SHA256 failed");
    }
    return digest;
}

// A view of the raw bytes, neither hex nor a copy: the digest must outlive it.
std::string_view AsText(const Digest& digest) {
    return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Leading and trailing blanks dropped, inner runs of blanks made one space.
std::string TrimValue(std::string_view value) {
    std::string trimmed;
    bool blank = false;
    for (const char c : value) {
        if (c == ' ' || c == '\t') {
            // A blank is only remembered here and written once another character follows, which
            // drops trailing ones; with nothing written yet it isn't remembered, which drops
            // leading ones. "  a   b " becomes "a b".
            blank = !trimmed.empty();
            continue;
        }
        if (blank) {
            trimmed.push_back(' ');
            blank = false;
        }
        trimmed.push_back(c);
    }
    return trimmed;
}

bool Unreserved(unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~';
}

// An escape that is cut short or has a non-hex digit stays as written, so the '%' of "%4" survives
// and PercentEncode later makes it "%25". A '+' is not read as a blank.
std::string PercentDecode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = Engine::AsciiHexDigitValue(text[i + 1]);
            const int low = Engine::AsciiHexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        decoded.push_back(text[i]);
    }
    return decoded;
}

std::string PercentEncode(std::string_view text, bool keepSlash) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (Unreserved(byte) || (keepSlash && c == '/')) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(digits[byte >> 4]);
            encoded.push_back(digits[byte & 0x0F]);
        }
    }
    return encoded;
}

std::string CanonicalPath(std::string_view path) {
    if (path.empty()) {
        return "/";
    }
    // Decoding first keeps an existing escape from being escaped twice: "/a%20b" stays as it is
    // instead of becoming "/a%2520b", and a path with a plain blank gives the same result.
    return PercentEncode(PercentDecode(path), true);
}

// Sorts by encoded name, then by encoded value, and keeps repeated names. "b=2&&a" becomes
// "a=&b=2": the empty part is skipped and a name without '=' gets an empty value.
std::string CanonicalQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> parameters;
    while (!query.empty()) {
        const auto end = query.find('&');
        const auto part = query.substr(0, end);
        if (!part.empty()) {
            const auto equals = part.find('=');
            const auto name = part.substr(0, equals);
            const auto value =
                equals == std::string_view::npos ? std::string_view{} : part.substr(equals + 1);
            parameters.emplace_back(PercentEncode(PercentDecode(name), false),
                                    PercentEncode(PercentDecode(value), false));
        }
        query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
    }
    std::sort(parameters.begin(), parameters.end());
    std::string canonical;
    for (const auto& [name, value] : parameters) {
        if (!canonical.empty()) {
            canonical.push_back('&');
        }
        canonical += name + "=" + value;
    }
    return canonical;
}

// Lower-case names in order, each with its values (trimmed) joined by ','.
std::map<std::string, std::string> CanonicalHeaders(const SignableRequest& request) {
    std::map<std::string, std::string> headers;
    for (const auto& [name, value] : request.headers) {
        // The lower-case key brings "Host" and "host" into one entry, and the map's order is the
        // sorted order that the header lines and the signed list share.
        auto& joined = headers[Lower(TrimValue(name))];
        if (!joined.empty()) {
            joined.push_back(',');
        }
        joined += TrimValue(value);
    }
    return headers;
}

std::string SignedHeaderList(const std::map<std::string, std::string>& headers) {
    std::string list;
    for (const auto& entry : headers) {
        if (!list.empty()) {
            list.push_back(';');
        }
        list += entry.first;
    }
    return list;
}

// Checks the shape, not the calendar: 16 characters, all digits but the 'T' at 8 and the 'Z' at
// 15. Sign relies on it when it cuts off the first eight as the day.
bool IsAmzDate(std::string_view date) {
    if (date.size() != 16 || date[8] != 'T' || date[15] != 'Z') {
        return false;
    }
    for (std::size_t i = 0; i < 15; ++i) {
        if (i != 8 && std::isdigit(static_cast<unsigned char>(date[i])) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

RequestSigner::RequestSigner(AccessKeyPair keys, std::string region, std::string service)
    : keys_(std::move(keys)), region_(std::move(region)), service_(std::move(service)) {}

std::string RequestSigner::Sha256Hex(std::string_view bytes) {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
        1) {
        throw std::runtime_error("RequestSigner: SHA-256 failed");
    }
    return Hex(digest.data(), length);
}

std::string RequestSigner::AmzDate(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // Room for the 16 characters and the terminator that strftime writes.
    std::array<char, 20> text{};
    const auto size = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return {text.data(), size};
}

std::string RequestSigner::CanonicalRequest(const SignableRequest& request) {
    const auto headers = CanonicalHeaders(request);
    std::string canonical;
    for (const std::string& part :
         {request.method, CanonicalPath(request.path), CanonicalQuery(request.query)}) {
        canonical.append(part).push_back('\n');
    }
    for (const auto& [name, value] : headers) {
        canonical.append(name).append(":").append(value).push_back('\n');
    }
    // Each header line has already ended itself, so this makes the empty line between the headers
    // and the signed list. An empty query leaves an empty line too, and no newline follows the
    // body's hash.
    canonical.push_back('\n');
    canonical.append(SignedHeaderList(headers)).push_back('\n');
    canonical.append(Sha256Hex(request.body));
    return canonical;
}

// Each result is the key of the next step, so the signing key holds for one day, region and
// service only. The digests are passed on as raw bytes; only the last becomes hex.
std::string RequestSigner::SignatureOf(std::string_view day, std::string_view stringToSign) const {
    const auto dayKey = Hmac("AWS4" + keys_.secretAccessKey, day);
    const auto regionKey = Hmac(AsText(dayKey), region_);
    const auto serviceKey = Hmac(AsText(regionKey), service_);
    const auto signingKey = Hmac(AsText(serviceKey), "aws4_request");
    const auto final = Hmac(AsText(signingKey), stringToSign);
    return Hex(final.data(), final.size());
}

RequestSignature RequestSigner::Sign(const SignableRequest& request) const {
    std::string date;
    for (const auto& [name, value] : request.headers) {
        if (Lower(name) == "x-amz-date") {
            date = TrimValue(value);
        }
    }
    if (!IsAmzDate(date)) {
        throw std::invalid_argument("RequestSigner: the request has no valid X-Amz-Date header");
    }
    // The day comes from the header's date, not from the clock, so scope, key and header agree:
    // "20150830T123600Z" gives a scope such as "20150830/eu-west-1/firehose/aws4_request".
    const std::string day = date.substr(0, 8);
    const std::string scope = day + "/" + region_ + "/" + service_ + "/aws4_request";

    RequestSignature signature;
    signature.canonicalRequest = CanonicalRequest(request);
    signature.signedHeaders = SignedHeaderList(CanonicalHeaders(request));
    signature.stringToSign = std::string(Algorithm) + "\n" + date + "\n" + scope + "\n" +
                             Sha256Hex(signature.canonicalRequest);

    signature.signature = SignatureOf(day, signature.stringToSign);
    signature.authorization = std::string(Algorithm) + " Credential=" + keys_.accessKeyId + "/" +
                              scope + ", SignedHeaders=" + signature.signedHeaders +
                              ", Signature=" + signature.signature;
    return signature;
}

}  // namespace Platform::DeliveryStream

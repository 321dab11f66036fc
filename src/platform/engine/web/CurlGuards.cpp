#include "platform/engine/web/CurlGuards.h"

#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/engine/util/AsciiText.h"
#include "platform/engine/web/HostMap.h"
#include "platform/engine/web/HttpOperation.h"

namespace Engine {
namespace {

template <class T>
void Set(CURL* easy, CURLoption option, T value) {
    if (curl_easy_setopt(easy, option, value) != CURLE_OK) {
        throw std::runtime_error("libcurl refused an option of a web request");
    }
}

std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, flags) != CURLUE_OK || raw == nullptr) {
        return {};
    }
    const CurlTextPtr text(raw);
    return std::string(text.get());
}

// An address as curl writes it in host:port options.
std::string Bracketed(const std::string& address) {
    return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

bool LoopbackSocketAddress(const curl_sockaddr& address) {
    if (address.family == AF_INET) {
        sockaddr_in in{};
        std::memcpy(&in, &address.addr, sizeof in);
        return (ntohl(in.sin_addr.s_addr) >> 24) == 127;
    }
    if (address.family == AF_INET6) {
        sockaddr_in6 in6{};
        std::memcpy(&in6, &address.addr, sizeof in6);
        return std::memcmp(&in6.sin6_addr, &in6addr_loopback, sizeof in6.sin6_addr) == 0;
    }
    return false;
}

// The last guard: whatever the host map said, no socket reaches beyond loopback.
curl_socket_t OpenSocket(void*, curlsocktype, curl_sockaddr* address) {
    if (address == nullptr || !LoopbackSocketAddress(*address)) {
        return CURL_SOCKET_BAD;
    }
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

}  // namespace

void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("libcurl could not be initialised");
        }
    });
}

void AppendCurlList(CurlListPtr& list, const std::string& line) {
    curl_slist* longer = curl_slist_append(list.get(), line.c_str());
    if (longer == nullptr) {
        throw std::bad_alloc();
    }
    (void)list.release();  // longer starts with the old list
    list.reset(longer);
}

std::string CurlErrorText(CURLcode code, bool writeFailed) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return std::string(WebErrors::kCannotResolve);
        case CURLE_COULDNT_CONNECT:
            return std::string(WebErrors::kCannotConnect);
        case CURLE_OPERATION_TIMEDOUT:
            return std::string(WebErrors::kTimeout);
        case CURLE_ABORTED_BY_CALLBACK:
            return std::string(WebErrors::kAborted);
        case CURLE_UNSUPPORTED_PROTOCOL:
            return std::string(WebErrors::kUnsupportedProtocol);
        case CURLE_URL_MALFORMAT:
            return std::string(WebErrors::kMalformedUrl);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
            return std::string(WebErrors::kSsl);
        case CURLE_WRITE_ERROR:
            if (writeFailed) {
                return std::string(WebErrors::kWriteFile);
            }
            break;
        default:
            break;
    }
    return curl_easy_strerror(code);
}

std::string GuardCurlRequest(CURL* easy, const std::string& address, const HostMap& hosts,
                             const std::filesystem::path& caFile, CurlRequestGuard& guard) {
    guard = {};
    guard.url.reset(curl_url());
    if (!guard.url) {
        throw std::bad_alloc();
    }
    CURLU* url = guard.url.get();
    if (address.find('\0') != std::string::npos) {
        return std::string(WebErrors::kMalformedUrl);
    }
    if (const CURLUcode parsed = curl_url_set(url, CURLUPART_URL, address.c_str(), 0);
        parsed != CURLUE_OK) {
        return std::string(parsed == CURLUE_UNSUPPORTED_SCHEME ? WebErrors::kUnsupportedProtocol
                                                               : WebErrors::kMalformedUrl);
    }
    const std::string scheme = AsciiLower(UrlPart(url, CURLUPART_SCHEME));
    if (scheme != "http" && scheme != "https") {
        return std::string(WebErrors::kUnsupportedProtocol);
    }
    const std::string host = UrlPart(url, CURLUPART_HOST);
    const std::string portText = UrlPart(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    int port = 0;
    for (const char c : portText) {
        port = c >= '0' && c <= '9' && port < 65536 ? port * 10 + (c - '0') : 65536;
    }
    if (host.empty() || port <= 0 || port > 65535) {
        return std::string(WebErrors::kMalformedUrl);
    }
    const auto endpoint = hosts.Resolve(host, port);
    if (!endpoint) {
        return std::string(WebErrors::kCannotResolve);
    }

    Set(easy, CURLOPT_CURLU, url);
    Set(easy, CURLOPT_NOSIGNAL, 1L);
    Set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(easy, CURLOPT_FOLLOWLOCATION, 0L);
    Set(easy, CURLOPT_PROXY, "");  // no proxy from the environment either
    Set(easy, CURLOPT_NOPROXY, "*");
    Set(easy, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
    Set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    Set(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!caFile.empty()) {
        Set(easy, CURLOPT_CAINFO, caFile.c_str());
    }
    // A name goes to its mapped address; the request keeps the name (Host header, TLS name).
    if (!HostMap::IsAddressLiteral(host)) {
        const std::string target = Bracketed(endpoint->address);
        AppendCurlList(guard.connectTo, host + ":" + std::to_string(port) + ":" + target + ":" +
                                            std::to_string(endpoint->port));
        AppendCurlList(guard.resolve, host + ":" + std::to_string(port) + ":" + target);
        Set(easy, CURLOPT_CONNECT_TO, guard.connectTo.get());
        Set(easy, CURLOPT_RESOLVE, guard.resolve.get());
    }
    return {};
}

void UnguardCurlRequest(CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_CONNECT_TO, nullptr);
    curl_easy_setopt(easy, CURLOPT_RESOLVE, nullptr);
    curl_easy_setopt(easy, CURLOPT_CURLU, nullptr);
}

}  // namespace Engine

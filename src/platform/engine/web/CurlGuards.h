#pragma once
// CurlGuards: what every libcurl client in the program shares with the engine's web transport.
// Owning handles for libcurl's objects, the one-time start of the library, the transport's error
// texts for failed transfers, and the guards a request gets before it may go:
//
//   - the address must be an http or https URL whose host resolves through the host map (a name
//     goes to its mapped loopback address, the request keeps the name for Host and TLS);
//   - no proxy (none from the environment either), no redirects, http and https only;
//   - whatever the map said, no socket opens to anything but loopback;
//   - TLS 1.2 or later, peer and host verified against the system's CA bundle or the CA file.
//
// Time-outs, headers, bodies and callbacks stay with each client.
//
//   CurlRequestGuard guard;  // lives as long as the transfer
//   if (std::string error = GuardCurlRequest(easy, url, hosts, caFile, guard); !error.empty())
//       return error;  // the request must not go
#include <curl/curl.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class HostMap;

struct CurlEasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct CurlMultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlMimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlEasyPtr = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlMultiPtr = std::unique_ptr<CURLM, CurlMultiDeleter>;
using CurlListPtr = std::unique_ptr<curl_slist, CurlListDeleter>;
using CurlMimePtr = std::unique_ptr<curl_mime, CurlMimeDeleter>;
using CurlUrlPtr = std::unique_ptr<CURLU, CurlUrlDeleter>;
using CurlTextPtr = std::unique_ptr<char, CurlTextDeleter>;

// Starts libcurl once for the process; throws std::runtime_error when it cannot be started.
void EnsureCurl();

// Adds one line to the list (made on the first line); throws std::bad_alloc.
void AppendCurlList(CurlListPtr& list, const std::string& line);

// The web transport's text for a failed transfer (WebErrors where one fits, libcurl's own text
// otherwise). writeFailed: the body could not be written to its file.
[[nodiscard]] std::string CurlErrorText(CURLcode code, bool writeFailed = false);

// What a guarded easy handle points at: keep it until the transfer is over and the handle is
// cleaned up, reset or unguarded.
struct CurlRequestGuard {
    CurlUrlPtr url;
    CurlListPtr connectTo;
    CurlListPtr resolve;
};

// Parses the address, resolves its host through the map and sets the address and the guards on
// the easy handle. Returns the error text (WebErrors) when the request must not go; the handle
// then has no address. Empty when it may go. Throws std::runtime_error when libcurl refuses an
// option and std::bad_alloc when it runs out of memory.
[[nodiscard]] std::string GuardCurlRequest(CURL* easy, const std::string& address,
                                           const HostMap& hosts,
                                           const std::filesystem::path& caFile,
                                           CurlRequestGuard& guard);

// Takes back the handle's pointers into its guard, for a handle kept after its request.
void UnguardCurlRequest(CURL* easy);

}  // namespace Engine

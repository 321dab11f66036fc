#pragma once
// The pieces of one queued HTTP exchange of the publish/subscribe uploader: the request as it
// leaves (HttpRequestMessage), its reply or the failure that stopped it (HttpResponseMessage),
// and QueueModel, one request waiting in HttpClientManager's first-in first-out queue with the
// task that hands its reply to the caller.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Vorlin::Cloud::Sdk::Google {

// Header lines in the order they are sent (name, value).
using HttpRequestHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequestMessage {
    std::string method = "POST";
    // An absolute http or https address.
    std::string url;
    HttpRequestHeaders headers;
    std::string content;
    // Content-Type of the content; empty: none declared.
    std::string contentType;
};

struct HttpResponseMessage {
    // False when no reply came (connection, TLS or time-out failure): error says why.
    bool received = false;
    long status = 0;
    std::string body;
    std::string error;

    [[nodiscard]] bool IsSuccessStatusCode() const {
        return received && status >= 200 && status <= 299;
    }
};

struct QueueModel {
    using ReplyTask = std::function<void(HttpResponseMessage)>;

    HttpRequestMessage RequestMessage;
    HttpResponseMessage ResponseMessage;
    // Called once with ResponseMessage, on the main thread, when the exchange has ended.
    ReplyTask Task;
};

}  // namespace Vorlin::Cloud::Sdk::Google

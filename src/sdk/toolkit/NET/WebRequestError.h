#pragma once
// WebRequestError: a transfer of WebRequest that failed as the transport reported it, either
// without any reply (the host could not be resolved or reached, the time-out passed, the
// transfer was aborted) or with a reply carrying an HTTP error status. what() is the transport's
// error text ("Cannot resolve destination host", "HTTP/1.1 503 Service Unavailable", ...), so
// callers that only read the message see no difference from a plain runtime_error.
//
//   catch (const WebRequestError& failure) { if (failure.HasReply()) { ... failure.Status() } }
#include <stdexcept>
#include <string>

namespace Vorlin::Tools::NET {

class WebRequestError : public std::runtime_error {
  public:
    // status: the reply's HTTP status, 0 when no reply came.
    WebRequestError(const std::string& message, long status)
        : std::runtime_error(message), m_Status(status) {}

    [[nodiscard]] long Status() const { return m_Status; }
    [[nodiscard]] bool HasReply() const { return m_Status != 0; }

  private:
    long m_Status;
};

}  // namespace Vorlin::Tools::NET

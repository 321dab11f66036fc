#include "sdk/toolkit/NET/WebRequest.h"

#include <stdexcept>

namespace Vorlin::Tools::NET {

namespace {
template <typename T>
Platform::Promise<T> NotYet() {
    return Platform::Promise<T>::Rejected(std::runtime_error("not available yet"));
}
}  // namespace

Platform::Promise<WebRequest::JSONNodeRef> WebRequest::GetRequest(const std::string&) {
    return NotYet<JSONNodeRef>();
}
Platform::Promise<WebRequest::JSONNodeRef> WebRequest::PostRequest(const std::string&,
                                                                   JSONObjectRef, int,
                                                                   std::optional<FormFile>) {
    return NotYet<JSONNodeRef>();
}
Platform::Promise<std::string> WebRequest::DownloadTextFile(const std::string&) {
    return NotYet<std::string>();
}
Platform::Promise<WebRequest::HeaderTable> WebRequest::DownloadHeaders(const std::string&) {
    return NotYet<HeaderTable>();
}
Platform::Promise<WebRequest::JSONObjectRef> WebRequest::DownloadJSON(const std::string&) {
    return NotYet<JSONObjectRef>();
}
std::string WebRequest::BuildQueryString(std::string_view url, const JSONObjectRef&) {
    return std::string(url);
}
int WebRequest::TimeoutSeconds(int) {
    return 1;
}

}  // namespace Vorlin::Tools::NET

#include "sdk/environment/Request/RequestsPool.h"

namespace Vorlin::Services::DevTools::Request {

RequestsPool::RequestsPool() = default;

bool RequestsPool::AddRequest(const APIRequestRef& request) {
    if (!request) {
        return false;
    }
    _pooledRequests.push_back(request);
    return true;
}

Platform::Promise<bool> RequestsPool::Flush(bool) {
    return Platform::Promise<bool>::Resolved(_pooledRequests.empty());
}

void RequestsPool::Store() const {}

void RequestsPool::FlushNext(bool, const Platform::Promise<bool>&) {}

}  // namespace Vorlin::Services::DevTools::Request

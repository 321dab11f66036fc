/*
 * Sends HTTP requests through a worker thread and completes their operations in the runtime's
 * input phase. Start gives a request an id, files its operation under that id and either submits
 * the prepared transfer or queues a refusal; Deliver later matches outcomes to operations by id.
 * Whichever of Deliver, Abort and Shutdown takes an operation out of inflight completes it, so it
 * is not completed twice. The state sits in a shared Impl that hooks and abort callbacks hold
 * weakly, so a callback outliving the transport does nothing.
 */
#include "platform/engine/web/WebTransport.h"

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/web/CurlWorker.h"
#include "platform/engine/web/HttpRequest.h"

namespace Engine {

struct WebTransport::Impl {
    Runtime* runtime = nullptr;
    HostMap hosts;
    std::filesystem::path caFile;
    // Raised before use, so the first request gets 1. Ids grow in send order, which is why the
    // id-sorted map below also iterates in that order.
    std::uint64_t lastId = 0;
    // Sent and not yet completed, in the order sent.
    std::map<std::uint64_t, std::shared_ptr<HttpOperation>> inflight;
    // Refused before any traffic; completed at the next frame like every other request.
    std::vector<TransferOutcome> refused;
    // Null until the first request that passes preparation, and again after Shutdown.
    std::unique_ptr<CurlWorker> worker;
    Connection frameHook;

    void Deliver();
    void Abort(std::uint64_t id);
    void Shutdown();
    static void Complete(HttpOperation& operation, TransferOutcome outcome);
    static void CompleteAborted(HttpOperation& operation);
    static std::shared_ptr<HttpOperation> NewOperation(const HttpRequest& request);
};

// The reply is filled in before operation.Complete runs, so a listener called from there can
// already read status, body and headers.
void WebTransport::Impl::Complete(HttpOperation& operation, TransferOutcome outcome) {
    operation.result_ = outcome.result;
    operation.responseCode_ = outcome.status;
    operation.body_ = std::move(outcome.body);
    operation.headers_ = std::move(outcome.headers);
    operation.abort_ = {};
    // A failing listener must not keep the other replies of the frame from their listeners.
    try {
        operation.Complete(std::move(outcome.error));
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

void WebTransport::Impl::CompleteAborted(HttpOperation& operation) {
    TransferOutcome outcome;
    outcome.error = WebErrors::kAborted;
    Complete(operation, std::move(outcome));
}

std::shared_ptr<HttpOperation> WebTransport::Impl::NewOperation(const HttpRequest& request) {
    auto operation = std::make_shared<HttpOperation>(request.method(), request.url());
    operation->downloadFile_ = request.downloadFile();
    return operation;
}

void WebTransport::Impl::Deliver() {
    // Taken out whole before any listener runs: a listener whose new request is refused adds to
    // the fresh queue, served next frame, and cannot disturb this loop.
    std::vector<TransferOutcome> outcomes = std::exchange(refused, {});
    if (worker) {
        for (auto& outcome : worker->TakeOutcomes()) {
            outcomes.push_back(std::move(outcome));
        }
    }
    for (auto& outcome : outcomes) {
        const auto it = inflight.find(outcome.id);
        if (it == inflight.end()) {
            continue;  // aborted meanwhile
        }
        // Out of the map before completing, since the listener may send or abort and so change
        // inflight. The local pointer keeps the operation alive meanwhile.
        const auto operation = std::move(it->second);
        inflight.erase(it);
        Complete(*operation, std::move(outcome));
    }
}

// An unknown id is ignored, so aborting twice or after completion has no effect. An outcome
// already queued for an aborted id finds no entry in Deliver and is dropped.
void WebTransport::Impl::Abort(std::uint64_t id) {
    const auto it = inflight.find(id);
    if (it == inflight.end()) {
        return;
    }
    const auto operation = std::move(it->second);
    inflight.erase(it);
    if (worker) {
        worker->Cancel(id);
    }
    CompleteAborted(*operation);
}

// Called on the quitting signal and again by the destructor, so each step tolerates having been
// done before.
void WebTransport::Impl::Shutdown() {
    frameHook.Disconnect();
    worker.reset();  // joins the thread; partial download files go with their transfers
    refused.clear();
    // Swapped out first, so a listener that aborts another operation finds an empty map instead of
    // erasing from the one being walked.
    auto operations = std::exchange(inflight, {});
    for (auto& [id, operation] : operations) {
        CompleteAborted(*operation);
    }
}

// --- one transport per runtime, in its context ---

WebTransport::WebTransport(Runtime& runtime) : impl_(std::make_shared<Impl>()) {
    impl_->runtime = &runtime;
    // A strong pointer in the hook would keep Impl alive for as long as the runtime keeps the
    // hook.
    std::weak_ptr<Impl> weak = impl_;
    impl_->frameHook = runtime.AddPhaseHook(FramePhase::Input, [weak] {
        if (const auto impl = weak.lock()) {
            impl->Deliver();
        }
    });
    // What still runs when the runtime quits is aborted then, before its objects go.
    quitting_ = runtime.quitting.Connect([weak] {
        if (const auto impl = weak.lock()) {
            impl->Shutdown();
        }
    });
}

WebTransport::~WebTransport() {
    quitting_.Disconnect();
    impl_->Shutdown();
}

WebTransport& WebTransport::For(Runtime& runtime) {
    if (runtime.shutDown()) {
        throw std::logic_error("the engine runtime has shut down: no more web requests");
    }
    return runtime.Context<WebTransport>();
}

std::shared_ptr<HttpOperation> WebTransport::Send(Runtime& runtime, const HttpRequest& request) {
    // Checked before For, which would throw here; the caller gets a completed operation instead of
    // an exception.
    if (runtime.shutDown()) {
        auto operation = Impl::NewOperation(request);
        Impl::CompleteAborted(*operation);
        return operation;
    }
    return For(runtime).Start(request);
}

std::shared_ptr<HttpOperation> WebTransport::Start(const HttpRequest& request) {
    Impl& impl = *impl_;
    const std::uint64_t id = ++impl.lastId;
    PreparedTransfer prepared = PrepareTransfer(id, request, impl.hosts, impl.caFile);
    auto operation = Impl::NewOperation(request);
    // Impl owns the operation through inflight, so a strong pointer in its abort callback would
    // close an ownership cycle.
    std::weak_ptr<Impl> weak = impl_;
    operation->abort_ = [weak, id] {
        if (const auto impl = weak.lock()) {
            impl->Abort(id);
        }
    };
    impl.inflight.emplace(id, operation);
    // A refused request is still returned uncompleted, which gives the caller until the next frame
    // to attach listeners.
    if (!prepared.transfer) {
        TransferOutcome outcome;
        outcome.id = id;
        outcome.error = std::move(prepared.error);
        impl.refused.push_back(std::move(outcome));
        return operation;
    }
    if (!impl.worker) {
        impl.worker = std::make_unique<CurlWorker>();
    }
    impl.worker->Submit(std::move(prepared.transfer));
    return operation;
}

HostMap& WebTransport::hosts() {
    return impl_->hosts;
}

void WebTransport::SetCaFile(std::filesystem::path file) {
    impl_->caFile = std::move(file);
}

const std::filesystem::path& WebTransport::caFile() const {
    return impl_->caFile;
}

std::size_t WebTransport::pendingCount() const {
    return impl_->inflight.size();
}

// A queued refusal counts as a reply. With no worker nothing can arrive, so the answer is false at
// once rather than after the limit.
bool WebTransport::WaitForReplies(std::chrono::milliseconds limit) {
    if (!impl_->refused.empty()) {
        return true;
    }
    if (!impl_->worker) {
        return false;
    }
    return impl_->worker->WaitForOutcomes(limit);
}

}  // namespace Engine

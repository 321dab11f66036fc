/*
 * Plays the social network in memory: calls are recorded, and their handlers are kept until a test
 * or a player answers them. Init reports back inside the call itself, a log-in waits in a single
 * place, and graph requests wait in a queue answered from the front. The ways to end a log-in each
 * build a result and share AnswerLogIn, the one place that can set the logged-in state to true.
 */
#include "platform/vendors/SocialNetwork.h"

#include <utility>

#include "platform/vendors/VendorSlot.h"

namespace Platform {

void SocialNetworkSimulator::Init(InitComplete onInitComplete, HideGame onHideUnity) {
    Record("Init");
    hideGame_ = std::move(onHideUnity);
    // Set before the handler runs, so a handler that asks IsInitialized() sees the outcome. The
    // handler is called even when initSucceeds is false.
    initialized_ = initSucceeds;
    if (onInitComplete) {
        onInitComplete();
    }
}

void SocialNetworkSimulator::ActivateApp() {
    Record("ActivateApp");
}

void SocialNetworkSimulator::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                      LoginHandler handler) {
    Record("LogInWithReadPermissions", {DescribeVendorList(permissions)});
    login_ = std::move(handler);
}

void SocialNetworkSimulator::GraphGet(const std::string& query, GraphHandler handler,
                                      const std::map<std::string, std::string>& parameters) {
    VendorParameters described;
    for (const auto& [key, value] : parameters) {
        described.emplace_back(key, value);
    }
    Record("GraphGet", {DescribeVendorText(query), DescribeVendorParameters(described)});
    graph_.push_back(std::move(handler));
}

void SocialNetworkSimulator::LogOut() {
    Record("LogOut");
    loggedIn_ = false;
}

bool SocialNetworkSimulator::AnswerLogIn(const SocialLoginResult& result, bool loggedIn) {
    if (!login_) {
        return false;
    }
    // The handler is taken out and the state set before the call, so the handler sees the new
    // state and may start another log-in, which then stays pending.
    auto handler = std::exchange(login_, {});
    loggedIn_ = loggedIn;
    handler(result);
    return true;
}

bool SocialNetworkSimulator::CompleteLogIn(const std::string& accessToken) {
    SocialLoginResult result;
    result.accessToken = accessToken;
    return AnswerLogIn(result, true);
}

bool SocialNetworkSimulator::CancelLogIn() {
    SocialLoginResult result;
    result.cancelled = true;
    return AnswerLogIn(result, false);
}

bool SocialNetworkSimulator::FailLogIn(const std::string& error) {
    SocialLoginResult result;
    result.error = error;
    return AnswerLogIn(result, false);
}

bool SocialNetworkSimulator::AnswerGraph(const SocialGraphResult& result) {
    if (graph_.empty()) {
        return false;
    }
    // The request leaves the queue before its handler runs, so a GraphGet made by the handler
    // simply joins the back. An empty handler still uses up its turn.
    auto handler = std::move(graph_.front());
    graph_.pop_front();
    if (handler) {
        handler(result);
    }
    return true;
}

void SocialNetworkSimulator::ShowGame(bool isGameShown) {
    if (hideGame_) {
        hideGame_(isGameShown);
    }
}

namespace Vendors {

namespace {
VendorSlot<SocialNetwork>& Slot() {
    static VendorSlot<SocialNetwork> slot(
        [] { return std::make_unique<SocialNetworkSimulator>(); });
    return slot;
}
}  // namespace

SocialNetwork& Social() {
    return Slot().Get();
}
void SetSocial(std::unique_ptr<SocialNetwork> network) {
    Slot().Set(std::move(network));
}
void ResetSocial() {
    Slot().Reset();
}

}  // namespace Vendors

}  // namespace Platform

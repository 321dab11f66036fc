#pragma once
// The social-network SDK (Facebook): initialised once with an init-complete handler and a
// hide-game handler (called while its overlay covers the game), app activation, log-in with read
// permissions, graph GET requests and log-out. Results come back through the handlers on the
// main thread. The default is SocialNetworkSimulator: it initialises at once and leaves log-ins
// and graph requests pending until a player or a test answers them (it reaches no network).
//
//   Platform::Vendors::Social().LogInWithReadPermissions({"public_profile"}, onResult);
//
// Main thread only; a reference from Social() is good until the next SetSocial() or ResetSocial().
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vendors/Analytics/VendorCalls.h"

namespace Platform {

struct SocialLoginResult {
    bool cancelled = false;
    std::optional<std::string> error;
    // The access token's text; empty when nobody logged in.
    std::string accessToken;
};

struct SocialGraphResult {
    bool cancelled = false;
    std::optional<std::string> error;
    // The reply as the SDK parsed it (top-level members); absent when it could not.
    std::optional<std::map<std::string, std::string>> resultDictionary;
    // The reply's raw text.
    std::string rawResult;
};

class SocialNetwork {
  public:
    using InitComplete = std::function<void()>;
    // Told whether the game is shown (false while the SDK's overlay covers it).
    using HideGame = std::function<void(bool isGameShown)>;
    using LoginHandler = std::function<void(const SocialLoginResult&)>;
    using GraphHandler = std::function<void(const SocialGraphResult&)>;

    SocialNetwork() = default;
    SocialNetwork(const SocialNetwork&) = delete;
    SocialNetwork& operator=(const SocialNetwork&) = delete;
    virtual ~SocialNetwork() = default;

    // The init-complete handler is called once.
    virtual void Init(InitComplete onInitComplete, HideGame onHideUnity) = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          LoginHandler handler) = 0;
    [[nodiscard]] virtual bool IsLoggedIn() const = 0;
    // A graph GET of the query (path and query string) with extra parameters.
    virtual void GraphGet(const std::string& query, GraphHandler handler,
                          const std::map<std::string, std::string>& parameters) = 0;
    virtual void LogOut() = 0;
};

// Lines: Init(), ActivateApp(), LogInWithReadPermissions([..]), GraphGet("query", {..}), LogOut().
class SocialNetworkSimulator final : public SocialNetwork, public VendorCallLog {
  public:
    // Whether Init leaves the SDK initialised (it completes at once either way).
    bool initSucceeds = true;

    void Init(InitComplete onInitComplete, HideGame onHideUnity) override;
    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;
    // A log-in while another is pending takes its place; the older one is never answered.
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginHandler handler) override;
    [[nodiscard]] bool IsLoggedIn() const override { return loggedIn_; }
    void GraphGet(const std::string& query, GraphHandler handler,
                  const std::map<std::string, std::string>& parameters) override;
    void LogOut() override;

    // Answers the pending log-in: the player logs in with this token, cancels, or it fails with
    // an error. False, and nothing happens, when none is pending.
    bool CompleteLogIn(const std::string& accessToken);
    bool CancelLogIn();
    bool FailLogIn(const std::string& error);
    [[nodiscard]] bool LogInPending() const { return static_cast<bool>(login_); }
    // Answers the oldest pending graph request; false when none is pending.
    bool AnswerGraph(const SocialGraphResult& result);
    [[nodiscard]] std::size_t GraphPending() const { return graph_.size(); }
    // The SDK's overlay covers the game (false) or goes (true).
    void ShowGame(bool isGameShown);

  private:
    bool AnswerLogIn(const SocialLoginResult& result, bool loggedIn);

    bool initialized_ = false;
    bool loggedIn_ = false;
    HideGame hideGame_;
    LoginHandler login_;
    std::deque<GraphHandler> graph_;
};

namespace Vendors {

[[nodiscard]] SocialNetwork& Social();
// Null puts the simulator back (built at the next Social()).
void SetSocial(std::unique_ptr<SocialNetwork> network);
void ResetSocial();

}  // namespace Vendors

}  // namespace Platform

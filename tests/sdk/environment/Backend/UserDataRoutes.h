#pragma once
// The save routes of the test backend, with state: "/custom_user_data/send" keeps every member
// of the posted "custom_user_data" object for the player who sends it (the session "id", else
// the "deviceId"), "/custom_user_data/get" answers {"custom_user_data": {name: saved}} for the
// names of "containers_id" that player has saved.
//
//   UserDataRoutes routes;          // outlives the backend's use of it
//   routes.Install(backend());
#include <map>
#include <mutex>
#include <string>

#include "TestBackend.h"

namespace BackendTests {

class UserDataRoutes {
  public:
    static constexpr const char* kSend = "/custom_user_data/send";
    static constexpr const char* kGet = "/custom_user_data/get";

    void Install(TestBackend& backend);

    // The saved JSON texts by name, for the player ("id" or "deviceId").
    [[nodiscard]] std::map<std::string, std::string> Saved(const std::string& player) const;

  private:
    TestBackend::Reply Send(const TestBackend::Received& received);
    TestBackend::Reply Get(const TestBackend::Received& received);

    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::string, std::string>> saved_;
};

}  // namespace BackendTests

#pragma once
// Fixture for the social services against the local backend: the backend fixture with the
// social routes installed, the services' roads pointed at the request layer without the player's
// account start-up, and the player's session open as "p1".
#include "BackendTest.h"
#include "SocialRoutes.h"
#include "sdk/environment/Friends/Friendship.h"
#include "sdk/environment/GamingCloud/Session.h"
#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/environment/Ranking/Ranks.h"
#include "sdk/environment/Request/RequestHandler.h"

namespace BackendTests {

class SocialBackendTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        routes.Install(backend());
        InstallRoads();
        OpenSession("p1");
    }
    // Again after a simulated restart, which forgets them as a new process would.
    static void InstallRoads() {
        using Vorlin::Services::DevTools::DataLoader;
        Vorlin::Services::GamingCloud::Friendship::SetBackendRoute(
            &SocialRoutes::PostWithoutAccount);
        Vorlin::Services::GamingCloud::Ranks::SetBackendRoute(&SocialRoutes::PostWithoutAccount);
        DataLoader::SetRoad([](const std::string& route,
                               const Vorlin::Libs::JSON::JSONObjectRef& parameters,
                               bool /*useAppSlug*/, bool /*adminUse*/, bool /*needSDKInitialized*/,
                               const DataLoader::FormFileRef& file) {
            return Vorlin::Services::DevTools::Request::RequestHandler::Post(route, parameters,
                                                                             false, file);
        });
    }
    static void OpenSession(const std::string& id) {
        const auto& session = Vorlin::Services::GamingCloud::Session::Instance();
        session->Id = id;
        session->Token = "token-" + id;
    }

    SocialRoutes routes;
};

}  // namespace BackendTests

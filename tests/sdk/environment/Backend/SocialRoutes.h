#pragma once
// The test backend's social routes, with a small world of players:
//   /friendship/search                 {"users": [...]} whose username starts with "prefix"
//                                      (the asker left out); 607 without a session "id"
//   /friendship/add/facebook, /friendship/add/facebook/friends
//                                      makes friends of the players whose social-network ids
//                                      "facebook_ids" (a JSON array text) lists: {"added": [ids]}
//   /ranking/send/score                keeps the best "score" per "rank_id" and player when
//                                      "scoreKey" verifies against "timestamp", else 713
//   /ranking/get/global, /ranking/get/friends, /ranking/get
//                                      a page of PageSize entries from "startIndex" (the friends
//                                      board: the asker and the asker's friends), best first,
//                                      and "my_rank" when the asker has a score
//   /application/get/hub               {"applications": the list set with SetHub}
// Handlers run on server threads; the world is guarded by one lock.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "TestBackend.h"
#include "platform/promise/Promise.h"
#include "sdk/environment/Request/APIResponse.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace BackendTests {

class SocialRoutes {
  public:
    static constexpr int PageSize = 2;

    void Install(TestBackend& backend);

    void AddPlayer(const std::string& id, const std::string& username,
                   const std::string& facebookId = "");
    void SetScore(const std::string& rankId, const std::string& playerId, int score);
    // The JSON text of the hub's "applications" array.
    void SetHub(const std::string& applicationsJson);

    [[nodiscard]] std::set<std::string> FriendsOf(const std::string& playerId) const;
    [[nodiscard]] int BestScore(const std::string& rankId, const std::string& playerId) const;

    // The request layer without the player's account start-up (which the offline account mode
    // refuses): what the tests install as the services' backend road.
    [[nodiscard]] static Platform::Promise<Vorlin::Services::DevTools::Request::APIResponseRef>
    PostWithoutAccount(const std::string& route,
                       const Vorlin::Libs::JSON::JSONObjectRef& parameters);

  private:
    struct Player {
        std::string username;
        std::string facebookId;
    };

    TestBackend::Reply Search(const TestBackend::Received& received);
    TestBackend::Reply AddFriends(const TestBackend::Received& received);
    TestBackend::Reply SendScore(const TestBackend::Received& received);
    TestBackend::Reply Board(const TestBackend::Received& received, bool friendsOnly);
    [[nodiscard]] std::string EntryJson(const std::string& rankId, const std::string& playerId,
                                        int score, int rank) const;

    mutable std::mutex mutex_;
    std::map<std::string, Player> players_;
    std::map<std::string, std::set<std::string>> friends_;
    // rank id -> player id -> best score
    std::map<std::string, std::map<std::string, int>> scores_;
    std::string hub_ = "[]";
};

}  // namespace BackendTests

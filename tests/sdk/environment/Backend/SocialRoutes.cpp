/*
 * Plays the social backend in memory: handlers read the fields of a received request, work on
 * shared maps of players, friends and scores, and answer in JSON. Tests seed and inspect the same
 * maps through the public setters and getters, so mutex_ guards both sides. Install connects the
 * handlers to a backend and has to come before the requests that rely on them.
 */
#include "SocialRoutes.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "sdk/environment/Request/RequestHandler.h"
#include "sdk/environment/Signature/Encryption.h"

namespace BackendTests {

using Vorlin::Libs::JSON::JSON;
using Vorlin::Libs::JSON::JSONArray;
using Vorlin::Libs::JSON::JSONNodeRef;

namespace {

TestBackend::Reply Ok(const std::string& dataJson) {
    return {200, TestBackend::Envelope(1, dataJson)};
}

// A refusal also travels with HTTP status 200, so a client has to find the error code in the body.
TestBackend::Reply Refused(int code, const std::string& message) {
    return {200, TestBackend::Refusal(code, message)};
}

// Accepts only text that is a number to its last character: "12" passes, while "", "12a" and
// values too large for long long fail. Ignore value after a failure, since "12a" still leaves 12
// in it.
bool ParseInt(const std::string& text, long long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

Platform::Promise<Vorlin::Services::DevTools::Request::APIResponseRef>
SocialRoutes::PostWithoutAccount(const std::string& route,
                                 const Vorlin::Libs::JSON::JSONObjectRef& parameters) {
    return Vorlin::Services::DevTools::Request::RequestHandler::Post(route, parameters, false);
}

// The handlers capture this, so the object must stay alive and in place for as long as the backend
// may call them.
void SocialRoutes::Install(TestBackend& backend) {
    backend.Route("/friendship/search", [this](const auto& r) { return Search(r); });
    backend.Route("/friendship/add/facebook", [this](const auto& r) { return AddFriends(r); });
    backend.Route("/friendship/add/facebook/friends",
                  [this](const auto& r) { return AddFriends(r); });
    backend.Route("/ranking/send/score", [this](const auto& r) { return SendScore(r); });
    backend.Route("/ranking/get/global", [this](const auto& r) { return Board(r, false); });
    backend.Route("/ranking/get", [this](const auto& r) { return Board(r, false); });
    backend.Route("/ranking/get/friends", [this](const auto& r) { return Board(r, true); });
    backend.Route("/application/get/hub", [this](const TestBackend::Received&) {
        std::lock_guard lock(mutex_);
        return Ok(R"({"applications":)" + hub_ + "}");
    });
}

void SocialRoutes::AddPlayer(const std::string& id, const std::string& username,
                             const std::string& facebookId) {
    std::lock_guard lock(mutex_);
    players_[id] = Player{username, facebookId};
}

// Overwrites whatever is stored, even with a lower score, whereas SendScore keeps the better one.
void SocialRoutes::SetScore(const std::string& rankId, const std::string& playerId, int score) {
    std::lock_guard lock(mutex_);
    scores_[rankId][playerId] = score;
}

// The text goes into the hub reply unparsed, so it must be a complete JSON value, such as an
// array.
void SocialRoutes::SetHub(const std::string& applicationsJson) {
    std::lock_guard lock(mutex_);
    hub_ = applicationsJson;
}

std::set<std::string> SocialRoutes::FriendsOf(const std::string& playerId) const {
    std::lock_guard lock(mutex_);
    const auto found = friends_.find(playerId);
    // Returns a copy, which the caller can read after the lock is released.
    return found == friends_.end() ? std::set<std::string>{} : found->second;
}

// Uses find so that asking creates no entry; an unknown board or player gives 0, the same as a
// stored 0.
int SocialRoutes::BestScore(const std::string& rankId, const std::string& playerId) const {
    std::lock_guard lock(mutex_);
    const auto board = scores_.find(rankId);
    if (board == scores_.end()) {
        return 0;
    }
    const auto score = board->second.find(playerId);
    return score == board->second.end() ? 0 : score->second;
}

TestBackend::Reply SocialRoutes::Search(const TestBackend::Received& received) {
    const std::string asker = TestBackend::Field(received, "id");
    if (asker.empty()) {
        return Refused(607, "You are not logged in.");
    }
    const std::string prefix = TestBackend::Field(received, "prefix");
    std::lock_guard lock(mutex_);
    std::string users;
    for (const auto& [id, player] : players_) {
        // rfind with position 0 tests only the start of the name: "re" matches "relic" but not
        // "core". Case counts, and an empty prefix matches everyone but the asker.
        if (id == asker || player.username.rfind(prefix, 0) != 0) {
            continue;
        }
        users += std::string(users.empty() ? "" : ",") + R"({"id":")" + id + R"(","username":")" +
                 player.username + R"("})";
    }
    return Ok(R"({"users":[)" + users + "]}");
}

TestBackend::Reply SocialRoutes::AddFriends(const TestBackend::Received& received) {
    const std::string asker = TestBackend::Field(received, "id");
    if (asker.empty()) {
        return Refused(607, "You are not logged in.");
    }
    // The field's value is itself JSON text, so it is parsed before its elements can be matched.
    const auto ids = JSON::Parse(TestBackend::Field(received, "facebook_ids")).As<JSONArray>();
    if (!ids) {
        return Refused(-1, "facebook_ids is not an array");
    }
    std::lock_guard lock(mutex_);
    std::string added;
    for (const JSONNodeRef& facebookId : ids->Children()) {
        for (const auto& [id, player] : players_) {
            // Players without a facebookId are skipped, otherwise an empty element in the request
            // would match them.
            if (!player.facebookId.empty() && player.facebookId == facebookId.ToText()) {
                // Friendship is stored in both directions, so either player's friends board shows
                // the other. Repeating a request leaves the sets unchanged, yet the reply lists
                // the ids again.
                friends_[asker].insert(id);
                friends_[id].insert(asker);
                added += std::string(added.empty() ? "" : ",") + "\"" + id + "\"";
            }
        }
    }
    return Ok(R"({"added":[)" + added + "]}");
}

TestBackend::Reply SocialRoutes::SendScore(const TestBackend::Received& received) {
    const std::string asker = TestBackend::Field(received, "id");
    if (asker.empty()) {
        return Refused(607, "You are not logged in.");
    }
    long long score = 0;
    long long timestamp = 0;
    // The order matters: both numbers must parse before the key is checked against them, and any
    // failure gives the same 713 refusal.
    if (!ParseInt(TestBackend::Field(received, "score"), score) ||
        !ParseInt(TestBackend::Field(received, "timestamp"), timestamp) ||
        !Vorlin::Services::DevTools::Encryption::CheckEncryption(
            static_cast<std::int32_t>(score), TestBackend::Field(received, "scoreKey"),
            static_cast<double>(timestamp))) {
        return Refused(713, "Wrong score key");
    }
    std::lock_guard lock(mutex_);
    // A first score starts from an entry of 0, so sending -5 stores 0. With 40 stored, sending 25
    // answers 40 and sending 60 answers 60.
    int& best = scores_[TestBackend::Field(received, "rank_id")][asker];
    best = std::max(best, static_cast<int>(score));
    return Ok(R"({"best_score":)" + std::to_string(best) + "}");
}

// Takes no lock itself; Board calls it with mutex_ held. A player who has a score but was never
// added appears under the id as username.
std::string SocialRoutes::EntryJson(const std::string& rankId, const std::string& playerId,
                                    int score, int rank) const {
    const auto player = players_.find(playerId);
    const std::string username = player == players_.end() ? playerId : player->second.username;
    return R"({"id":")" + playerId + R"(","username":")" + username + R"(","best_score":)" +
           std::to_string(score) + R"(,"rank":)" + std::to_string(rank) + R"(,"rank_id":")" +
           rankId + R"("})";
}

TestBackend::Reply SocialRoutes::Board(const TestBackend::Received& received, bool friendsOnly) {
    const std::string asker = TestBackend::Field(received, "id");
    const std::string rankId = TestBackend::Field(received, "rank_id");
    long long start = 0;
    // An empty startIndex keeps the default of 0; only text that is present but not a number is
    // refused.
    if (const std::string text = TestBackend::Field(received, "startIndex");
        !text.empty() && !ParseInt(text, start)) {
        return Refused(-1, "startIndex is not a number");
    }
    std::lock_guard lock(mutex_);
    std::vector<std::pair<int, std::string>> entries;
    const auto found = friends_.find(asker);
    for (const auto& [playerId, score] : scores_[rankId]) {
        const bool isFriend = found != friends_.end() && found->second.contains(playerId);
        // The asker is kept on the friends board too, without having to be in their own friend
        // set.
        if (!friendsOnly || playerId == asker || isFriend) {
            entries.emplace_back(score, playerId);
        }
    }
    // Sorts by score alone, so the order among equal scores is unspecified, and they still get
    // different ranks.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string ranks;
    std::string mine;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Ranks count positions after the friends filter: with scores 90, 70 and 50, where the 90
        // belongs to a stranger, the 70 is rank 1 on the friends board.
        const int rank = static_cast<int>(i) + 1;
        const std::string entry = EntryJson(rankId, entries[i].second, entries[i].first, rank);
        if (entries[i].second == asker) {
            mine = entry;
        }
        // The loop runs past the page instead of stopping there, because the asker's own entry may
        // lie outside it. A start of 20 begins the page at rank 21.
        if (static_cast<long long>(i) >= start && static_cast<long long>(i) < start + PageSize) {
            ranks += std::string(ranks.empty() ? "" : ",") + entry;
        }
    }
    std::string data = R"({"ranks":[)" + ranks + "]";
    // An asker with no score on this board gets a reply without my_rank.
    if (!mine.empty()) {
        data += R"(,"my_rank":)" + mine;
    }
    return Ok(data + "}");
}

}  // namespace BackendTests

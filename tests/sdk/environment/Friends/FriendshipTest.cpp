// The friends service against the local backend: search by prefix, import from the social
// network's stand-in, the replies it refuses, and the offline account mode's refusal.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Backend/SocialBackendTest.h"
#include "platform/vendors/SocialNetwork.h"
#include "sdk/environment/Request/VorlinError.h"

namespace BackendTests {
namespace {

using Vorlin::Libs::JSON::JSONArray;
using Vorlin::Libs::JSON::JSONArrayRef;
using Vorlin::Services::DevTools::Request::APIResponseRef;
using Vorlin::Services::DevTools::Request::ERROR_STATUS;
using Vorlin::Services::DevTools::Request::VorlinError;
using Vorlin::Services::GamingCloud::Friendship;
using Vorlin::Services::GamingCloud::Session;
using Vorlin::Services::GamingCloud::UserRef;
using Users = std::vector<UserRef>;

// Each name is followed by one space, the last one too, so an expected text such as "anatole anaïs
// " ends in a space. A user without a UserName shows as "?", and an empty list gives "".
std::string Names(const Users& users) {
    std::string names;
    for (const auto& user : users) {
        names += user->UserName.value_or("?") + " ";
    }
    return names;
}

// An exception_ptr hides the type of its error, so the error is thrown again and caught by type.
// The result is nullopt both for success and for an error that is not a VorlinError; a test that
// must tell these apart also looks at the value or the message.
template <class T>
std::optional<ERROR_STATUS> CodeOf(const Outcome<T>& outcome) {
    try {
        // Rethrowing a null exception_ptr is undefined behaviour, so an outcome without an error
        // skips the throw.
        if (outcome.error) {
            std::rethrow_exception(outcome.error);
        }
    } catch (const VorlinError& error) {
        return error.Code();
    } catch (...) {
    }
    return std::nullopt;
}

// The dictionary is present but empty, so the friend ids a test expects to see sent can only have
// been read from the raw text.
Platform::SocialGraphResult Graph(std::string raw) {
    Platform::SocialGraphResult result;
    result.resultDictionary.emplace();
    result.rawResult = std::move(raw);
    return result;
}

// Every test starts with p1 as the player who asks, and with four players whose social ids run
// from fb1 to fb4. Three of the handles begin with "ana", p1's own among them, which lets a search
// show both the match and the asker being left out.
class FriendshipTest : public SocialBackendTest {
  protected:
    void SetUp() override {
        SocialBackendTest::SetUp();
        auto made = std::make_unique<Platform::SocialNetworkSimulator>();
        // The plain pointer has to be taken before the move, which leaves made null.
        social = made.get();
        Platform::Vendors::SetSocial(std::move(made));
        routes.AddPlayer("p1", "ana", "fb1");
        routes.AddPlayer("p2", "anatole", "fb2");
        routes.AddPlayer("p3", "bob", "fb3");
        routes.AddPlayer("p4", "anaïs", "fb4");
    }
    // Starts the import and answers the friends graph request with the raw reply.
    std::shared_ptr<Outcome<APIResponseRef>> Import(bool forceAdd, const std::string& graph) {
        auto outcome = Watch(Friendship::ImportAllFacebookFriends(forceAdd));
        Step();  // the graph request leaves from the main thread's next frame pass
        EXPECT_TRUE(social->AnswerGraph(Graph(graph)));
        // The outcome may still be open here. An import with ids to send goes on to a backend
        // request, so the caller must step until it settles; an empty list or a bad element has
        // already settled it.
        return outcome;
    }

    // Not owned: the simulator belongs to whoever holds the pointer given to SetSocial, and each
    // SetUp sets this one anew.
    Platform::SocialNetworkSimulator* social = nullptr;
};

TEST_F(FriendshipTest, PlayersAreFoundByTheStartOfTheirHandle) {
    const auto found = Settle(Friendship::SearchVorlinUser("ana"));
    ASSERT_TRUE(found.value) << found.message();
    // The asker is left out by the backend; the others come in reply order.
    EXPECT_EQ(Names(*found.value), "anatole anaïs ");
    EXPECT_EQ(*found.value->front()->Id, "p2");
    const auto sent = backend().Requests("/friendship/search").at(0);
    EXPECT_EQ(sent.fields.at("prefix"), "ana");
    EXPECT_EQ(sent.fields.at("id"), "p1");
    EXPECT_EQ(sent.fields.at("token"), "token-p1");

    // A prefix that matches nobody is a success with an empty list, not an error.
    const auto none = Settle(Friendship::SearchVorlinUser("zed"));
    ASSERT_TRUE(none.value) << none.message();
    EXPECT_TRUE(none.value->empty());
}

TEST_F(FriendshipTest, ASearchWithoutSessionIsRefusedBeforeAnyRequest) {
    // Clearing the Id alone is enough for the search to count as logged out.
    Session::Instance()->Id.reset();
    const auto refused = Settle(Friendship::SearchVorlinUser("ana"));
    EXPECT_EQ(CodeOf(refused), ERROR_STATUS::NOT_LOGGED_IN);
    EXPECT_EQ(refused.message(), "You are not logged in.");
    EXPECT_EQ(backend().Hits("/friendship/search"), 0);
}

// A "users" field that is absent or null reads as an empty list. A text or a single object in its
// place gives a VorlinError, while an array with a wrong element fails with another error type, so
// that row has no code but does have a message.
TEST_F(FriendshipTest, SearchRepliesOfTheWrongShape) {
    const struct {
        const char* data;
        std::optional<ERROR_STATUS> code;  // nullopt with a message: another kind of error
        const char* message;               // "" for an empty list
    } cases[] = {
        {R"({})", std::nullopt, ""},
        {R"({"users":null})", std::nullopt, ""},
        {R"({"users":"p2"})", ERROR_STATUS::UNKNOWN_ERROR, "Could not parse JSONObject."},
        {R"({"users":{"id":"p2"}})", ERROR_STATUS::UNKNOWN_ERROR, "Could not parse JSONObject."},
        {R"({"users":[{"id":"p2"},7]})", std::nullopt, "An element of \"users\" is not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        // The reply set here replaces the one from the row before, so each pass sees its own
        // shape.
        backend().SetData("/friendship/search", c.data);
        const auto outcome = Settle(Friendship::SearchVorlinUser("a"));
        EXPECT_EQ(CodeOf(outcome), c.code);
        EXPECT_EQ(outcome.message(), c.message);
        if (std::string_view(c.message).empty()) {
            ASSERT_TRUE(outcome.value);
            EXPECT_TRUE(outcome.value->empty());
        }
    }
}

TEST_F(FriendshipTest, SocialNetworkFriendsAreImportedToTheRouteOfTheMode) {
    // Both modes run against the same backend. Hits are counted by route, so each pass still
    // expects exactly one, whatever the other pass sent.
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force);
        const std::string route =
            force ? "/friendship/add/facebook/friends" : "/friendship/add/facebook";
        const auto imported = Import(force, R"({"data":[{"id":"fb2"},{"id":"fb9"}]})");
        ASSERT_TRUE(StepUntil([&] { return imported->settled(); }));
        ASSERT_TRUE(imported->value) << imported->message();
        // No player has the id fb9, so it is sent along but adds nobody, and the import still
        // succeeds.
        EXPECT_EQ((*imported->value)->Data->ToString(), R"({"added":["p2"]})");
        ASSERT_EQ(backend().Hits(route), 1);
        // The ids travel as one JSON text, not as an array of fields.
        EXPECT_EQ(backend().Requests(route).at(0).fields.at("facebook_ids"), R"(["fb2","fb9"])");
        // The second pass imports p2 again, and p1's friends are still just p2.
        EXPECT_EQ(routes.FriendsOf("p1"), (std::set<std::string>{"p2"}));
    }
    EXPECT_TRUE(social->calls().back().starts_with("GraphGet(\"/me/friends?fields=id\""))
        << social->calls().back();
}

TEST_F(FriendshipTest, NoSocialFriendsSucceedsWithoutARequest) {
    for (const char* graph : {R"({"data":[]})", R"({})"}) {
        SCOPED_TRACE(graph);
        const auto imported = Import(false, graph);
        // No step is needed between the graph answer and this check: with no ids to send, the
        // import settles while the answer is handled.
        ASSERT_TRUE(imported->value) << imported->message();
        EXPECT_TRUE((*imported->value)->IsSuccess());
    }
    EXPECT_EQ(backend().Hits("/friendship/add/facebook"), 0);

    // A graph element that is not an object is a type error; a failed graph call reaches the
    // caller with the wrapper's message.
    const auto bad = Import(false, R"({"data":[{"id":"fb2"},"fb3"]})");
    EXPECT_EQ(bad->message(), "An element of \"data\" is not an object");
    // Import() can only answer with a successful graph reply, so the failing call is started and
    // answered by hand.
    auto failed = Watch(Friendship::ImportAllFacebookFriends(false));
    Step();
    Platform::SocialGraphResult error;
    error.error = "no network";
    ASSERT_TRUE(social->AnswerGraph(error));
    EXPECT_NE(failed->message().find("no network"), std::string::npos) << failed->message();
    EXPECT_EQ(backend().Hits("/friendship/add/facebook"), 0);
}

TEST_F(FriendshipTest, OneFriendIsAddedAsAOneElementArray) {
    const auto added = Settle(Friendship::AddFacebookFriend("fb3", false));
    ASSERT_TRUE(added.value) << added.message();
    EXPECT_EQ(backend().Requests("/friendship/add/facebook").at(0).fields.at("facebook_ids"),
              R"(["fb3"])");
    // The friendship is read from the added player's side: p1 asked, and p3 now has p1 as a
    // friend.
    EXPECT_EQ(routes.FriendsOf("p3"), (std::set<std::string>{"p1"}));
}

TEST_F(FriendshipTest, InTheOfflineAccountModeEveryRequestIsRefusedOnTheDevice) {
    // From here the requests fail with the offline message. The second call passes true, which is
    // why the hits are checked on the route ending in "friends".
    Friendship::ResetBackendRoute();
    EXPECT_EQ(Settle(Friendship::SearchVorlinUser("ana")).message(), "OFFLINE SELECTED");
    EXPECT_EQ(Settle(Friendship::AddFacebookFriend("fb3", true)).message(), "OFFLINE SELECTED");
    EXPECT_EQ(backend().Hits("/friendship/search"), 0);
    EXPECT_EQ(backend().Hits("/friendship/add/facebook/friends"), 0);
}

}  // namespace
}  // namespace BackendTests

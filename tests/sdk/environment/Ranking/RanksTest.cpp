// Ranking against the local backend: signed scores, board pages with their own cache entries
// and lifetimes, the offline account mode, and the row components over a scene template.
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "../Backend/SocialBackendTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/graphics/Texture.h"
#include "platform/engine/util/Base64.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Ranking/RankLine.h"

namespace BackendTests {
namespace {

using namespace std::chrono_literals;
using Vorlin::Libs::JSON::JSON;
using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Services::DevTools::DataLoader;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::GamingCloud::PodiumElement;
using Vorlin::Services::GamingCloud::RankLine;
using Vorlin::Services::GamingCloud::RankResponse;
using Vorlin::Services::GamingCloud::RankResponseRef;
using Vorlin::Services::GamingCloud::Ranks;
using Vorlin::Services::GamingCloud::RANKS_TYPE;
using Vorlin::Services::GamingCloud::Session;
using Vorlin::Services::GamingCloud::UserRank;
using Vorlin::Services::GamingCloud::UserRankRef;
using Vorlin::Services::GamingCloud::YourController;

// "rank:name:score" for each entry of the page.
std::string Page(const RankResponseRef& board) {
    std::string text;
    for (const auto& entry : board->Ranks) {
        // Each entry ends in a space, the last one included, which is why the expected texts do
        // too. A missing name shows as "?".
        text += std::to_string(entry->Rank) + ":" + entry->UserName.value_or("?") + ":" +
                std::to_string(entry->BestScore) + " ";
    }
    return text;
}

// Boards are stored as JSON arrays, so a null array means that there is no entry under the key.
bool Cached(const std::string& key) {
    return DataCache::GetJSONArray(key) != nullptr;
}

// Fills the "weekly" board with p1 to p5 scoring 100 to 500, so ranks run against the ids: p5 is
// first and p1, the player of the session, is fifth. The expected texts in the tests below follow
// from these scores and from pages of two entries.
class RanksTest : public SocialBackendTest {
  protected:
    void SetUp() override {
        SocialBackendTest::SetUp();
        const char* names[] = {"ana", "bob", "cyd", "dan", "eve"};
        for (int i = 0; i < 5; ++i) {
            const std::string id = "p" + std::to_string(i + 1);
            routes.AddPlayer(id, names[i]);
            routes.SetScore("weekly", id, 100 * (i + 1));  // eve best, ana last
        }
    }
    // Loads one page through the call that belongs to the type; anything but GLOBAL and FRIENDS
    // goes to the mixed board. A failure is recorded here with its message and gives an empty
    // optional.
    std::optional<RankResponseRef> Load(RANKS_TYPE type, const Ranks::OptionalText& start) {
        const auto board =
            Settle(type == RANKS_TYPE::GLOBAL    ? Ranks::GetGlobalRanks("weekly", start)
                   : type == RANKS_TYPE::FRIENDS ? Ranks::GetFriendsRanks("weekly", start)
                                                 : Ranks::GetRanks("weekly", start));
        EXPECT_TRUE(board.value) << board.message();
        return board.value;
    }
};

TEST_F(RanksTest, CacheKeysOfBoardsAndPages) {
    const struct {
        RANKS_TYPE type;
        // No start, an empty start and "0" all mean the first page and share the key without a
        // number. Any other start is appended, as in RANKS_R_global_20.
        Ranks::OptionalText start;
        const char* key;
    } cases[] = {
        {RANKS_TYPE::FRIENDS, std::nullopt, "RANKS_R_friends"},
        {RANKS_TYPE::GLOBAL, std::nullopt, "RANKS_R_global"},
        {RANKS_TYPE::MIXED, "", "RANKS_R_mixed"},
        {RANKS_TYPE::GLOBAL, "0", "RANKS_R_global"},
        {RANKS_TYPE::GLOBAL, "20", "RANKS_R_global_20"},
        {static_cast<RANKS_TYPE>(7), std::nullopt, "RANKS_R_"},
    };
    // The last case casts a number outside the enum: the type's name is then left empty instead of
    // the call failing.
    for (const auto& c : cases) {
        EXPECT_EQ(Ranks::GetPageCacheKey("R", c.type, c.start), c.key);
    }
    EXPECT_EQ(Ranks::GetCacheKey("R", RANKS_TYPE::FRIENDS), "RANKS_R_friends");
}

TEST_F(RanksTest, PagesOfABoardLoadAndAreCachedSeparatelyForTheirLifetime) {
    const auto first = Load(RANKS_TYPE::GLOBAL, std::nullopt);
    // The start counts entries from zero, so "2" skips ranks 1 and 2 and the page opens with rank
    // 3.
    const auto second = Load(RANKS_TYPE::GLOBAL, "2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Page(*first), "1:eve:500 2:dan:400 ");
    EXPECT_EQ(Page(*second), "3:cyd:300 4:bob:200 ");
    // The player's own entry comes with every page.
    EXPECT_EQ((*second)->MyRank->Rank, 5);
    const auto sent = backend().Requests("/ranking/get/global");
    ASSERT_EQ(sent.size(), 2u);
    // The first page is asked for by leaving the field out, not by sending 0.
    EXPECT_EQ(sent[0].fields.count("startIndex"), 0u);
    EXPECT_EQ(sent[1].fields.at("startIndex"), "2");
    EXPECT_EQ(sent[1].fields.at("rank_id"), "weekly");
    EXPECT_TRUE(Cached("RANKS_weekly_global"));
    EXPECT_TRUE(Cached("RANKS_weekly_global_2"));

    // Within 3 hours both pages answer from their own entries, across a restart too.
    RestartProcess();
    // A restart falls back to the offline roads, so without this the refresh further down could
    // not reach the backend.
    InstallRoads();
    OpenSession("p1");
    // 900 would put ana first on the backend, so pages that still show the old order can only have
    // come from the cache.
    routes.SetScore("weekly", "p1", 900);
    // One second short of the lifetime; the two seconds added later take the entries just past it.
    wallClock().Advance(3h - 1s);
    EXPECT_EQ(Page(*Load(RANKS_TYPE::GLOBAL, std::nullopt)), "1:eve:500 2:dan:400 ");
    EXPECT_EQ(Page(*Load(RANKS_TYPE::GLOBAL, "2")), "3:cyd:300 4:bob:200 ");
    EXPECT_EQ(backend().Hits("/ranking/get/global"), 2);

    // Past their lifetime the old page answers while the backend refreshes it.
    wallClock().Advance(2s);
    // An expired entry is still returned at once, and the same call starts the refresh that the
    // next lines wait for.
    EXPECT_EQ(Page(*Load(RANKS_TYPE::GLOBAL, "2")), "3:cyd:300 4:bob:200 ");
    // With ana at 900 the order is ana, eve, dan, cyd, bob, so the refreshed page from index 2
    // opens with dan, p4, at rank 3. Reading the cache directly avoids asking Ranks again, which
    // could send requests of its own.
    ASSERT_TRUE(StepUntil([] {
        const auto entry = DataCache::GetOne<RankResponse>("RANKS_weekly_global_2");
        return entry && entry->Ranks.front()->Rank == 3 && *entry->Ranks.front()->Id == "p4";
    }));
    // One more than before: only the page that was asked for is refreshed, not the expired first
    // page.
    EXPECT_EQ(backend().Hits("/ranking/get/global"), 3);
}

TEST_F(RanksTest, TheFriendsBoardAndTheMixedBoardHaveTheirOwnRoutesAndEntries) {
    // Puts ana between eve with 500 and dan with 400, so she is second on the full board but first
    // among her friends.
    routes.SetScore("weekly", "p1", 450);
    // Adds p3 again, now with a Facebook id, so that the friend request below can find it. The
    // score of 300 from SetUp stays.
    routes.AddPlayer("p3", "cyd", "fb-cyd");
    ASSERT_TRUE(
        Settle(Vorlin::Services::GamingCloud::Friendship::AddFacebookFriend("fb-cyd", false))
            .value);
    const auto friends = Load(RANKS_TYPE::FRIENDS, std::nullopt);
    const auto mixed = Load(RANKS_TYPE::MIXED, std::nullopt);
    ASSERT_TRUE(friends && mixed);
    EXPECT_EQ(Page(*friends), "1:ana:450 2:cyd:300 ");
    EXPECT_EQ(Page(*mixed), "1:eve:500 2:ana:450 ");
    EXPECT_EQ(backend().Hits("/ranking/get/friends"), 1);
    // Hits counts the exact path, so the friends request isn't included although its path begins
    // the same way.
    EXPECT_EQ(backend().Hits("/ranking/get"), 1);
    EXPECT_TRUE(Cached("RANKS_weekly_friends"));
    EXPECT_TRUE(Cached("RANKS_weekly_mixed"));
}

TEST_F(RanksTest, ASignedScoreReachesTheBoardAndEveryCachedPageGoes) {
    for (auto type : {RANKS_TYPE::GLOBAL, RANKS_TYPE::FRIENDS, RANKS_TYPE::MIXED}) {
        ASSERT_TRUE(Load(type, std::nullopt));
    }
    // A fourth entry with a number in its key, to show that clearing reaches later pages and not
    // just the three first ones.
    ASSERT_TRUE(Load(RANKS_TYPE::GLOBAL, "2"));

    const auto sent = Settle(Ranks::Send(1200, "weekly"));
    ASSERT_TRUE(sent.value) << sent.message();
    EXPECT_EQ(routes.BestScore("weekly", "p1"), 1200);  // the backend verified the score key
    // The fields travel as text, and the timestamp is in milliseconds. Its exact value can be
    // expected because the tests control the wall clock.
    const auto fields = backend().Requests("/ranking/send/score").at(0).fields;
    EXPECT_EQ(fields.at("score"), "1200");
    EXPECT_EQ(fields.at("timestamp"), "1767225600000");
    EXPECT_FALSE(fields.at("scoreKey").empty());
    EXPECT_EQ(fields.at("rank_id"), "weekly");
    // One new score can shift every rank, so no page of the board may outlive a send, whichever
    // type it belongs to.
    for (const char* key : {"RANKS_weekly_global", "RANKS_weekly_friends", "RANKS_weekly_mixed",
                            "RANKS_weekly_global_2"}) {
        EXPECT_FALSE(Cached(key)) << key;
    }
    // Must come from the backend, as the entries are gone. It also fills the global entry again,
    // which the refused send below needs in order to show that it is removed.
    EXPECT_EQ(Page(*Load(RANKS_TYPE::GLOBAL, std::nullopt)), "1:ana:1200 2:eve:500 ");

    // A refused score removes the cached boards too.
    EXPECT_TRUE(Cached("RANKS_weekly_global"));
    // The refusal travels in the body of a reply with status 200, so the failure has to be read
    // from the content and not from the HTTP status.
    backend().SetReply("/ranking/send/score", {200, TestBackend::Refusal(713, "Wrong score key")});
    EXPECT_EQ(Settle(Ranks::Send(5, "weekly")).message(), "Wrong score key");
    EXPECT_FALSE(Cached("RANKS_weekly_global"));

    // Without signature settings no score key can be made: refused before anything is sent.
    Vorlin::Services::DevTools::Encryption::Reset();
    const auto unsigned_ = Settle(Ranks::Send(7, "weekly"));
    EXPECT_FALSE(unsigned_.value);
    EXPECT_FALSE(unsigned_.message().empty());
    // The sends of 1200 and 5 were counted; the one of 7 never left the device.
    EXPECT_EQ(backend().Hits("/ranking/send/score"), 2);
}

TEST_F(RanksTest, InTheOfflineAccountModeBoardsComeOnlyFromTheCache) {
    ASSERT_TRUE(Load(RANKS_TYPE::GLOBAL, std::nullopt));
    // A new process on the same data: the default roads of the offline account mode.
    RestartProcess();
    // Only the session is restored. InstallRoads is left out on purpose, which keeps the process
    // in the offline mode.
    OpenSession("p1");
    EXPECT_EQ(Page(*Load(RANKS_TYPE::GLOBAL, std::nullopt)), "1:eve:500 2:dan:400 ");
    // This page was never loaded before the restart, so there is no entry to fall back on, unlike
    // the first page above.
    EXPECT_EQ(Settle(Ranks::GetGlobalRanks("weekly", "2")).message(), "OFFLINE SELECTED");
    EXPECT_EQ(Settle(Ranks::Send(10, "weekly")).message(), "OFFLINE SELECTED");
    // The single hit is the load made before the restart.
    EXPECT_EQ(backend().Hits("/ranking/get/global"), 1);
    EXPECT_EQ(backend().Hits("/ranking/send/score"), 0);
}

// Works on parsed JSON alone, so it needs neither the fixture nor a backend.
TEST(RankRecordsTest, EntriesAndBoardsReadTheirMembers) {
    const UserRank entry(
        JSON::Parse(R"({"id":"p9","username":"zoe","best_score":1234,"rank":7,"rank_id":"w"})")
            .As<JSONObject>());
    // The argument is the number of decimals: 1234 with 2 gives 12.34 and with 0 stays 1234. The
    // comparison is exact, which dividing by 100 meets because the quotient rounds to the same
    // double as the literal.
    EXPECT_EQ(entry.ScoreDouble(2), 12.34);
    EXPECT_EQ(entry.ScoreDouble(0), 1234.0);
    EXPECT_EQ(entry.Rank, 7);
    EXPECT_EQ(*entry.RankId, "w");
    // Members come out in a fixed order. The two flags were not in the input and are written as
    // false, while an absent photo is left out.
    EXPECT_EQ(entry.ToJSON()->ToString(),
              R"({"id":"p9","username":"zoe","isFacebook":false,"updated_username":false,)"
              R"("best_score":1234,"rank":7,"rank_id":"w"})");

    // Without "my_rank" the player's entry has default values.
    const RankResponse board(JSON::Parse(R"({"ranks":[{"id":"a","rank":1},3]})").As<JSONObject>());
    // The stray 3 is not an object but still takes a place in the list, as an entry with default
    // values and no id.
    ASSERT_EQ(board.Ranks.size(), 2u);
    EXPECT_EQ(*board.Ranks[0]->Id, "a");
    EXPECT_FALSE(board.Ranks[1]->Id);
    ASSERT_TRUE(board.MyRank);
    EXPECT_EQ(board.MyRank->BestScore, 0);
    EXPECT_THROW((void)board.GetPageIndex("id"), std::logic_error);
}

// The row components over a template: a YourController showing a PodiumElement.
class RankRowsTest : public RanksTest {
  protected:
    void SetUp() override {
        RanksTest::SetUp();
        // Each "ref" points to the component with that "id": 3 is the row, 9 the picture and 5 to
        // 8 the texts. The red parts of the four colours all differ, so red alone identifies a
        // colour in Shown. The 4x4 size of the picture sets the cut that the picture test expects.
        assets().Write("templates/Test/MyRow.json", R"({"objects": [{"name": "Mine",
          "components": [{"type": "YourController", "fields": {"yourLine": {"ref": 3}}}],
          "children": [{"name": "Row", "components": [{"type": "PodiumElement", "id": 3,
            "fields": {
              "Fields": {"Profile": {"ref": 9}, "UserName": {"ref": 5}, "Score": {"ref": 6},
                         "Position": {"ref": 7}},
              "colors": {"Gold": [1, 0.8, 0], "Grey": [0.5, 0.5, 0.5], "Coper": [0.7, 0.4, 0.2],
                         "MySelf": [0, 0.6, 1]},
              "Complement": {"ref": 8}}}],
            "children": [
              {"name": "Picture", "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [4, 4]}},
                {"type": "Image", "id": 9}]},
              {"name": "Name", "components": [{"type": "Text", "id": 5}]},
              {"name": "Score", "components": [{"type": "Text", "id": 6}]},
              {"name": "Position", "components": [{"type": "Text", "id": 7}]},
              {"name": "Complement", "components": [{"type": "Text", "id": 8,
                "fields": {"text": "pts"}}]}]}]}]})");
        // The name leaves out the templates folder and the .json extension.
        const auto* original = Engine::Resources::LoadTemplate("Test/MyRow");
        ASSERT_TRUE(original);
        mine = Engine::Runtime::Require().Instantiate(*original);
        controller = mine->GetComponent<YourController>();
        ASSERT_TRUE(controller && controller->yourLine);
        // The cast reaches the podium members, such as Fields and Complement, that the tests read.
        row = dynamic_cast<PodiumElement*>(controller->yourLine.get());
        ASSERT_TRUE(row);
    }
    static UserRankRef Entry(const std::string& json) {
        return std::make_shared<UserRank>(JSON::Parse(json).As<JSONObject>());
    }
    // "position text, its colour's red; name, its colour's red; score"
    std::string Shown() const {
        // to_string writes six decimals, so 0.7 becomes "0.700000" and its first three characters
        // "0.7". This keeps the expected texts short and free of float noise.
        const auto& f = row->Fields;
        return f.Position->text() + "," + std::to_string(f.Position->color().r).substr(0, 3) + ";" +
               f.UserName->text() + "," + std::to_string(f.UserName->color().r).substr(0, 3) + ";" +
               f.Score->text();
    }

    // Plain pointers into the instantiated template, which SetUp fills before each test.
    Engine::GameObject* mine = nullptr;
    YourController* controller = nullptr;
    PodiumElement* row = nullptr;
};

TEST_F(RankRowsTest, RowsShowRankNameAndTheColourOfTheirPlaceOrOfThePlayer) {
    // Position 0 means no given place: the player's own row then shows its rank, 12, and another
    // player's row shows 0. Places 1, 2 and 3 get Gold, Grey and Coper, and others Grey. The
    // player's row uses MySelf for both texts whatever its place, and other names stay Grey.
    const struct {
        const char* entry;
        int position;
        const char* shown;  // Gold red 1.0, Grey 0.5, Coper 0.7, MySelf 0.0
    } cases[] = {
        {R"({"id":"p1","username":"ana","best_score":90,"rank":12})", 0, "12,0.0;ana,0.0;90"},
        {R"({"id":"p1","username":"ana","best_score":90,"rank":12})", 4, "4,0.0;ana,0.0;90"},
        {R"({"id":"p2","username":"bob","best_score":80,"rank":13})", 0, "0,0.5;bob,0.5;80"},
        {R"({"id":"p2","username":"bob","best_score":80})", 1, "1,1.0;bob,0.5;80"},
        {R"({"id":"p2","username":"bob","best_score":80})", 2, "2,0.5;bob,0.5;80"},
        {R"({"id":"p2","username":"bob","best_score":80})", 3, "3,0.7;bob,0.5;80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry + std::string(" at ") + std::to_string(c.position));
        // The same row is used for all cases, so each Init must overwrite the texts and colours
        // left by the one before.
        row->Init(Entry(c.entry), c.position);
        EXPECT_EQ(Shown(), c.shown);
    }
    // Init leaves the podium's complement alone, and a row without picture keeps none.
    EXPECT_EQ(row->Complement->text(), "pts");
    // Gives a picture load, had one been started, the chance to show up before the check.
    Step();
    EXPECT_FALSE(row->ProfileSprite());
}

TEST_F(RankRowsTest, ThePictureCoversTheProfileImageAndAMissingOneKeepsThePrevious) {
    // 8x4 against an image of 4x4 gives the ratios 0.5 and 1. The larger one covers the square, so
    // the height fits and the width is cut from 8 to 4.
    Engine::Texture2D texture(8, 4);
    const auto png = texture.EncodeToPNG();
    // Shipped under the id of the photo's address. The suffix is empty because that address has no
    // query.
    Ship("medias/media.example/faces/ana.json",
         R"([{"suffix": "", "image64": ")" +
             Engine::Base64Encode(std::string(png->begin(), png->end())) + R"("}])");
    row->Init(
        Entry(
            R"({"id":"p2","username":"ana","photo":{"url":"https://media.example/faces/ana.png"}})"),
        2);
    // Init returns before the picture is there, so the test steps until the sprite appears.
    ASSERT_TRUE(StepUntil([&] { return row->ProfileSprite() != nullptr; }));
    // Scaled by the larger ratio (4 / 4) and cut to the image's square.
    EXPECT_EQ(row->ProfileSprite()->rect(), Engine::Rect(0, 0, 4, 4));
    const auto shown = row->ProfileSprite();

    row->Init(Entry(R"({"id":"p3","username":"bob"})"), 3);
    // Several steps, so that a late clearing of the picture would be noticed too.
    Step(3);
    EXPECT_EQ(row->ProfileSprite(), shown);
}

TEST_F(RankRowsTest, EntriesWithoutIdAreNotThePlayersOwnWithoutASession) {
    // Now neither the session nor the entry has an id. Taking two absent ids as equal would give
    // this row the MySelf colour and its rank, 9.
    Session::Instance()->Id.reset();
    row->Init(Entry(R"({"username":"anon","best_score":5,"rank":9})"), 0);
    EXPECT_EQ(Shown(), "0,0.5;anon,0.5;5");
}

TEST_F(RankRowsTest, ThePlayersRowShowsOnlyWithAScore) {
    routes.SetScore("weekly", "p1", 0);
    const auto zero = Load(RANKS_TYPE::GLOBAL, std::nullopt);
    ASSERT_TRUE(zero);
    controller->Init(*zero);
    EXPECT_FALSE(mine->activeSelf());

    // An absent "my_rank" reads as an entry with score 0, so the row is hidden by the same rule as
    // above.
    controller->Init(std::make_shared<RankResponse>(
        JSON::Parse(R"({"ranks":[]})").As<JSONObject>()));  // no "my_rank" at all
    EXPECT_FALSE(mine->activeSelf());

    routes.SetScore("weekly", "p1", 700);
    // Another board type on purpose: the global page is cached with the score of 0 and would be
    // answered from there.
    const auto board = Load(RANKS_TYPE::MIXED, std::nullopt);
    ASSERT_TRUE(board);
    controller->Init(*board);
    EXPECT_TRUE(mine->activeSelf());
    // 700 beats eve's 500, so the rank is 1, yet the colour is MySelf and not Gold.
    EXPECT_EQ(Shown(), "1,0.0;ana,0.0;700");
}

}  // namespace
}  // namespace BackendTests

/*
 * Checks where DataLoader takes its records from and what it does when the server cannot be
 * reached. A load is answered by a valid cache entry, an expired one, a default file or the
 * server; after an early answer the fresh records are merged into the objects the caller already
 * holds. The tests hold and release replies of the test backend to see both stages. The second
 * half covers pooled requests: failed ones wait in a stored queue, which is replayed oldest first
 * before a later pooled load or by an explicit flush.
 */
#include <chrono>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "../Backend/BackendTest.h"
#include "sdk/environment/Loader/DataLoader.h"

namespace BackendTests {
namespace {

using namespace std::chrono_literals;
using namespace Vorlin::Libs::JSON;
using Vorlin::Services::DevTools::DataLoader;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;

// A record matched by its "id".
class Item final : public JSONBasedClass {
  public:
    using JSONBasedClass::Init;
    void Init(const JSONObjectRef& json) override {
        id = json["id"].ToText();
        value = json["value"].ToInt();
    }
    [[nodiscard]] JSONObjectRef ToJSON() const override {
        auto json = JSONObject::Create();
        json->Add("id", JSONNodeRef(id));
        json->Add("value", JSONNodeRef(value));
        return json;
    }
    [[nodiscard]] bool IsSame(const JSONRef<JSONBasedClass>& other) const override {
        // The cast yields null for a record of another class, which then counts as different.
        const auto item = other.As<Item>();
        return item && item->id == id;
    }
    // Takes over the value only; the id is what matched the two records. The cast is not checked
    // here, so "other" must be an Item, as IsSame() establishes.
    bool Update(const JSONRef<JSONBasedClass>& other) override {
        value = other.As<Item>()->value;
        return true;
    }
    std::string id;
    int value = 0;
};
using Items = DataLoader::RecordList<Item>;

constexpr const char* kRoute = "/public/items/get";

class DataLoaderTest : public BackendTest {
  protected:
    // A list load with a lifetime of three hours, which is why the tests move the clock by 3h +
    // 1ms to make the entry expire.
    static Platform::Promise<Items> Load(const std::string& route = kRoute,
                                         const DataLoader::OptionalText& cacheKey = "ITEMS",
                                         const DataLoader::OptionalText& file = std::nullopt) {
        return DataLoader::GetList<Item>(route, "items", nullptr, cacheKey, false, file, false,
                                         false, false, false, nullptr, 3, TIME_UNIT::Hours);
    }
    // Wraps the array in the "items" member, the name under which Load() tells the loader to look
    // for the list.
    void Reply(const std::string& itemsJson) {
        backend().SetData(kRoute, R"({"items":)" + itemsJson + "}");
    }
    static std::string Text(const Items& items) {
        std::string text;
        for (const auto& item : items) {
            text += item->id + "=" + std::to_string(item->value) + " ";
        }
        return text;
    }
    // Reads the entry as stored, not through the loader, so looking at it starts no refresh.
    static std::string Cached(const std::string& key) {
        const auto array = DataCache::GetJSONArray(key);
        return array ? array->ToString() : "none";
    }
};

TEST_F(DataLoaderTest, FreshThenCachedThenStaleWhileRefreshing) {
    Reply(R"([{"id":"a","value":1},{"id":"b","value":2}])");
    const auto first = Settle(Load());
    ASSERT_TRUE(first.value) << first.message();
    EXPECT_EQ(Text(*first.value), "a=1 b=2 ");

    // A valid entry answers at once, without a post.
    const auto cached = Watch(Load());
    // Watch() takes no step, so a value here means that the load was answered inside the call. The
    // record is also the very object of the first load.
    ASSERT_TRUE(cached->value);
    EXPECT_EQ(cached->value->front().get(), first.value->front().get());
    EXPECT_EQ(backend().Hits(kRoute), 1);

    // Expired: the old records at once, then the refresh updates them in place.
    wallClock().Advance(3h + 1ms);
    Reply(R"([{"id":"a","value":10},{"id":"c","value":3}])");
    // Holding the reply separates the two stages: without it the refresh could finish before the
    // old values are checked.
    backend().Hold(kRoute);
    const auto stale = Watch(Load());
    ASSERT_TRUE(stale->value);
    EXPECT_EQ(Text(*stale->value), "a=1 b=2 ");
    // Kept from the stale answer, to show that the refresh changes this very object from 1 to 10
    // and does not just put new ones in its place.
    const auto a = stale->value->front();
    ASSERT_TRUE(StepUntil([&] { return backend().Waiting(kRoute) == 1; }));
    backend().Release(kRoute);
    ASSERT_TRUE(StepUntil([&] { return a->value == 10; }));
    // The entry follows the server's list: "b" is gone and "c" is added, though the list handed
    // out earlier had "a" and "b".
    EXPECT_EQ(Cached("ITEMS"), R"([{"id":"a","value":10},{"id":"c","value":3}])");
    const auto refreshed = Watch(Load());
    ASSERT_TRUE(refreshed->value);
    EXPECT_EQ(refreshed->value->front().get(), a.get());
    // One post for the first load and one for the refresh. The last load found the renewed entry
    // valid and posted nothing.
    EXPECT_EQ(backend().Hits(kRoute), 2);
}

TEST_F(DataLoaderTest, ADefaultFileAnswersFirstAndTakesTheFreshValues) {
    Ship("items.json", R"([{"id":"a","value":0}])");
    Reply(R"([{"id":"a","value":7}])");
    backend().Hold(kRoute);
    // Settles although the server's reply is held, so the answer can only come from the file.
    const auto loaded = Settle(Load(kRoute, "ITEMS", "items.json"));
    ASSERT_TRUE(loaded.value) << loaded.message();
    EXPECT_EQ(Text(*loaded.value), "a=0 ");
    // The file's records are cached at once, before the server has answered; the fresh ones
    // replace them after the release.
    EXPECT_EQ(Cached("ITEMS"), R"([{"id":"a","value":0}])");
    backend().Release(kRoute);
    const auto a = loaded.value->front();
    ASSERT_TRUE(StepUntil([&] { return a->value == 7; }));
    EXPECT_EQ(Cached("ITEMS"), R"([{"id":"a","value":7}])");
}

TEST_F(DataLoaderTest, ACachedRecordTakesTheValuesOfOneFreshRecordOnly) {
    Reply(R"([{"id":"a","value":1},{"id":"b","value":2}])");
    const auto first = Settle(Load());
    ASSERT_TRUE(first.value);
    wallClock().Advance(3h + 1ms);
    // Two fresh records match the cached "a". The first one gives its value, 5, and the second
    // must not overwrite it with 6.
    Reply(R"([{"id":"a","value":5},{"id":"a","value":6}])");
    (void)Load();
    const auto a = first.value->front();
    ASSERT_TRUE(StepUntil([&] { return a->value == 5; }));
    // Gives a late second update the chance to happen before the value is checked again.
    Step(2);
    EXPECT_EQ(a->value, 5);
    // Only the merge into the held object stops at the first match; the cache keeps both records
    // as the server sent them.
    EXPECT_EQ(Cached("ITEMS"), R"([{"id":"a","value":5},{"id":"a","value":6}])");
}

TEST_F(DataLoaderTest, RefusedRoutesNeverLeaveTheDevice) {
    // Lacks the "/public" prefix of the other list route. The loader refuses it on the device, so
    // it can be answered from the cache or a file only.
    constexpr const char* route = "/items/get";
    // No entry, no default file.
    EXPECT_EQ(Settle(Load(route)).message(), "OFFLINE SELECTED");
    // A map load is refused in the same situation as the list above, but with a message of its
    // own.
    const auto map =
        Settle(DataLoader::GetMap<Item>(route, "items", nullptr, "MAP", false, std::nullopt, false,
                                        false, false, false, 3, TIME_UNIT::Hours));
    EXPECT_EQ(map.message(), "SETUP NO INTERNET");
    // A default file answers and is cached with the requested lifetime.
    Ship("items.json", R"([{"id":"a","value":4}])");
    const auto fromFile = Settle(Load(route, "ITEMS", "items.json"));
    ASSERT_TRUE(fromFile.value) << fromFile.message();
    EXPECT_EQ(Text(*fromFile.value), "a=4 ");
    // Expired: the old records keep answering.
    wallClock().Advance(3h + 1ms);
    // No file is passed this time: the answer is the expired entry that the file load left behind,
    // and with no refresh possible it stays in use.
    const auto stale = Settle(Load(route));
    ASSERT_TRUE(stale.value);
    EXPECT_EQ(Text(*stale.value), "a=4 ");
    EXPECT_EQ(backend().Hits(route), 0);
}

TEST_F(DataLoaderTest, AdministrativeMapsGoOnlineWithTheMembersCredentials) {
    using Vorlin::Services::GamingCloud::ENVIRONMENT;
    using Vorlin::Services::GamingCloud::MemberController;
    const std::string stage(Vorlin::Services::GamingCloud::WorkspaceSettings::StageHost());
    auto load = [] {
        return DataLoader::GetMap<Item>("/admin/member/get/applications", "memberships", nullptr,
                                        "ORGS", false, std::nullopt, true, false, false, true, 3,
                                        TIME_UNIT::Hours);
    };
    EXPECT_EQ(Settle(load()).message(), "You are not logged in.");
    auto login = JSONObject::Create();
    // The id and token belong to the stage host, the same environment whose session is opened
    // below; the backend checks an administrative post against them.
    login->Add("id", JSONNodeRef(TestBackend::MemberId(stage)));
    login->Add("token", JSONNodeRef(TestBackend::MemberToken(stage)));
    MemberController::GetSession(ENVIRONMENT::STAGE)->Open(login);
    const auto map = Settle(load());
    ASSERT_TRUE(map.value) << map.message();
    ASSERT_EQ(map.value->size(), 1U);
    EXPECT_TRUE(map.value->contains("vorlin"));
    // forceReset with adminUse skips the cache: every load posts.
    (void)Settle(load());
    // Two posts for three loads: the one made before the login was rejected on the device and
    // never reached the backend.
    EXPECT_EQ(backend().Hits("/admin/member/get/applications"), 2);
}

// --- the pooled-request queue ---

class PooledRequestsTest : public DataLoaderTest {
  protected:
    void SetUp() override {
        DataLoaderTest::SetUp();
        backend().SetData("/public/items/send", R"({"items":[]})");
    }
    // Sends a request told apart by its "n". It has neither a cache key nor a default file, so
    // nothing but the server can answer it, and a failure to reach it shows.
    static Platform::Promise<Items> Send(int n) {
        auto parameters = JSONObject::Create();
        parameters->Add("n", JSONNodeRef(n));
        return DataLoader::GetList<Item>("/public/items/send", "items", parameters, std::nullopt,
                                         false, std::nullopt, false, true, false, false, nullptr, 3,
                                         TIME_UNIT::Hours);
    }
    // Refers to the live queue, so call it anew after each step or restart instead of keeping the
    // result.
    static const std::vector<Vorlin::Services::DevTools::Request::APIRequestRef>& Queue() {
        return DataLoader::REQUESTS_POOL().Requests();
    }
    // Makes the host unreachable until the backend is attached to the transport again or the
    // process restarts.
    void Offline() {
        TestBackend::Unreachable(transport(),
                                 Vorlin::Services::GamingCloud::WorkspaceSettings::StageHost());
    }
    // The "n" of each request the backend has received, in the order of arrival. Requests that
    // failed while offline are not among them.
    std::vector<std::string> SentNumbers() {
        std::vector<std::string> numbers;
        for (const auto& sent : backend().Requests("/public/items/send")) {
            numbers.push_back(sent.fields.at("n"));
        }
        return numbers;
    }
};

TEST_F(PooledRequestsTest, SurvivesARestartAndReplaysOldestFirstWithFreshParameters) {
    Offline();
    // The third request repeats the first, with the same route and parameters, so it is not queued
    // again.
    for (const int n : {1, 2, 1}) {
        EXPECT_EQ(Settle(Send(n)).message(), "Cannot resolve destination host");
    }
    ASSERT_EQ(Queue().size(), 2U);  // the repeated request waits once
    // Only the caller's own parameter is stored. Those the request handler adds, such as the
    // device, are made afresh at the replay, as the check of "device" below shows.
    EXPECT_EQ(Queue()[0]->Parameters->ToString(), R"({"n":1})");

    RestartProcess();
    ASSERT_EQ(Queue().size(), 2U);
    const auto flushed = Settle(DataLoader::FlushRequestsPool(true));
    ASSERT_TRUE(flushed.value) << flushed.message();
    EXPECT_TRUE(*flushed.value);
    EXPECT_EQ(SentNumbers(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(backend().Requests("/public/items/send")[0].fields.at("device"), "android");
    EXPECT_TRUE(Queue().empty());
    // The emptied queue must have been stored as well; otherwise this restart would bring back the
    // requests already sent.
    RestartProcess();
    EXPECT_TRUE(Queue().empty());
}

TEST_F(PooledRequestsTest, TwoLoadsDuringAFlushSendEachRequestOnce) {
    Offline();
    (void)Settle(Send(1));
    (void)Settle(Send(2));
    backend().Attach(transport());
    backend().Hold("/public/items/send");
    const auto first = Watch(Send(3));
    const auto second = Watch(Send(4));
    // Both loads want the queue flushed first, but only one request is on its way: the second load
    // joins the running flush instead of starting its own.
    ASSERT_TRUE(StepUntil([&] { return backend().Waiting("/public/items/send") == 1; }));
    backend().Release("/public/items/send");
    ASSERT_TRUE(StepUntil([&] { return first->settled() && second->settled(); }));
    EXPECT_TRUE(first->value) << first->message();
    EXPECT_TRUE(second->value) << second->message();
    // The queue goes out first and the two loads follow. With a flush for each load, "1" and "2"
    // would appear twice.
    EXPECT_EQ(SentNumbers(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(Queue().empty());
}

TEST_F(PooledRequestsTest, ARefusedReplayIsDroppedAndTheLoadGoesOn) {
    Offline();
    (void)Settle(Send(1));
    (void)Settle(Send(2));
    backend().Attach(transport());
    // The HTTP status is 200 and the refusal is in the body, so an answer has to be read to know
    // whether a replay was accepted.
    backend().SetReply("/public/items/send",
                       {200, R"({"status":0,"errors":[{"code":700,"message":"No"}]})"});
    Reply(R"([{"id":"a","value":1}])");
    const auto load = Settle(DataLoader::GetList<Item>(kRoute, "items", nullptr, std::nullopt,
                                                       false, std::nullopt, false, true, false,
                                                       false, nullptr, 3, TIME_UNIT::Hours));
    ASSERT_TRUE(load.value) << load.message();
    EXPECT_EQ(Text(*load.value), "a=1 ");
    // Both replays were tried, each exactly once: the refusal of the first did not stop the
    // second.
    EXPECT_EQ(SentNumbers(), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(Queue().empty());
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "FORBIDDEN_ACTION"));
}

// A replay refused for good is dropped and the flush goes on; one that may pass later keeps
// itself and everything behind it queued. Either way the caller's own load is posted, and is
// queued in turn when it fails the same transient way. Status 0: no answer at all.
struct ReplayCase {
    int status;
    // Whether a replay that fails this way stays in the queue.
    bool kept;
};
// GoogleTest finds this overload through the parameter's namespace and uses it to describe a
// failing case, for example as "HTTP 503, kept".
void PrintTo(const ReplayCase& c, std::ostream* out) {
    *out << (c.status == 0 ? std::string("no answer") : "HTTP " + std::to_string(c.status))
         << (c.kept ? ", kept" : ", dropped");
}

// Runs one scenario for each way a replay can fail; the parameter says how the server answers and
// what has to become of the queue.
class ReplayRuleTest : public PooledRequestsTest, public ::testing::WithParamInterface<ReplayCase> {
  protected:
    [[nodiscard]] std::vector<std::string> QueuedNumbers() const {
        std::vector<std::string> numbers;
        for (const auto& request : Queue()) {
            numbers.push_back(std::to_string(request->Parameters["n"].ToInt()));
        }
        return numbers;
    }
};

TEST_P(ReplayRuleTest, RefusalsAreDroppedTransientFailuresWaitAndTheLoadIsStillPosted) {
    const auto [status, kept] = GetParam();
    using Numbers = std::vector<std::string>;
    Offline();
    (void)Settle(Send(1));
    (void)Settle(Send(2));
    ASSERT_EQ(QueuedNumbers(), (Numbers{"1", "2"}));
    // Drops what the two offline sends logged, so the warnings checked below come from the replay.
    log().Clear();

    // For status 0 the host simply stays unreachable. Otherwise the server is back, but answers
    // each send with the status of the case.
    if (status != 0) {
        backend().Attach(transport());
        backend().SetReply("/public/items/send", {status, "no"});
    }
    const auto load = Settle(Send(3));
    EXPECT_EQ(load.message(), status != 0 ? Engine::WebErrors::HttpStatus(status)
                                          : std::string("Cannot resolve destination host"));
    // With 503 the replay of "1" fails, "2" is not tried and the load "3" is posted, so the server
    // sees 1 and 3. With 404 "1" and "2" are both refused and dropped, and the server sees all
    // three.
    if (status != 0) {
        // A transient failure stops the replay at the head; the load reaches the server anyway.
        EXPECT_EQ(SentNumbers(), kept ? (Numbers{"1", "3"}) : (Numbers{"1", "2", "3"}));
        // A load of a healthy route is not held up by what waits in the queue.
        Reply(R"([{"id":"a","value":1}])");
        const auto healthy = Settle(
            DataLoader::GetList<Item>(kRoute, "items", nullptr, std::nullopt, false, std::nullopt,
                                      false, true, false, false, nullptr, 3, TIME_UNIT::Hours));
        ASSERT_TRUE(healthy.value) << healthy.message();
        EXPECT_EQ(Text(*healthy.value), "a=1 ");
    }
    // The failed load joins the end of the queue, behind what was already waiting, which keeps the
    // order 1, 2, 3. After a lasting refusal it is not queued at all.
    EXPECT_EQ(QueuedNumbers(), kept ? (Numbers{"1", "2", "3"}) : Numbers{});
    EXPECT_EQ(log().Contains(Engine::LogType::Warning, "Pooled request refused, dropped"), !kept);
    EXPECT_EQ(log().Contains(Engine::LogType::Warning, "kept for a later replay"), kept);

    // Nothing is lost across a restart, and once the server answers again the queue goes out
    // oldest first.
    RestartProcess();
    EXPECT_EQ(QueuedNumbers(), kept ? (Numbers{"1", "2", "3"}) : Numbers{});
    backend().SetData("/public/items/send", R"({"items":[]})");
    // Forgets the posts made before the restart, so the numbers below are those of the flush
    // alone.
    backend().ClearRequests();
    const auto flushed = Settle(DataLoader::FlushRequestsPool(false));
    ASSERT_TRUE(flushed.value) << flushed.message();
    EXPECT_EQ(SentNumbers(), kept ? (Numbers{"1", "2", "3"}) : Numbers{});
    EXPECT_TRUE(Queue().empty());
}

// Not every 4xx status is final: 408 and 429 may pass on a later try and are kept like the 5xx
// ones, while 400 and 404 are dropped.
INSTANTIATE_TEST_SUITE_P(Statuses, ReplayRuleTest,
                         ::testing::Values(ReplayCase{400, false}, ReplayCase{404, false},
                                           ReplayCase{408, true}, ReplayCase{429, true},
                                           ReplayCase{500, true}, ReplayCase{503, true},
                                           ReplayCase{0, true}),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // text of PrintTo() with its blanks and comma cannot serve here.
                             return info.param.status == 0
                                        ? std::string("NoAnswer")
                                        : "Http" + std::to_string(info.param.status);
                         });

TEST_F(PooledRequestsTest, TheQueueIsBoundedDroppingTheOldest) {
    using Vorlin::Services::DevTools::Request::APIRequest;
    using Vorlin::Services::DevTools::Request::RequestsPool;
    auto& pool = DataLoader::REQUESTS_POOL();
    // The "<=" adds one request more than the queue holds, so exactly one is dropped: n = 0, which
    // leaves n = 1 at the front. The numbers must differ, because a repeated request would not be
    // added again.
    for (std::size_t i = 0; i <= RequestsPool::MAX_REQUESTS; ++i) {
        auto parameters = JSONObject::Create();
        parameters->Add("n", JSONNodeRef(static_cast<int>(i)));
        parameters->Add("token", JSONNodeRef("old"));
        // True for the last one too: a full queue makes room by giving up its oldest request and
        // does not refuse the new one.
        EXPECT_TRUE(pool.AddRequest(std::make_shared<APIRequest>("/public/x", parameters, false)));
    }
    ASSERT_EQ(Queue().size(), RequestsPool::MAX_REQUESTS);
    // The token is gone from the stored parameters, so a replay cannot go out with an outdated
    // one.
    EXPECT_EQ(Queue().front()->Parameters->ToString(), R"({"n":1})");
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "dropping the oldest"));
}

// A time stamp or signature of the caller's own (an "amountKey" is made with its time stamp) waits
// with the request; only on signed routes are they the handler's, made afresh at the replay.
TEST_F(PooledRequestsTest, TheCallersTimeStampWaitsWithAnUnsignedRequest) {
    using Vorlin::Services::DevTools::Request::APIRequest;
    auto& pool = DataLoader::REQUESTS_POOL();
    // The same parameters on an unsigned and a signed route, so any difference between the two
    // queued requests comes from the route alone.
    for (const char* route : {"/money/x", "/public/signed/x"}) {
        auto parameters = JSONObject::Create();
        parameters->Add("n", JSONNodeRef(1));
        // Passed as a double because it is far above the 32-bit range; it is still written without
        // a fraction.
        parameters->Add("timestamp", JSONNodeRef(1767225600000.0));
        parameters->Add("signature", JSONNodeRef("s"));
        parameters->Add("token", JSONNodeRef("old"));
        EXPECT_TRUE(pool.AddRequest(std::make_shared<APIRequest>(route, parameters, false)));
    }
    ASSERT_EQ(Queue().size(), 2U);
    EXPECT_EQ(Queue()[0]->Parameters->ToString(),
              R"({"n":1,"signature":"s","timestamp":1767225600000})");
    // On the signed route the time stamp and the signature are removed along with the token, and
    // only "n" waits. The token is removed on both routes.
    EXPECT_EQ(Queue()[1]->Parameters->ToString(), R"({"n":1})");
}

}  // namespace
}  // namespace BackendTests

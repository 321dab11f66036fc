/*
 * Checks DataCache by comparing what its static calls return with the exact texts they leave in
 * the player preferences. A cached value lives in memory and in a stored text of data, lifetime
 * and date; Step ends the frame that commits the text, and Restart drops the memory, so the next
 * read must parse that text. The wall clock is manual, which fixes the dates in the expected texts
 * and lets a test expire an entry by advancing time. An index under key_for_keys names the entries
 * RemoveAll wipes, separately per environment. Writes from worker threads reach the preferences in
 * the next Step.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EnvironmentTest.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace EnvironmentTests {
namespace {

using namespace Vorlin::Libs::JSON;
using Vorlin::Services::DevTools::Cache::CachedData;
using Vorlin::Services::DevTools::Cache::CachedDataRef;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;
using Vorlin::Services::GamingCloud::ENVIRONMENT;
using Vorlin::Services::GamingCloud::WorkspaceSettings;

// A small record for the typed reads.
class Score final : public JSONBasedClass {
  public:
    using JSONBasedClass::Init;
    // The using declaration above keeps any other Init overloads of the base callable on a Score,
    // since declaring this override would otherwise hide them.
    void Init(const JSONObjectRef& json) override {
        name = json["name"].ToText();
        points = json["points"].ToInt();
    }
    // The field names and their order here show up literally in the stored texts the tests expect,
    // so a change to either means changing those texts too.
    [[nodiscard]] JSONObjectRef ToJSON() const override {
        auto json = JSONObject::Create();
        json->Set("name", JSONNodeRef(name));
        json->Set("points", JSONNodeRef(points));
        return json;
    }
    std::string name;
    int points = 0;
};

// Returns a shared instance rather than a value, because some tests compare addresses to see
// whether the cache hands back the same object.
JSONRef<Score> MakeScore(std::string name, int points) {
    auto score = std::make_shared<Score>();
    score->name = std::move(name);
    score->points = points;
    return score;
}

using DataCacheTest = EnvironmentTest;

// Runs the same writes under three environments. The prefix goes on the stored key of an ordinary
// entry and of the index, while production has none.
TEST_F(DataCacheTest, StoredKeysAndTextsFollowTheEnvironment) {
    struct Case {
        ENVIRONMENT environment;
        const char* prefix;
    };
    for (const Case& c : {Case{ENVIRONMENT::PRODUCTION, ""}, Case{ENVIRONMENT::STAGE, "STAGE_"},
                          Case{ENVIRONMENT::LOCAL, "LOCAL_"}}) {
        SCOPED_TRACE(c.prefix);
        // The environment is set before the restart so that the runtime which handles the writes
        // below starts with it already in place.
        WorkspaceSettings::SetBuildEnvironmentForTests(c.environment);
        Restart();
        // The arguments after the value are the lifetime, its unit and whether the entry is kept
        // on logout. A lifetime of -1 means it never expires, and in milliseconds it is stored as
        // -1 unchanged.
        DataCache::CacheValue("K", 5, -1, TIME_UNIT::Milliseconds, false);
        DataCache::CacheValue("WORKSPACE_SETTINGS", "w", -1, TIME_UNIT::Milliseconds, true);
        const std::string prefix = c.prefix;
        EXPECT_EQ(Stored(prefix + "K"),
                  R"({"data":[{"value":5}],"lifetime":-1,"date":1767225600000})");
        // The index key carries the prefix but the names inside it do not: under STAGE, the text
        // at STAGE_key_for_keys is still ["K"]. WORKSPACE_SETTINGS is missing from the list
        // because it was cached as kept on logout.
        EXPECT_EQ(Stored(prefix + "key_for_keys"), R"(["K"])");
        // This key is looked up without the prefix in all three cases, so the settings entry is
        // shared by the environments instead of being stored once for each.
        EXPECT_EQ(Stored("WORKSPACE_SETTINGS"),
                  R"({"data":[{"value":"w"}],"lifetime":-1,"date":1767225600000})");
        EXPECT_EQ(DataCache::GetCacheKey("K"), prefix + "K");
        // The stored texts are committed with the frame and read back after a restart.
        Step();
        Restart();
        EXPECT_EQ(DataCache::GetValue("K", nullptr).ToInt(), 5);
        // Wipes K under the current prefix before the next environment takes its turn, and the
        // Step after it commits the removal.
        DataCache::RemoveAll();
        Step();
    }
}

// The last argument of these calls picks an environment for that one call. Without it the call
// uses the current one, which here is production, as the plain read of K returning 1 shows.
TEST_F(DataCacheTest, EnvironmentsKeepTheirOwnEntriesAndKeysIndex) {
    DataCache::CacheValue("K", 1, -1, TIME_UNIT::Milliseconds, false, ENVIRONMENT::PRODUCTION);
    DataCache::CacheValue("K", 2, -1, TIME_UNIT::Milliseconds, false, ENVIRONMENT::STAGE);
    DataCache::CacheValue("S", 3, -1, TIME_UNIT::Milliseconds, false, ENVIRONMENT::STAGE);
    EXPECT_EQ(DataCache::GetValue("K", nullptr).ToInt(), 1);
    EXPECT_EQ(DataCache::GetValue("K", nullptr, false, ENVIRONMENT::STAGE).ToInt(), 2);
    EXPECT_EQ(Stored("key_for_keys"), R"(["K"])");
    EXPECT_EQ(Stored("STAGE_key_for_keys"), R"(["K","S"])");

    // Both stage entries go and the stage index stays behind as an empty list, while the
    // production K with the same name is untouched.
    DataCache::RemoveAll(ENVIRONMENT::STAGE);
    EXPECT_FALSE(DataCache::HasDataKey("K", ENVIRONMENT::STAGE));
    EXPECT_FALSE(DataCache::HasDataKey("S", ENVIRONMENT::STAGE));
    EXPECT_EQ(Stored("STAGE_key_for_keys"), "[]");
    EXPECT_EQ(DataCache::GetValue("K", nullptr).ToInt(), 1);
    EXPECT_EQ(Stored("key_for_keys"), R"(["K"])");
}

// Two writes of the same key must leave a single name in the index, and a kept entry must leave
// none.
TEST_F(DataCacheTest, KeysIndexListsOnlyEntriesNotKeptOnLogoutOnce) {
    DataCache::CacheValue("wiped", 1, -1, TIME_UNIT::Milliseconds, false);
    DataCache::CacheValue("wiped", 2, -1, TIME_UNIT::Milliseconds, false);
    DataCache::CacheValue("kept", 3, -1, TIME_UNIT::Milliseconds, true);
    EXPECT_EQ(Stored("key_for_keys"), R"(["wiped"])");
    Step();
    // Restarting first makes RemoveAll work from the index as it was stored, not from a list still
    // in memory.
    Restart();
    DataCache::RemoveAll();
    EXPECT_FALSE(DataCache::HasDataKey("wiped"));
    // The second argument is what a missing entry returns, so 0 here means gone, while the 3 on
    // the next line can have come from the entry alone.
    EXPECT_EQ(DataCache::GetValue("wiped", 0).ToInt(), 0);
    EXPECT_EQ(DataCache::GetValue("kept", 0).ToInt(), 3);
    EXPECT_EQ(Stored("key_for_keys"), "[]");
}

// Traces the expiry boundary to the millisecond. Two hours are 7,200,000 ms: the entry is served
// at age 7,199,999 and refused at 7,200,000, so it is valid while its age is less than its
// lifetime.
TEST_F(DataCacheTest, LifetimesFollowTheWallClock) {
    DataCache::CacheValue("two hours", 1, 2, TIME_UNIT::Hours);
    // Zero is a real lifetime that has run out by the first read below; a negative one, as in the
    // next entry, is what means no expiry.
    DataCache::CacheValue("zero", 1, 0, TIME_UNIT::Seconds);
    DataCache::CacheValue("never", 1, -1, TIME_UNIT::Months);
    DataCache::CacheValue("month", 1, 1, TIME_UNIT::Months);
    wallClock().Advance(std::chrono::milliseconds(7'199'999));
    EXPECT_NE(DataCache::GetJSONArray("two hours"), nullptr);
    EXPECT_EQ(DataCache::GetJSONArray("zero"), nullptr);
    wallClock().Advance(std::chrono::milliseconds(1));
    CachedDataRef record;
    // The two-argument read fills in the record even when it returns null for an expired entry,
    // which lets a caller still reach the old data.
    EXPECT_EQ(DataCache::GetJSONArray("two hours", record), nullptr);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->IsValid());
    EXPECT_EQ(record->Data()[0]["value"].ToInt(), 1) << "an expired entry keeps its data";
    EXPECT_TRUE(DataCache::HasDataKey("two hours")) << "reads never delete";

    // Lifetimes beyond 32 bits survive the stored text.
    Step();
    Restart();
    DataCache::GetJSONArray("never", record);
    ASSERT_TRUE(record);
    // A month counts as 30 days: 30 * 24 * 3600 * 1000 = 2,592,000,000 ms, more than a signed
    // 32-bit number can hold. The unit also multiplies a negative lifetime, so any value below
    // zero has to count as unlimited, not just -1.
    EXPECT_EQ(record->Lifetime(), -2592000000LL);
    DataCache::GetJSONArray("month", record);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Lifetime(), 2592000000LL);
    // Fifty years are far past the month but make no difference to the negative lifetime.
    wallClock().Advance(std::chrono::hours(24 * 365 * 50));
    EXPECT_NE(DataCache::GetJSONArray("never"), nullptr);
    EXPECT_EQ(DataCache::GetJSONArray("month"), nullptr);
    // A lifetime past the 64-bit range saturates instead of wrapping.
    DataCache::CacheValue("huge", 1, INT64_MAX, TIME_UNIT::Months);
    DataCache::GetJSONArray("huge", record);
    EXPECT_EQ(record->Lifetime(), INT64_MAX);
    EXPECT_TRUE(record->IsValid());
}

// Compares addresses to tell sharing from copying. The read that loads the stored text returns the
// record's own array, and the one after it returns a separate array.
TEST_F(DataCacheTest, FirstReadInAProcessSharesTheLoadedArrayLaterReadsCopy) {
    DataCache::CacheJSONArray("list", JSONNode::Parse("[1,2]").As<JSONArray>(), -1,
                              TIME_UNIT::Milliseconds);
    Step();
    Restart();
    CachedDataRef record;
    const JSONArrayRef first = DataCache::GetJSONArray("list", record);
    ASSERT_TRUE(first);
    // FromCache is true for a record that was built from the stored text.
    EXPECT_TRUE(record->FromCache());
    EXPECT_EQ(first.get(), record->Data().get());
    const JSONArrayRef second = DataCache::GetJSONArray("list", record);
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), record->Data().get());
    // Growing the copy must not reach the cached entry, so a further read still counts two items.
    second->Add(JSONNodeRef(3));
    EXPECT_EQ(DataCache::GetJSONArray("list")->Count(), 2);

    // After ClearLists the next read loads the stored text again.
    DataCache::ClearLists();
    DataCache::GetJSONArray("list", record);
    EXPECT_TRUE(record->FromCache());
}

// Writes straight into the preferences, past the cache, to present texts that the cache's own
// writes would not produce. The date of 0 does no harm because a lifetime of -1 never expires.
TEST_F(DataCacheTest, StoredTextsOfOtherShapes) {
    Engine::PlayerPrefs::SetString("object", R"({"data":{"a":1},"lifetime":-1,"date":0})");
    Engine::PlayerPrefs::SetString("text", R"({"data":"[4,5]","lifetime":-1,"date":0})");
    Engine::PlayerPrefs::SetString("broken", "this is not JSON");
    Engine::PlayerPrefs::SetString("key_for_keys", R"(["broken"])");

    // Data that is a single object is read as an array with that object as its one element.
    const JSONArrayRef object = DataCache::GetJSONArray("object");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->ToString(), R"([{"a":1}])");
    // Data that is a string is parsed once more, so the text "[4,5]" is read as an array of two
    // numbers.
    const JSONArrayRef text = DataCache::GetJSONArray("text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->ToString(), "[4,5]");

    log().Clear();
    // An unreadable text is treated as a miss: the read returns null, logs an error, deletes the
    // stored key and takes the name out of the index.
    EXPECT_EQ(DataCache::GetJSONArray("broken"), nullptr);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Error : "));
    EXPECT_FALSE(StoredKeyExists("broken"));
    EXPECT_EQ(Stored("key_for_keys"), "[]");
}

// Follows a typed record through memory, the stored text and a restart. While it is in memory the
// cache returns the very object it was given.
TEST_F(DataCacheTest, RecordsAreHeldAsTheVeryInstances) {
    auto score = MakeScore("ada", 7);
    DataCache::CacheOne("score", score, -1, TIME_UNIT::Milliseconds);
    EXPECT_EQ(DataCache::GetOne<Score>("score").get(), score.get());
    EXPECT_EQ(Stored("score"),
              R"({"data":[{"name":"ada","points":7}],"lifetime":-1,"date":1767225600000})");
    // GetJSONObject hands out the record's JSON.
    EXPECT_EQ(DataCache::GetJSONObject("score")["points"].ToInt(), 7);

    Step();
    Restart();
    // After the restart the first typed read has to build a new Score from the JSON. Later reads,
    // whether by GetOne or GetList, must return that same object instead of parsing another.
    const auto loaded = DataCache::GetOne<Score>("score");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->points, 7);
    EXPECT_EQ(DataCache::GetOne<Score>("score").get(), loaded.get());
    const auto list = DataCache::GetList<Score>("score");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].get(), loaded.get());

    // A null record is stored as an entry with an empty array, so the key exists although GetOne
    // finds nothing in it.
    DataCache::CacheOne("empty", JSONRef<Score>(), -1, TIME_UNIT::Milliseconds);
    EXPECT_EQ(Stored("empty"), R"({"data":[],"lifetime":-1,"date":1767225600000})");
    EXPECT_EQ(DataCache::GetOne<Score>("empty"), nullptr);

    // An absent list differs from an empty one: it removes the entry that was there.
    DataCache::CacheList("score", std::optional<DataCache::RecordList<Score>>(), -1,
                         TIME_UNIT::Milliseconds);
    EXPECT_FALSE(DataCache::HasDataKey("score"));
    EXPECT_EQ(DataCache::GetOne<Score>("score"), nullptr);
}

// StoredText must match the text obtained by building the whole JSON tree and printing it. The
// samples cover escapes in keys and values, nesting, null, empty containers and data that is not
// an array.
TEST_F(DataCacheTest, StoredTextIsTheCompactTextOfTheEntry) {
    for (const char* data :
         {R"([{"value":"a \"q\" \\ \n"}])", R"([{"k\"ey":1,"b":[1,{"c":null}]},2,"s",[]])", "[]",
          R"([{}])", R"({"a":1})"}) {
        SCOPED_TRACE(data);
        const CachedData entry(JSONNode::Parse(data), 7, 12.5);
        EXPECT_EQ(entry.StoredText(), entry.ToJSON()->ToString());
    }
    // An entry without data must also give the same text both ways.
    const CachedData empty(nullptr, -1, 0);
    EXPECT_EQ(empty.StoredText(), empty.ToJSON()->ToString());
    // A record inside the array has to be written as its own JSON, which is checked here against a
    // literal text.
    auto records = JSONArray::Create();
    records->Add(JSONNodeRef(MakeScore("ada", 3)));
    const CachedData withRecord(JSONNodeRef(records), -1, 0);
    EXPECT_EQ(withRecord.StoredText(),
              R"({"data":[{"name":"ada","points":3}],"lifetime":-1,"date":0})");
}

// The map keys must come back attached to their records: "b" has to lead to bob and not merely to
// some second entry.
TEST_F(DataCacheTest, DictionariesRoundTrip) {
    std::map<std::string, JSONRef<Score>> scores{{"a", MakeScore("ada", 1)},
                                                 {"b", MakeScore("bob", 2)}};
    DataCache::CacheDictionary("scores", scores, 3, TIME_UNIT::Hours);
    const auto read = DataCache::GetDictionary<Score>("scores");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.at("b")->name, "bob");
}

// A rewrite must not change objects handed out earlier, so the test holds on to a record and an
// object across one and expects the old value and the old date in both.
TEST_F(DataCacheTest, RewritesLeaveWhatCallersHoldAlone) {
    DataCache::CacheValue("K", 1, -1, TIME_UNIT::Milliseconds);
    CachedDataRef heldRecord;
    (void)DataCache::GetJSONArray("K", heldRecord);
    const JSONObjectRef heldObject = DataCache::GetJSONObject("K");
    wallClock().Advance(std::chrono::milliseconds(5));
    DataCache::CacheValue("K", 2, -1, TIME_UNIT::Milliseconds);
    EXPECT_EQ(heldObject["value"].ToInt(), 1);
    EXPECT_EQ(heldRecord->Data()[0]["value"].ToInt(), 1);
    EXPECT_EQ(heldRecord->Date(), kStartMs);
    // The clock moved 5 ms before the rewrite, so the stored date ends in 605, while the held
    // record still has the start time.
    EXPECT_EQ(Stored("K"), R"({"data":[{"value":2}],"lifetime":-1,"date":1767225600005})");
    // Nobody holds the entry any more: later rewrites still read and store as new entries.
    for (int value : {3, 4}) {
        wallClock().Advance(std::chrono::milliseconds(5));
        DataCache::CacheValue("K", value, 1, TIME_UNIT::Seconds);
        EXPECT_EQ(DataCache::GetValue("K", nullptr).ToInt(), value);
    }
    // Two more rounds of 5 ms bring the date to 615, and one second is stored as 1000 ms.
    EXPECT_EQ(Stored("K"), R"({"data":[{"value":4}],"lifetime":1000,"date":1767225600015})");
    // At an age of exactly 1000 ms the entry has expired, yet the index still names it once, since
    // expiry alone removes nothing.
    wallClock().Advance(std::chrono::seconds(1));
    EXPECT_EQ(DataCache::GetValue("K", nullptr), nullptr);
    EXPECT_EQ(Stored("key_for_keys"), R"(["K"])");
}

// The Step puts the entry in a finished frame first, so the removal has to undo a committed write.
// Removing an unknown name is harmless.
TEST_F(DataCacheTest, RemoveOneForgetsEverywhere) {
    DataCache::CacheValue("K", 1, -1, TIME_UNIT::Milliseconds);
    Step();
    DataCache::RemoveOne("K");
    EXPECT_FALSE(DataCache::HasDataKey("K"));
    EXPECT_EQ(DataCache::GetValue("K", 9).ToInt(), 9);
    EXPECT_EQ(Stored("key_for_keys"), "[]");
    DataCache::RemoveOne("never written");
    EXPECT_EQ(Stored("key_for_keys"), "[]");
}

TEST_F(DataCacheTest, WritesFromOtherThreadsAreStoredInTheNextFrame) {
    // The executor exists from start-up on the main thread.
    Vorlin::Tools::Runtime::MainThreadExecutor::initMainThread();
    // Joining at once means the worker's write is complete in memory before the checks, and that
    // its stored text is waiting for a frame.
    std::thread([] {
        DataCache::CacheValue("from worker", 1, -1, TIME_UNIT::Milliseconds);
    }).join();
    EXPECT_EQ(DataCache::GetValue("from worker", nullptr).ToInt(), 1) << "memory sees it at once";
    EXPECT_FALSE(StoredKeyExists("from worker"));
    // The main thread is the engine's, whoever touched the cache first.
    DataCache::CacheValue("from main", 2, -1, TIME_UNIT::Milliseconds);
    EXPECT_TRUE(StoredKeyExists("from main"));
    Step();
    EXPECT_TRUE(StoredKeyExists("from worker"));
    // The worker wrote first but is listed second, because its name joins the stored index when
    // the Step runs its waiting write.
    EXPECT_EQ(Stored("key_for_keys"), R"(["from main","from worker"])");
}

// A write from a worker is still waiting when the main thread removes the same key. The Step must
// not bring the entry back, neither in the stored text nor after a restart.
TEST_F(DataCacheTest, RemovalWinsOverAWriteStillWaitingForTheMainThread) {
    Vorlin::Tools::Runtime::MainThreadExecutor::initMainThread();
    std::thread([] { DataCache::CacheValue("queued", 1, -1, TIME_UNIT::Milliseconds); }).join();
    DataCache::RemoveOne("queued");
    EXPECT_EQ(DataCache::GetValue("queued", nullptr), nullptr);
    Step();
    EXPECT_FALSE(StoredKeyExists("queued"));
    EXPECT_EQ(Stored("key_for_keys"), "");
    Restart();
    EXPECT_EQ(DataCache::GetValue("queued", nullptr), nullptr);
}

// Four workers and the main thread write, read and remove at the same time. Each worker has ten
// keys of its own, so the final state of a key depends on one thread's order and can be predicted.
TEST_F(DataCacheTest, ThreadsShareTheCacheSafely) {
    Vorlin::Tools::Runtime::MainThreadExecutor::initMainThread();
    constexpr int kThreads = 4;
    constexpr int kWrites = 100;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < kWrites; ++i) {
                // The key repeats every ten writes, so with i from 0 to 99 a key such as t2_4 is
                // written at 4, 14 and so on up to 94.
                const std::string key = "t" + std::to_string(t) + "_" + std::to_string(i % 10);
                DataCache::CacheValue(key, i, -1, TIME_UNIT::Milliseconds);
                (void)DataCache::GetValue(key, nullptr);
                if (i % 7 == 0) {
                    DataCache::RemoveOne(key);
                }
            }
        });
    }
    for (int i = 0; i < kWrites; ++i) {
        DataCache::CacheValue("main", i, -1, TIME_UNIT::Milliseconds);
    }
    // The workers must be done before the Step, so that it finds their last writes and removals
    // waiting.
    for (auto& worker : workers) {
        worker.join();
    }
    Step();
    for (int t = 0; t < kThreads; ++t) {
        // Each key's last write (i = 90..99) came after its last removal (i = 91 or 98 at most
        // removes the key written at that i, which a later write of the same key replaces).
        for (int k = 0; k < 10; ++k) {
            const std::string key = "t" + std::to_string(t) + "_" + std::to_string(k);
            const int last = 90 + k;
            // The last writes are 90 to 99, and of these 91 and 98 divide by 7, so the keys ending
            // in _1 and _8 finish removed and the other eight hold their last number.
            if (last % 7 == 0) {
                EXPECT_FALSE(StoredKeyExists(key)) << key;
            } else {
                EXPECT_EQ(DataCache::GetValue(key, nullptr).ToInt(), last) << key;
                EXPECT_TRUE(StoredKeyExists(key)) << key;
            }
        }
    }
    EXPECT_EQ(DataCache::GetValue("main", nullptr).ToInt(), kWrites - 1);
}

}  // namespace
}  // namespace EnvironmentTests

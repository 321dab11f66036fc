/*
 * Checks how DataSave turns typed values into texts, keeps them on the device and exchanges them
 * with a server route. Set writes a value as JSON text into a DataCache entry named user_data_
 * plus the name, and data_save_key lists the names; Get reads the text back as the type asked for.
 * Writes are also counted and timed to decide when to push, and the tests install their own push
 * and pull routes to see the requests and choose the answers. Tests that must read stored text
 * restart the runtime or clear both the cache and DataSave's memory first.
 */
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EnvironmentTest.h"
#include "sdk/toolkit/JSON/JSON.h"

// A plain record of public fields, saved through its nlohmann conversions.
struct Explorer {
    bool active = false;
    std::string name;
    // ExpectText compares what it read with what it saved, so the record needs equality.
    bool operator==(const Explorer&) const = default;
};
// Has to stand in the record's own namespace for the JSON library to find the conversions. Reading
// fails on a missing field or a wrong type, which the test of unreadable values relies on.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Explorer, active, name)

namespace EnvironmentTests {
namespace {

using namespace Vorlin::Libs::JSON;
using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::CustomUserData::DateTime;
using Vorlin::Services::CustomUserData::DateTimeKind;
using Vorlin::Services::CustomUserData::UndefinedKeyException;
using Vorlin::Services::CustomUserData::ValueText;
using Vorlin::Services::CustomUserData::ValueTextError;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Request::APIResponse;
using Vorlin::Services::DevTools::Request::APIResponseRef;
using Vorlin::Services::GamingCloud::ENVIRONMENT;
using Vorlin::Services::GamingCloud::WorkspaceSettings;

// A record of the JSON model.
class Chest final : public JSONBasedClass {
  public:
    using JSONBasedClass::Init;
    void Init(const JSONObjectRef& json) override { coins = json["coins"].ToInt(); }
    [[nodiscard]] JSONObjectRef ToJSON() const override {
        auto json = JSONObject::Create();
        json->Set("coins", JSONNodeRef(coins));
        return json;
    }
    int coins = 0;
};

class DataSaveTest : public EnvironmentTest {
  protected:
    // Counts the pushes and answers them with success.
    void CountPushes() {
        // The route answers at once with an empty response, and a test can look at pushes_ right
        // after the Set that caused a push.
        DataSave::SetPushRoute([this](const std::string& route, const JSONObjectRef& parameters) {
            pushes_.push_back(route + " " + parameters->ToString());
            return Platform::Promise<APIResponseRef>::Resolved(
                APIResponseRef(std::make_shared<APIResponse>()));
        });
    }
    // The value text the store keeps for a name, read from its cache entry.
    static std::string StoredText(const std::string& name) {
        // Reading through the cache removes one layer of JSON. A saved 5 comes back as 5, while a
        // saved string still has its own quotes, as in "500".
        return DataCache::GetValue("user_data_" + name, nullptr).ToText();
    }
    template <class T>
    static void ExpectText(const T& value, const std::string& text) {
        // The same name is reused for all the types, so each call also overwrites a value of
        // another type.
        DataSave::Set("v", value);
        EXPECT_EQ(StoredText("v"), text);
        EXPECT_EQ(DataSave::Get<T>("v"), value) << text;
    }

    std::vector<std::string> pushes_;
};

TEST_F(DataSaveTest, ValueTextsAndTheirCacheEntry) {
    DataSave::Set("coins", 5);
    EXPECT_EQ(Stored("user_data_coins"),
              R"({"data":[{"value":"5"}],"lifetime":-1,"date":1767225600000})");
    // The name list holds bare names without the user_data_ prefix. It is absent from
    // key_for_keys, so a wipe of the cache on logout leaves it in place.
    EXPECT_EQ(Stored("data_save_key"), R"({"data":["coins"],"lifetime":-1,"date":1767225600000})");
    EXPECT_EQ(Stored("key_for_keys"), R"(["user_data_coins"])")
        << "the name list is kept on logout";

    ExpectText(-42, "-42");
    ExpectText(std::int64_t{1767225600123}, "1767225600123");
    // Whole floats keep a ".0", very large and very small ones switch to an exponent such as
    // 1E+20, and infinity becomes a quoted word because JSON has no number for it.
    ExpectText(2.0f, "2.0");
    ExpectText(1.5f, "1.5");
    ExpectText(0.1f, "0.1");
    ExpectText(1e20f, "1E+20");
    ExpectText(1.0000001f, "1.00000012");
    ExpectText(16777216.0f, "16777216.0");
    ExpectText(-0.00001f, "-1E-05");
    ExpectText(std::numeric_limits<float>::infinity(), "\"Infinity\"");
    ExpectText(0.1, "0.1");
    ExpectText(true, "true");
    ExpectText(false, "false");
    ExpectText(std::string("500"), "\"500\"");
    ExpectText(std::string("a \"quoted\" \\ line\n\ttab \x01 é"),
               "\"a \\\"quoted\\\" \\\\ line\\n\\ttab \\u0001 é\"");
    ExpectText(std::vector<std::int64_t>{1, -2, 3}, "[1,-2,3]");
    // The comma and the bracket stand inside quotes here, so splitting the list text at plain
    // commas or brackets would break it.
    ExpectText(std::vector<std::string>{"a,b", "]"}, "[\"a,b\",\"]\"]");
    ExpectText(std::optional<int>(4), "4");
    ExpectText(Explorer{true, "Tessssst"}, R"({"active":true,"name":"Tessssst"})");
    // The kind decides the ending: UTC gets a Z, and an unspecified kind gets nothing.
    ExpectText(DateTime::FromParts(2026, 3, 4, 5, 6, 7, DateTimeKind::Utc),
               "\"2026-03-04T05:06:07Z\"");
    ExpectText(DateTime::FromParts(2026, 3, 4, 5, 6, 7, DateTimeKind::Unspecified),
               "\"2026-03-04T05:06:07\"");

    // NaN is not equal to itself, so ExpectText cannot check it.
    DataSave::Set("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(StoredText("nan"), "\"NaN\"");
    EXPECT_TRUE(std::isnan(DataSave::Get<float>("nan")));

    auto chest = std::make_shared<Chest>();
    chest->coins = 12;
    DataSave::Set("chest", JSONRef<Chest>(chest));
    EXPECT_EQ(StoredText("chest"), R"({"coins":12})");
    EXPECT_EQ(DataSave::Get<JSONRef<Chest>>("chest")->coins, 12);
}

TEST_F(DataSaveTest, LocalDatesKeepTheirOffset) {
    // The clock starts at midnight UTC, so an offset of two hours makes the local time 02:00 and
    // the text ends in +02:00.
    wallClock().SetUtcOffset(std::chrono::hours(2));
    const DateTime now = DateTime::Now();
    DataSave::Set("login_time", now);
    EXPECT_EQ(StoredText("login_time"), "\"2026-01-01T02:00:00+02:00\"");
    const auto back = DataSave::Get<DateTime>("login_time");
    EXPECT_EQ(back.kind, DateTimeKind::Local);
    EXPECT_EQ(back, now);

    // A text written elsewhere with another offset reads as the same instant in local time.
    DataSave::Set("from_elsewhere", std::string("x"));
    // Replaces the stored text behind the cache's back. Both memories must then be dropped, or Get
    // could answer with the "x" saved above.
    Engine::PlayerPrefs::SetString(
        "user_data_from_elsewhere",
        R"({"data":[{"value":"\"2026-01-01T00:30:00.25-01:00\""}],"lifetime":-1,"date":0})");
    DataCache::ClearLists();
    DataSave::Reset();
    const auto read = DataSave::Get<DateTime>("from_elsewhere");
    // 00:30 at offset -01:00 is 01:30 UTC, which is 03:30 at +02:00; the quarter second is kept.
    EXPECT_EQ(read.ToIsoText(), "2026-01-01T03:30:00.25+02:00");
}

TEST_F(DataSaveTest, ValuesSurviveARestartAndTheNameListGrows) {
    // Asking for a missing name with a default returns the default without saving it, neither on
    // disk nor in memory.
    EXPECT_EQ(DataSave::Get("level", 0), 0);
    EXPECT_FALSE(StoredKeyExists("user_data_level"));
    EXPECT_FALSE(DataSave::ExistInRam("level"));

    DataSave::Set("level", 5);
    DataSave::Set("name", "Ada");
    Step();
    Restart();
    EXPECT_EQ(DataSave::Get("level", 1), 5);
    EXPECT_EQ(DataSave::Get<std::string>("name"), "Ada");

    DataSave::Set("coins", std::string("1000"));
    // The names from before the restart come first and the new one is added at the end, so the
    // list was loaded before it was extended.
    EXPECT_EQ(DataCache::GetJSONArray("data_save_key")->ToString(), R"(["level","name","coins"])");
    Step();
    Restart();
    // Values of earlier runs stay when this run clears its own.
    DataSave::Set("fresh", 1);
    // Only fresh was set since the restart, so it is removed, while level was saved by an earlier
    // run and stays.
    DataSave::ClearCache();
    EXPECT_FALSE(DataSave::Exist("fresh"));
    EXPECT_EQ(DataSave::Get("level", 0), 5);
}

// Separates three failures: a name that holds nothing, a null, and a text that does not fit the
// type asked for.
TEST_F(DataSaveTest, MissingNullAndUnreadableValues) {
    try {
        (void)DataSave::Get<int>("absent");
        ADD_FAILURE() << "absent names throw";
    } catch (const UndefinedKeyException& error) {
        EXPECT_STREQ(error.what(),
                     "YOU ARE TRYING TO ACCESS A KEY THAT DOESN'T EXIST THE SHAMEFUL KEY IS \u2192 "
                     "absent");
    }

    // An empty optional and a null record are both saved as the text null.
    DataSave::Set("maybe", std::optional<int>());
    EXPECT_EQ(StoredText("maybe"), "null");
    DataSave::Set("nothing", JSONRef<Chest>());
    EXPECT_EQ(StoredText("nothing"), "null");
    // A saved null counts as existing, yet a plain Get throws as it does for an absent name, and a
    // Get with a default returns the default. Exist alone therefore does not promise that Get
    // succeeds.
    EXPECT_TRUE(DataSave::Exist("nothing"));
    EXPECT_THROW((void)DataSave::Get<JSONRef<Chest>>("nothing"), UndefinedKeyException);
    EXPECT_EQ(DataSave::Get("nothing", 3), 3);

    DataSave::Set("word", std::string("abc"));
    // A text of the wrong type raises a different exception from a missing name. With a default
    // the same problem becomes a warning in the log, and the saved value is left alone.
    EXPECT_THROW((void)DataSave::Get<int>("word"), ValueTextError);
    log().Clear();
    EXPECT_EQ(DataSave::Get("word", 7), 7);
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "\"word\" cannot be read"));
    EXPECT_EQ(DataSave::Get<std::string>("word"), "abc") << "the value is kept";

    // A damaged cache entry: the default, and the plain read still says the name holds nothing.
    Engine::PlayerPrefs::SetString("user_data_damaged", "{{{");
    EXPECT_EQ(DataSave::Get("damaged", 4), 4);
    EXPECT_THROW((void)DataSave::Get<int>("damaged"), UndefinedKeyException);

    // Integers are read strictly: trailing letters, a fraction, a plus sign and hexadecimal are
    // refused, and so is 9999999999, which is larger than an int can hold.
    for (const char* text : {"", "5x", "2.5", "9999999999", "+1", "0x10"}) {
        EXPECT_THROW((void)ValueText<int>::Read(text), ValueTextError) << text;
    }
    // A fraction of zero is accepted, since the value is still whole.
    EXPECT_EQ(ValueText<int>::Read("2.0"), 2);
    // A month of 13, words and an unquoted number are all refused as dates.
    for (const char* text : {"\"2026-13-01T00:00:00Z\"", "\"yesterday\"", "5"}) {
        EXPECT_THROW((void)ValueText<DateTime>::Read(text), ValueTextError) << text;
    }
    // These are an unclosed list, a gap between commas, text after the closing bracket and a value
    // that is no list.
    for (const char* text : {"[1,", "[1,,2]", "[1] 2", "1"}) {
        EXPECT_THROW((void)ValueText<std::vector<int>>::Read(text), ValueTextError) << text;
    }
    // The largest float is about 3.4e38, so this would overflow and is refused instead of turning
    // into infinity.
    EXPECT_THROW((void)ValueText<float>::Read("1e40"), ValueTextError);
    EXPECT_THROW((void)ValueText<std::string>::Read("\"open"), ValueTextError);
    EXPECT_THROW((void)ValueText<Explorer>::Read("{\"active\":3}"), ValueTextError);
}

TEST_F(DataSaveTest, PushesOnTheTenthWriteAndAfterThirtySeconds) {
    CountPushes();
    for (int i = 1; i <= 9; ++i) {
        DataSave::Set("n", i);
    }
    EXPECT_TRUE(pushes_.empty());
    DataSave::Set("n", 10);
    ASSERT_EQ(pushes_.size(), 1u);
    // Ten writes to one name travel as a single entry with its latest value, sent as the stored
    // text "10".
    EXPECT_EQ(pushes_[0], R"(/custom_user_data/send {"custom_user_data":{"n":"10"}})");
    // The count starts again after a push, so five more writes are not enough for another.
    for (int i = 0; i < 5; ++i) {
        DataSave::Set("n", i);
    }
    EXPECT_EQ(pushes_.size(), 1u);

    // The time limit works without ten writes: the first write at 30 s pushes and restarts the
    // interval, so the one after it stays quiet.
    wallClock().Advance(std::chrono::seconds(30));
    DataSave::Set("late", 1);
    EXPECT_EQ(pushes_.size(), 2u) << "the first write 30 s after the last push";
    DataSave::Set("late", 2);
    EXPECT_EQ(pushes_.size(), 2u);

    DataSave::SetMaxSetPush(std::numeric_limits<int>::max());
    DataSave::DisableTimePush();
    // With the write limit at its maximum and the timed push off, neither trigger is left and
    // pushing counts as disabled.
    EXPECT_FALSE(DataSave::SetPushEnabled());
    wallClock().Advance(std::chrono::minutes(5));
    for (int i = 0; i < 20; ++i) {
        DataSave::Set("n", i);
    }
    EXPECT_EQ(pushes_.size(), 2u);
    DataSave::SetMaxSetPush(3);
    EXPECT_TRUE(DataSave::SetPushEnabled());
    EXPECT_EQ(DataSave::MAX_SET_PUSH(), 3);
    // Writes go on being counted while pushing is off: late once, n twenty times and this one make
    // 22. The new limit of 3 is already exceeded, so this write pushes at once.
    DataSave::Set("n", 1);
    EXPECT_EQ(pushes_.size(), 3u) << "22 writes since the last push";
}

// A limit set before anything is saved must not be replaced by the default when DataSave is first
// used, so the second write pushes.
TEST_F(DataSaveTest, TuningBeforeFirstUseIsKept) {
    DataSave::SetMaxSetPush(2);
    CountPushes();
    DataSave::Set("a", 1);
    DataSave::Set("a", 2);
    EXPECT_EQ(pushes_.size(), 1u);
}

TEST_F(DataSaveTest, ThePushRoadIsRefusedOnTheDevice) {
    std::string refusal;
    // No route is installed here, so the push is rejected, and the handler has filled in the text
    // by the time Done returns.
    DataSave::Push().Done(
        [](const APIResponseRef&) {},
        [&refusal](const std::exception_ptr& error) { refusal = Engine::ExceptionMessage(error); });
    EXPECT_EQ(refusal, "OFFLINE SELECTED");
    // Ten writes reach the default limit, so one of them attempts a push that is refused; the
    // caller of Set must not notice.
    for (int i = 0; i < 10; ++i) {
        DataSave::Set("n", i);
    }
    DataSave::Clear("n");
    EXPECT_FALSE(log().Contains(Engine::LogType::Error, "OFFLINE SELECTED"))
        << "writes ignore the refusal";
}

TEST_F(DataSaveTest, ClearForgetsTheValueButKeepsTheName) {
    JSONObjectRef pulled;
    DataSave::SetPullRoute([&pulled](const std::string&, const JSONObjectRef& parameters) {
        pulled = parameters;
        return Platform::Promise<APIResponseRef>::Resolved(
            APIResponseRef(std::make_shared<APIResponse>()));
    });
    DataSave::Set("gone", 1);
    DataSave::Clear("gone");
    EXPECT_FALSE(DataSave::Exist("gone"));
    EXPECT_EQ(DataSave::Get("gone", 8), 8);
    // The pull asks for the names in the list, so a cleared name is still requested and the server
    // may supply its value again.
    DataSave::Pull().Done();
    ASSERT_TRUE(pulled);
    EXPECT_EQ(pulled->ToString(), R"({"containers_id":["gone"]})");
}

TEST_F(DataSaveTest, PullTakesTheAnsweredValues) {
    std::string reply;
    // The route reads reply by reference, so changing the string changes the answer of the next
    // pull.
    DataSave::SetPullRoute([&reply](const std::string& route, const JSONObjectRef&) {
        EXPECT_EQ(route, "/custom_user_data/get");
        auto response = std::make_shared<APIResponse>();
        response->Init(JSONNode::Parse(reply).As<JSONObject>());
        return Platform::Promise<APIResponseRef>::Resolved(APIResponseRef(response));
    });
    // Works because the promise is already settled: Done calls one of the handlers before it
    // returns, and outcome is set by then.
    const auto pull = [] {
        std::string outcome;
        DataSave::Pull().Done([&outcome](const APIResponseRef&) { outcome = "resolved"; },
                              [&outcome](const std::exception_ptr& error) {
                                  outcome = Engine::ExceptionMessage(error);
                              });
        return outcome;
    };

    // An answer without custom_user_data is a success that changes nothing.
    reply = R"({"status":1,"data":{}})";
    EXPECT_EQ(pull(), "resolved");
    EXPECT_FALSE(DataSave::Exist("coins"));

    // If custom_user_data is not an object the pull fails, and no value is saved.
    reply = R"({"status":1,"data":{"custom_user_data":"nope"}})";
    EXPECT_NE(pull(), "resolved");
    EXPECT_FALSE(DataSave::Exist("coins"));

    // The type in the answer is preserved: "1200" stays a string and is stored with its quotes,
    // while 3 reads as an int. Pulled names join the name list just as written ones do.
    reply = R"({"status":1,"data":{"custom_user_data":{"coins":"1200","level":3}}})";
    EXPECT_EQ(pull(), "resolved");
    EXPECT_EQ(DataSave::Get<std::string>("coins"), "1200");
    EXPECT_EQ(DataSave::Get<int>("level"), 3);
    EXPECT_EQ(StoredText("coins"), "\"1200\"");
    EXPECT_EQ(DataCache::GetJSONArray("data_save_key")->ToString(), R"(["coins","level"])");
}

// Both the value and the name list carry the prefix, so the stage entry is still stored when
// production later reads the same name and finds nothing.
TEST_F(DataSaveTest, EntriesCarryTheEnvironmentPrefix) {
    WorkspaceSettings::SetBuildEnvironmentForTests(ENVIRONMENT::STAGE);
    Restart();
    DataSave::Set("coins", 5);
    EXPECT_TRUE(StoredKeyExists("STAGE_user_data_coins"));
    EXPECT_TRUE(StoredKeyExists("STAGE_data_save_key"));
    EXPECT_FALSE(StoredKeyExists("user_data_coins"));
    WorkspaceSettings::ResetBuildEnvironment();
    Restart();
    EXPECT_EQ(DataSave::Get("coins", 0), 0) << "production never sees stage data";
}

}  // namespace
}  // namespace EnvironmentTests

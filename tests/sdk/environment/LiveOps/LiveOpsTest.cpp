// Typed reads of the selected application's live-ops values.
#include <string>

#include <gtest/gtest.h>

#include "../Backend/BackendTest.h"
#include "sdk/environment/LiveOps/LiveOps.h"

namespace {

using namespace BackendTests;
using Vorlin::Libs::JSON::JSONArray;
using Vorlin::Libs::JSON::JSONArrayRef;
using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Libs::JSON::JSONObjectRef;
using Vorlin::Services::GamingCloud::LiveOps;

class LiveOpsTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The record must be shipped before the restart, because the application is selected anew
        // from it. It holds one value of each JSON kind the getters tell apart.
        Ship("application.json",
             R"([{"slug":"dunmere","liveOps":{"speed":2,"ratio":0.5,"title":"Dig",)"
             R"("off":false,"cfg":{"a":1},"list":[1,2]}}])");
        RestartProcess();
    }
    // Steps until the promise settles and unwraps its value. A rejection is recorded as a failure
    // with its message, and the test goes on with an empty T instead of reading a missing value.
    template <class T>
    T Value(const Platform::Promise<T>& promise) {
        const auto outcome = Settle(promise);
        EXPECT_TRUE(outcome.value) << outcome.message();
        return outcome.value.value_or(T{});
    }
};

TEST_F(LiveOpsTest, TypedGettersReadTheValuesOrTheDefaults) {
    EXPECT_EQ(Value(LiveOps::GetInt("speed", 1)), 2);
    EXPECT_EQ(Value(LiveOps::GetInt("missing", 1)), 1);
    EXPECT_FLOAT_EQ(Value(LiveOps::GetFloat("ratio", 0.F)), 0.5F);
    EXPECT_FLOAT_EQ(Value(LiveOps::GetFloat("missing", 3.F)), 3.F);
    EXPECT_TRUE(Value(LiveOps::GetBool("speed", false)));  // any number reads true
    // The stored false wins over the default true: only an absent key brings in the default.
    EXPECT_FALSE(Value(LiveOps::GetBool("off", true)));
    EXPECT_TRUE(Value(LiveOps::GetBool("missing", true)));
    EXPECT_EQ(Value(LiveOps::GetString("title", "x")), "Dig");
    EXPECT_EQ(Value(LiveOps::GetString("missing", "x")), "x");

    const JSONObjectRef fallback = JSONObject::Create();
    // "speed" exists but is a number. A value of the wrong kind counts as missing, and the
    // caller's own fallback object comes back, not a copy.
    EXPECT_EQ(Value(LiveOps::GetJsonObject("speed", fallback)).get(), fallback.get());
    EXPECT_EQ(Value(LiveOps::GetJsonObject("missing", fallback)).get(), fallback.get());
    const JSONObjectRef all = Value(LiveOps::GetAll());
    // The same pointer as in GetAll(): the getter hands out the node of the record itself, so a
    // change made to it would show in the live-ops values.
    EXPECT_EQ(Value(LiveOps::GetJsonObject("cfg", fallback)).get(), all->Get("cfg").get());
    const JSONArrayRef noList = JSONArray::Create();
    EXPECT_EQ(Value(LiveOps::GetJsonArray("list", noList))->Count(), 2);
    EXPECT_EQ(Value(LiveOps::GetJsonArray("cfg", noList)).get(), noList.get());
    // Reading absent keys added nothing.
    EXPECT_EQ(all->Count(), 6);
}

TEST_F(LiveOpsTest, WithoutAnApplicationEveryGetterRejects) {
    // Replaces the record shipped by SetUp() with an empty file. The restart is needed because the
    // earlier record may already be selected.
    Ship("application.json", "");
    RestartProcess();
    EXPECT_EQ(Settle(LiveOps::GetInt("speed", 1)).message(), "No application was selected");
    EXPECT_EQ(Settle(LiveOps::GetAll()).message(), "No application was selected");
}

}  // namespace

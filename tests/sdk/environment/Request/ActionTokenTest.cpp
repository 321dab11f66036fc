/*
 * Checks that a token made for an action carries an identifier of its own, writes itself to JSON
 * and keeps that identifier when it is read back.
 */
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "../EnvironmentTest.h"
#include "sdk/environment/GamingCloud/Session.h"
#include "sdk/environment/Security/ActionToken.h"

namespace EnvironmentTests {
namespace {

using namespace Vorlin::Libs::JSON;
using Vorlin::Services::GamingCloud::Session;
using Vorlin::Services::Security::ActionToken;

class ActionTokenTest : public EnvironmentTest {
  protected:
    void TearDown() override {
        // The test puts an id into the shared session, which must not leak into later tests.
        Session::Reset();
        EnvironmentTest::TearDown();
    }
};

TEST_F(ActionTokenTest, EachActionGetsItsOwnIdentifierAndReadsBack) {
    const ActionToken first("daily_reward", nullptr);
    const ActionToken second("daily_reward", nullptr);
    EXPECT_NE(first.action_token(), second.action_token());
    EXPECT_EQ(first.date, kStartMs);
    const std::string& id = first.action_token();
    ASSERT_EQ(id.size(), 36U);
    for (std::size_t i = 0; i < id.size(); ++i) {
        // The dashes split 36 characters into groups of 8, 4, 4, 4 and 12.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        EXPECT_EQ(id[i] == '-', dash) << id;
        // The cast matters because isxdigit is undefined for negative char values.
        EXPECT_TRUE(dash || std::isxdigit(static_cast<unsigned char>(id[i])) != 0) << id;
    }
    EXPECT_EQ(first.ToJSON()->ToString(), R"({"data":{},"action_id":"daily_reward","date":)" +
                                              std::to_string(static_cast<long long>(kStartMs)) +
                                              R"(,"action_token":")" + id + R"("})");
    const ActionToken again(first.ToJSON());
    EXPECT_EQ(again.action_token(), id);
    EXPECT_EQ(again.action_id, "daily_reward");

    Session::Instance()->Id = "u";
    // The session id, an underscore and the action id, with "action_token" joined on without a
    // separator.
    EXPECT_EQ(first.user_token_id(), "u_daily_rewardaction_token");
}

}  // namespace
}  // namespace EnvironmentTests

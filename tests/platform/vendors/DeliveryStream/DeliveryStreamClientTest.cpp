/*
 * Exercises a delivery stream client without sending anything: how it splits records into calls,
 * how it signs one request, and how it reads a batch answer. Planning and answer reading are
 * static, so they run on plain strings and a caller-owned outcome. Only the signing test builds a
 * client, whose constructor also validates the endpoint. The limits checked are 500 records and 4
 * MiB a call, and 1000 KiB a record.
 */
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/vendors/DeliveryStream/DeliveryStreamClient.h"

namespace {

using Platform::DeliveryStream::DeliveryStreamClient;

// Reduces a call to its record lengths, so a failed comparison prints a few numbers instead of
// megabytes of text.
std::vector<std::size_t> Sizes(const std::vector<std::string>& call) {
    std::vector<std::size_t> sizes;
    for (const auto& record : call) {
        sizes.push_back(record.size());
    }
    return sizes;
}

TEST(DeliveryStreamClientTest, PlansCallsWithinTheServiceLimitsInOrder) {
    constexpr std::size_t kib = 1024;
    // By count: 1,200 small records make 500 + 500 + 200.
    std::vector<std::string> small;
    for (int i = 0; i < 1200; ++i) {
        small.push_back(std::to_string(i));
    }
    const auto byCount = DeliveryStreamClient::PlanBatches(small);
    ASSERT_EQ(byCount.calls.size(), 3U);
    EXPECT_EQ(byCount.calls[0].size(), 500U);
    EXPECT_EQ(byCount.calls[1].size(), 500U);
    EXPECT_EQ(byCount.calls[2].size(), 200U);
    // Each record is its own index in decimal, so "500" at the front of the second call shows that
    // no record was lost or moved at the boundary.
    EXPECT_EQ(byCount.calls[1].front(), "500");
    EXPECT_EQ(byCount.calls[2].back(), "1199");

    // By bytes: four records of 1000 KiB fit in 4 MiB, a fifth does not; a record over
    // 1000 KiB goes in no call and is reported with its place and size.
    std::vector<std::string> large(5, std::string(1000 * kib, 'x'));
    // The oversized record lands at index 2. The first call then takes records 0, 1, 3 and 4,
    // which is 4,096,000 of 4,194,304 bytes; record 5 would exceed that and opens the second call
    // with "tail".
    large.insert(large.begin() + 2, std::string(1000 * kib + 1, 'y'));
    large.emplace_back("tail");
    const auto byBytes = DeliveryStreamClient::PlanBatches(large);
    ASSERT_EQ(byBytes.calls.size(), 2U);
    EXPECT_EQ(Sizes(byBytes.calls[0]), std::vector<std::size_t>(4, 1000 * kib));
    EXPECT_EQ(Sizes(byBytes.calls[1]), (std::vector<std::size_t>{1000 * kib, 4}));
    ASSERT_EQ(byBytes.oversized.size(), 1U);
    // The place is the index in the input list, not in a planned call.
    EXPECT_EQ(byBytes.oversized[0].first, 2U);
    EXPECT_EQ(byBytes.oversized[0].second, 1000 * kib + 1);

    EXPECT_TRUE(DeliveryStreamClient::PlanBatches({}).calls.empty());
}

TEST(DeliveryStreamClientTest, SignsTheTargetAndContentType) {
    const DeliveryStreamClient client(
        {{"AKIDEXAMPLE", "secret"}, "eu-west-1", "https://firehose.eu-west-1.amazonaws.com:443"});
    const auto request = client.MakeRequest("PutRecord", "{}", std::chrono::system_clock::now());
    // Port 443 is the default for https, so it is dropped from the URL, and the empty path becomes
    // "/".
    EXPECT_EQ(request.url(), "https://firehose.eu-west-1.amazonaws.com/");
    EXPECT_EQ(request.GetRequestHeader("X-Amz-Target"), "Firehose_20150804.PutRecord");
    const auto authorization = request.GetRequestHeader("Authorization").value_or("");
    EXPECT_NE(authorization.find("/eu-west-1/firehose/aws4_request, "
                                 "SignedHeaders=content-type;host;x-amz-date;x-amz-target, "),
              std::string::npos)
        << authorization;

    // In turn: empty, no scheme, a scheme other than https, no host, and user information before
    // the host.
    for (const char* endpoint :
         {"", "firehose.example", "ftp://host/", "https://", "https://a@b/"}) {
        EXPECT_THROW(DeliveryStreamClient({{"id", "secret"}, "eu-west-1", endpoint}),
                     std::invalid_argument)
            << endpoint;
    }
}

TEST(DeliveryStreamClientTest, ReadsRejectionsFromAnAnswerOfAnyShapeWithoutThrowing) {
    using Platform::DeliveryStream::PutOutcome;
    PutOutcome outcome;
    outcome.succeeded = true;
    // Entry 1 is an ordinary rejection. Entry 2 has a code and message of the wrong type and still
    // counts, with an empty code. Entry 0 has no code, entry 3 a null one and entry 4 is no
    // object, so none of them is listed.
    DeliveryStreamClient::ReadBatchAnswer(
        R"({"FailedPutCount": 2, "RequestResponses": [{"RecordId": "a"},)"
        R"( {"ErrorCode": "ServiceUnavailableException", "ErrorMessage": "slow down"},)"
        R"( {"ErrorCode": 500, "ErrorMessage": ["odd"]}, {"ErrorCode": null}, 7]})",
        outcome);
    // Rejected records do not make the call itself a failure; a caller has to look at the
    // rejections as well.
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.failedPutCount, 2U);
    ASSERT_EQ(outcome.rejections.size(), 2U);
    EXPECT_EQ(outcome.rejections[0].index, 1U);
    EXPECT_EQ(outcome.rejections[0].errorCode, "ServiceUnavailableException");
    EXPECT_EQ(outcome.rejections[0].errorMessage, "slow down");
    EXPECT_EQ(outcome.rejections[1].index, 2U);
    EXPECT_EQ(outcome.rejections[1].errorCode, "");

    PutOutcome garbled;
    garbled.succeeded = true;
    DeliveryStreamClient::ReadBatchAnswer("<html>", garbled);
    EXPECT_FALSE(garbled.succeeded);
    EXPECT_EQ(garbled.error, "the answer is not a JSON object");
}

}  // namespace

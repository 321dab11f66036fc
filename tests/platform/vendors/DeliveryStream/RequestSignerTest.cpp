#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/vendors/DeliveryStream/RequestSigner.h"

namespace {

using Platform::DeliveryStream::RequestSigner;
using Platform::DeliveryStream::SignableRequest;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A request written as on the wire: "METHOD target HTTP/1.1", "Name:value" lines, a blank line
// and the body.
SignableRequest ParseRequest(const std::string& text) {
    SignableRequest request;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    const auto methodEnd = line.find(' ');
    const auto targetEnd = line.rfind(' ');
    request.method = line.substr(0, methodEnd);
    const std::string target = line.substr(methodEnd + 1, targetEnd - methodEnd - 1);
    const auto question = target.find('?');
    request.path = target.substr(0, question);
    request.query = question == std::string::npos ? "" : target.substr(question + 1);
    while (std::getline(lines, line) && !line.empty()) {
        const auto colon = line.find(':');
        request.headers.emplace_back(line.substr(0, colon), line.substr(colon + 1));
    }
    std::ostringstream body;
    body << lines.rdbuf();
    request.body = body.str();
    return request;
}

// Two published cases contradict themselves: their .creq lists the Content-Length header of the
// .req, but their .sts (and so the .authz) was made from a canonical request without it (and, for
// the second, with "charset=utf8" for the .req's "charset=utf-8"): the hash in the .sts is not the
// SHA-256 of the .creq, so no signer can give all three from the .req. For these the test checks
// what the files do agree on: the canonical request from the .req, the hash line of the .sts
// against the .creq as the files stand (to notice when the files are mended), and the signature of
// the .sts's own text against the .authz.
const std::set<std::string> kSelfContradicting = {"post-x-www-form-urlencoded",
                                                  "post-x-www-form-urlencoded-parameters"};

std::string LastLine(const std::string& text) {
    return text.substr(text.rfind('\n') + 1);
}

// Every case of the published examples: a folder holding name.req beside name.creq, .sts, .authz.
TEST(RequestSignerTest, ReproducesThePublishedExamples) {
    const std::filesystem::path root = DUNMERE_SIGV4_TEST_DATA;
    ASSERT_TRUE(std::filesystem::exists(root / "LICENSE"));
    ASSERT_TRUE(std::filesystem::exists(root / "NOTICE"));
    const RequestSigner signer({"AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY"},
                               "us-east-1", "service");
    std::vector<std::filesystem::path> cases;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() == ".req") {
            cases.push_back(entry.path());
        }
    }
    ASSERT_FALSE(cases.empty());
    for (const auto& req : cases) {
        const std::string name = req.stem().string();
        SCOPED_TRACE(name);
        auto sibling = [&](const char* extension) {
            return ReadFile(std::filesystem::path(req).replace_extension(extension));
        };
        const std::string creq = sibling(".creq");
        const std::string sts = sibling(".sts");
        const std::string authz = sibling(".authz");
        const auto signature = signer.Sign(ParseRequest(ReadFile(req)));
        EXPECT_EQ(signature.canonicalRequest, creq);
        if (kSelfContradicting.contains(name)) {
            EXPECT_NE(LastLine(sts), RequestSigner::Sha256Hex(creq));
            EXPECT_EQ(signer.SignatureOf("20150830", sts),
                      LastLine(authz).substr(LastLine(authz).rfind('=') + 1));
            continue;
        }
        EXPECT_EQ(signature.stringToSign, sts);
        EXPECT_EQ(signature.authorization, authz);
    }
}

TEST(RequestSignerTest, RefusesARequestWithoutItsDate) {
    const RequestSigner signer({"AKIDEXAMPLE", "secret"}, "us-east-1", "service");
    SignableRequest request;
    request.headers = {{"Host", "example.amazonaws.com"}};
    EXPECT_THROW((void)signer.Sign(request), std::invalid_argument);
    request.headers.emplace_back("X-Amz-Date", "2015-08-30T12:36:00Z");
    EXPECT_THROW((void)signer.Sign(request), std::invalid_argument);
}

TEST(RequestSignerTest, FormatsTheRequestDateInUtc) {
    const auto when = std::chrono::sys_days{std::chrono::year{2015} / 8 / 30} +
                      std::chrono::hours{12} + std::chrono::minutes{36};
    EXPECT_EQ(RequestSigner::AmzDate(when), "20150830T123600Z");
}

}  // namespace

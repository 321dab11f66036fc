// The application record and its selection from the cache, the shipped file and the backend.
#include <string>

#include <gtest/gtest.h>

#include "../Backend/BackendTest.h"
#include "sdk/environment/GamingCloud/Application.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/environment/GamingCloud/MemberController.h"

namespace {

using namespace BackendTests;
using Vorlin::Libs::JSON::JSON;
using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Libs::JSON::JSONObjectRef;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;
using Vorlin::Services::GamingCloud::Application;
using Vorlin::Services::GamingCloud::ApplicationController;
using Vorlin::Services::GamingCloud::ApplicationRef;
using Vorlin::Services::GamingCloud::MemberController;

JSONObjectRef Object(std::string_view text) {
    return JSON::Parse(text).As<JSONObject>();
}

// Init fills a record that can still be changed; only then is it handed out as an ApplicationRef.
ApplicationRef Read(std::string_view text) {
    auto application = std::make_shared<Application>();
    application->Init(Object(text));
    return ApplicationRef(std::move(application));
}

using ApplicationTest = BackendTest;

// The Android id is built from the two slugs, so "o" and "s" give "com.o.s", and a record without
// a version takes the engine's. A bundle id that is given is kept as it stands.
TEST_F(ApplicationTest, RecordDerivesWhatItLacks) {
    const ApplicationRef derived = Read(R"({"slug":"s","orgSlug":"o","iOSBundleID":"b.id"})");
    EXPECT_EQ(derived->AndroidAppId, "com.o.s");
    EXPECT_EQ(derived->iOSBundleID, "b.id");
    EXPECT_EQ(derived->VersionNumber, Engine::Application::version());
    const std::string text = derived->ToJSON()->ToString();
    // What is read is not all written back: the bundle id was in the input and is still left out
    // of the JSON.
    EXPECT_EQ(text.find("iOSBundleID"), std::string::npos);
    EXPECT_EQ(text.find("organization"), std::string::npos);
    // When both are given, the slug inside the organization object wins over the flat orgSlug.
    EXPECT_EQ(Read(R"({"organization":{"slug":"o"},"orgSlug":"p"})")->OrgSlug, "o");

    struct Case {
        const char* version;
        int build;
        int code;  // 0: refused
    };
    // The version's three parts and the build number take two decimal digits each: 1.2.3 with
    // build 4 gives 1000000 + 20000 + 300 + 4 = 1020304, and 0.0.1 with build 0 gives 100. Refused
    // are two or four parts, a part that is no number, and 9999.0.0, which would come to
    // 9999000000 and not fit a 32-bit int.
    const Case cases[] = {{"1.2.3", 4, 1020304}, {"0.0.1", 0, 100}, {"1.2", 0, 0},
                          {"1.2.3.4", 0, 0},     {"1.x.3", 0, 0},   {"9999.0.0", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Application application;
        application.VersionNumber = c.version;
        application.BuildNumber = c.build;
        if (c.code != 0) {
            EXPECT_EQ(application.GetAndroidVersionCode(), c.code);
        } else {
            EXPECT_ANY_THROW((void)application.GetAndroidVersionCode());
        }
    }
}

TEST_F(ApplicationTest, SelectionFromTheShippedFileAndFromTheCache) {
    // Two callers before the file is read share one load.
    auto first = ApplicationController::GetSelectedApplication(false);
    auto second = ApplicationController::GetSelectedApplication(false);
    // Settling starts only after both calls are made; settling the first one earlier would leave
    // no load to share.
    const auto one = Settle(first);
    const auto two = Settle(second);
    ASSERT_TRUE(one.value) << one.message();
    // The addresses are compared, not the contents, since two separate loads would give equal
    // records.
    EXPECT_EQ(one.value->get(), two.value->get());
    EXPECT_EQ((*one.value)->Slug, "dunmere");
    // The shipped record is not written to the cache.
    EXPECT_FALSE(DataCache::HasDataKey(ApplicationController::CACHE_KEY));

    // A cached record wins over the shipped file, and answers at once.
    auto cached = std::make_shared<Application>();
    cached->Init(Object(R"({"slug":"cached-app"})"));
    DataCache::CacheOne(ApplicationController::CACHE_KEY, ApplicationRef(cached), 3,
                        TIME_UNIT::Hours);
    // The restart drops the selection held in memory, so the answer below has to come from the
    // stored cache entry.
    RestartProcess();
    bool atOnce = false;
    // No step runs between this call and the check, so the flag is set only if the callback runs
    // inside Done itself.
    ApplicationController::GetSelectedApplication(false).Done(
        [&](const ApplicationRef& app) { atOnce = app->Slug == "cached-app"; });
    EXPECT_TRUE(atOnce);
    EXPECT_EQ(backend().Hits("/application/get"), 0);
}

TEST_F(ApplicationTest, AFailedSelectionIsTriedAgain) {
    // The text does not parse, so the load fails and the selection is rejected with a message of
    // its own, not the parser's.
    Ship("application.json", "not json at all");
    RestartProcess();
    EXPECT_EQ(Settle(ApplicationController::GetSelectedApplication(false)).message(),
              "No application was selected");
    bool settled = false;
    ApplicationController::Init(false).Done([&] { settled = true; });
    // Init has only started the load at this point, so there is no application yet.
    EXPECT_FALSE(ApplicationController::Application());
    ASSERT_TRUE(StepUntil([&] { return settled; }));  // never rejects

    // There is no restart here. The earlier failures are not remembered, so the next call reads
    // the new file.
    Ship("application.json", R"([{"slug":"second-try"}])");
    const auto again = Settle(ApplicationController::GetSelectedApplication(false));
    ASSERT_TRUE(again.value) << again.message();
    EXPECT_EQ((*again.value)->Slug, "second-try");

    // Deselecting clears the selection without a restart, and the call after it reads the file
    // again.
    ApplicationController::DeselectApplication();
    EXPECT_FALSE(ApplicationController::Application());
    Ship("application.json", R"([{"slug":"third"}])");
    EXPECT_EQ((*Settle(ApplicationController::GetSelectedApplication(false)).value)->Slug, "third");
}

TEST_F(ApplicationTest, TheKeystorePasswordIsNotPartOfTheRecord) {
    const ApplicationRef read =
        Read(R"({"slug":"dunmere","keystoreName":"k","keystorePass":"pw1"})");
    EXPECT_EQ(read->KeyStoreName, "k");
    EXPECT_EQ(read->ToJSON()->ToString().find("keystorePass"), std::string::npos);
    DataCache::CacheOne(ApplicationController::CACHE_KEY, read, -1, TIME_UNIT::Milliseconds);
    Step();
    const std::string stored = Stored(DataCache::GetCacheKey(ApplicationController::CACHE_KEY));
    // This check gives the next one its meaning: if nothing had been stored, the search for the
    // password would find nothing and pass.
    EXPECT_NE(stored.find("dunmere"), std::string::npos);
    EXPECT_EQ(stored.find("pw1"), std::string::npos);
}

TEST_F(ApplicationTest, AnUpdateStoresNoKeystorePassword) {
    Ship("application.json", R"([{"slug":"dunmere","keystoreName":"k","keystorePass":"s3cr3t"}])");
    // The restart makes the selection start over from the file just shipped.
    RestartProcess();
    // The workspace posts to the stage server, so the stage member's session is the one used.
    using Vorlin::Services::GamingCloud::ENVIRONMENT;
    using Vorlin::Services::GamingCloud::WorkspaceSettings;
    // The id and token are the ones the test backend derives from the stage host, joined into the
    // JSON object that Open reads.
    MemberController::GetSession(ENVIRONMENT::STAGE)
        ->Open(Object(R"({"id":")" + TestBackend::MemberId(WorkspaceSettings::StageHost()) +
                      R"(","token":")" + TestBackend::MemberToken(WorkspaceSettings::StageHost()) +
                      R"("})"));
    // The server answers with the stored record, password included: it is not kept either.
    backend().SetData("/admin/application/update",
                      R"({"application":{"slug":"dunmere","name":"Renamed","keystoreName":"k",)"
                      R"("keystorePass":"s3cr3t"}})");
    // The password comes in from three sides: the shipped file, the caller's changes and the
    // server's reply. The caller's one contains the shared one as its ending, so a single search
    // below finds any of them.
    const auto updated = Settle(ApplicationController::UpdateApplication(
        Object(R"({"name":"Renamed","keystorePass":"other-s3cr3t"})")));
    ASSERT_TRUE(updated.value) << updated.message();
    EXPECT_EQ((*updated.value)->KeyStoreName, "k");
    Step();
    const std::string stored = Stored(DataCache::GetCacheKey(ApplicationController::CACHE_KEY));
    // Unlike a record that was only read from the shipped file, an updated one is written to the
    // cache.
    EXPECT_NE(stored.find("dunmere"), std::string::npos);
    EXPECT_EQ(stored.find("s3cr3t"), std::string::npos);
    // Every field of every recorded request is searched, so the password would show under any key
    // and on any route, not just in the update.
    for (const auto& request : backend().Requests()) {
        for (const auto& [key, value] : request.fields) {
            EXPECT_EQ(value.find("s3cr3t"), std::string::npos) << key;
        }
    }
}

}  // namespace

#pragma once
// Fixture for the achievement records and their loading: the backend fixture's runtime, test
// assets folder and promise helpers; JSON from text; the shipped achievements file of the test
// assets; and a stand-in backend road that records the routes asked and answers when the test
// says so (pending until then, as a real backend is).
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "../environment/Backend/BackendTest.h"
#include "platform/promise/Promise.h"
#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/environment/Request/APIResponse.h"
#include "sdk/environment/StreamingAssets/StreamingAssets.h"
#include "sdk/retention/Achievements/Achievement.h"
#include "sdk/retention/Achievements/AchievementThreshold.h"
#include "sdk/retention/Achievements/AchievementsCatalogue.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace RetentionTests {

class AchievementsTest : public BackendTests::BackendTest {
  protected:
    using Achievement = Vorlin::Services::Achievements::Achievement;
    using AchievementPtr = Vorlin::Services::Achievements::AchievementPtr;
    using AchievementThreshold = Vorlin::Services::Achievements::AchievementThreshold;
    using AchievementsCatalogue = Vorlin::Services::Achievements::AchievementsCatalogue;
    using AchievementsCataloguePtr = Vorlin::Services::Achievements::AchievementsCataloguePtr;
    using APIResponseRef = Vorlin::Services::DevTools::Request::APIResponseRef;

    void SetUp() override {
        BackendTest::SetUp();
        InstallRoad();
    }

    static Vorlin::Libs::JSON::JSONObjectRef Json(std::string_view text) {
        auto object =
            Vorlin::Libs::JSON::JSONNode::Parse(text).As<Vorlin::Libs::JSON::JSONObject>();
        if (!object) {
            throw std::invalid_argument("not a JSON object: " + std::string(text));
        }
        return object;
    }

    // The value of a promise that has already resolved; fails the test otherwise.
    template <class T>
    static T Now(const Platform::Promise<T>& promise) {
        T value{};
        bool resolved = false;
        promise.Done(
            [&](const T& v) {
                value = v;
                resolved = true;
            },
            [](const std::exception_ptr&) {});
        EXPECT_TRUE(resolved) << "the promise has not resolved";
        return value;
    }

    // Ships the catalogue object as the achievements file of the test assets.
    void ShipCatalogue(std::string_view catalogue) {
        Ship(Vorlin::Tools::Runtime::StreamingAssets::GetStreamingAssetPath(
                 AchievementsCatalogue::FILE_PATH),
             "[" + std::string(catalogue) + "]");
    }

    // Points the data loader at the stand-in; again after a restart, which forgets it.
    void InstallRoad() {
        using Vorlin::Services::DevTools::DataLoader;
        DataLoader::SetRoad([this](const std::string& route, const auto&, bool, bool, bool,
                                   const DataLoader::FormFileRef&) {
            routes_.push_back(route);
            pending_.push_back(Platform::Promise<APIResponseRef>());
            return pending_.back();
        });
    }

    // Answers the oldest pending request with the catalogue object as its "achievements".
    void Answer(std::string_view catalogue) {
        ASSERT_FALSE(pending_.empty()) << "no request is waiting";
        auto reply = std::make_shared<Vorlin::Services::DevTools::Request::APIResponse>(
            Json(R"({"status":1,"data":{"achievements":)" + std::string(catalogue) + "}}"));
        auto request = pending_.front();
        pending_.erase(pending_.begin());
        request.Resolve(reply);
    }
    void Fail(const std::string& message) {
        ASSERT_FALSE(pending_.empty()) << "no request is waiting";
        auto request = pending_.front();
        pending_.erase(pending_.begin());
        request.Reject(std::runtime_error(message));
    }

    // Stores the catalogue as a previous run would have.
    static AchievementsCataloguePtr Store(std::string_view catalogue, bool isAdmin = false) {
        auto stored = AchievementsCatalogue::Create(Json(catalogue));
        stored->Save(isAdmin);
        return stored;
    }

    // The ids of a stored key list.
    static std::vector<std::string> StoredKeys(const char* key) {
        std::vector<std::string> ids;
        if (auto keys = Vorlin::Services::DevTools::Cache::DataCache::GetJSONArray(key)) {
            for (const auto& id : keys->Children()) {
                ids.push_back(id.ToText());
            }
        }
        return ids;
    }

    static std::vector<std::string> Ids(const AchievementsCatalogue& catalogue) {
        std::vector<std::string> ids;
        for (const auto& [id, achievement] : catalogue.Achievements) {
            ids.push_back(id);
        }
        return ids;
    }

    static std::vector<int> Values(const Achievement& achievement) {
        std::vector<int> values;
        for (const auto& threshold :
             achievement.Thresholds.value_or(Achievement::ThresholdList{})) {
            values.push_back(threshold->ThresholdValue);
        }
        return values;
    }

    std::vector<std::string> routes_;
    std::vector<Platform::Promise<APIResponseRef>> pending_;
};

}  // namespace RetentionTests

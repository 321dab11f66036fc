#pragma once
// Fixture for the retention records: the shop records' fixture (fresh process state, JSON from
// text, a stand-in shop front), the chests' product kind given to the category "chests", and a
// selected application made from a "modules" object, as the SDK start-up selects one.
#include <string>
#include <string_view>

#include "../shop/ShopModelTest.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/GamingCloud/Application.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/retention/Chests/ChestProduct.h"

namespace RetentionTests {

class RetentionModelTest : public ShopTests::ShopModelTest {
  protected:
    using Application = Vorlin::Services::GamingCloud::Application;
    using ApplicationRef = Vorlin::Services::GamingCloud::ApplicationRef;

    void SetUp() override {
        ShopModelTest::SetUp();
        Vorlin::Services::Chest::RegisterChestProductKind();
    }

    // An application record carrying the modules object's text.
    static ApplicationRef MakeApplication(std::string_view modules) {
        auto application = std::make_shared<Application>();
        application->Init(
            Json(R"({"name":"Test","slug":"test","modules":)" + std::string(modules) + "}"));
        return ApplicationRef(std::move(application));
    }

    // Makes that application the selected one (stored where the start-up finds it).
    static ApplicationRef SelectApplication(std::string_view modules) {
        using Vorlin::Services::DevTools::Cache::DataCache;
        using Vorlin::Services::GamingCloud::ApplicationController;
        ApplicationRef application = MakeApplication(modules);
        DataCache::CacheOne(ApplicationController::CACHE_KEY, application, -1,
                            Vorlin::Services::DevTools::Cache::TIME_UNIT::Milliseconds);
        return application;
    }
};

}  // namespace RetentionTests

#pragma once
// Fixture for the localisation tests: the environment fixture on test assets (its process reset
// forgets the translation table and the language tables before and after each test).
#include <filesystem>
#include <string>
#include <string_view>

#include "sdk/environment/EnvironmentTest.h"
#include "sdk/environment/Localisation/LanguageConverter.h"
#include "sdk/environment/Localisation/LocalizedTranslate.h"

namespace LocalisationTests {

class LocalisationTest : public EnvironmentTests::EnvironmentTest {
  protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        StartRuntime({.assetsFolder = assets_.path()});
    }

    // Puts a file in the streaming-assets folder (the production build uses names as they are).
    void Ship(const std::string& name, std::string_view contents) {
        assets_.Write(std::filesystem::path("StreamingAssets") / name, contents);
    }
    void SetSystemLanguage(std::string language) {
        runtime().application().systemLanguage = std::move(language);
    }
    // Makes the table from a shipped file and lets the load finish.
    Vorlin::Services::Localization::LocalizedTranslate* Load(const std::string& name,
                                                             std::string_view contents) {
        Ship(name, contents);
        auto* table = Vorlin::Services::Localization::LocalizedTranslate::Init(std::nullopt, name);
        Step(2);
        return table;
    }

    TestHarness::TempFolder assets_;
};

}  // namespace LocalisationTests

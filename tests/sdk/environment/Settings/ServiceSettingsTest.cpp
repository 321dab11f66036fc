/*
 * Checks where ServiceSettings finds a value and how it reports names that have none. The fixture
 * resets the shared service state around each test and points the settings at a temporary folder,
 * which WriteFile fills.
 */
#include "sdk/environment/Settings/ServiceSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "sdk/toolkit/Services/ServiceState.h"

namespace {

using Vorlin::Environment::ServiceSettings;

class ServiceSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Vorlin::Tools::ResetServiceState();
        // The process id in the name keeps test processes running in parallel out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("service-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        ServiceSettings::SetDataFolder(folder_);
    }
    // Environment variables outlive a test, so the one set below is removed here even when a check
    // has failed.
    void TearDown() override {
        ::unsetenv("VORLIN_TEST_SERVICE_KEY");
        Vorlin::Tools::ResetServiceState();
        std::filesystem::remove_all(folder_);
    }
    void WriteFile(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the folder is set again.
        std::ofstream(folder_ / ServiceSettings::FileName, std::ios::trunc) << text;
        ServiceSettings::SetDataFolder(folder_);
    }

    std::filesystem::path folder_;
};

TEST_F(ServiceSettingsTest, SourcesWinInOrderOverrideEnvironmentFile) {
    EXPECT_FALSE(ServiceSettings::Read("test_service_key"));
    WriteFile(R"({"test_service_key": "from-file", "number": 3})");
    EXPECT_EQ(ServiceSettings::Read("test_service_key"), "from-file");
    EXPECT_FALSE(ServiceSettings::Read("number")) << "only texts are settings";
    ::setenv("VORLIN_TEST_SERVICE_KEY", "from-environment", 1);
    // The name is upper-cased and prefixed with VORLIN_ to form the variable. The file still says
    // "from-file" but loses.
    EXPECT_EQ(ServiceSettings::Read("test_service_key"), "from-environment");
    ServiceSettings::Set("test_service_key", "from-test");
    EXPECT_EQ(ServiceSettings::Read("test_service_key"), "from-test");
    ServiceSettings::Set("test_service_key", "");
    // The environment and the file both still hold a value here, so an empty override does not
    // fall through to them.
    EXPECT_FALSE(ServiceSettings::Read("test_service_key")) << "an empty override hides it";
}

TEST_F(ServiceSettingsTest, BrokenFileHasNoSettingsAndMissingNamesAreDescribedWithoutValues) {
    WriteFile("{not json");
    // An override works although the file cannot be parsed, which leaves absent_key as the one
    // missing name.
    ServiceSettings::Set("present_key", "secret-value");
    const auto missing = ServiceSettings::Missing({"present_key", "absent_key"});
    ASSERT_EQ(missing, std::vector<std::string>{"absent_key"});
    const auto text = ServiceSettings::Describe(missing);
    EXPECT_EQ(text, "absent_key (VORLIN_ABSENT_KEY or \"absent_key\" in service_settings.json)");
    EXPECT_EQ(ServiceSettings::Describe({"present_key"}).find("secret-value"), std::string::npos);
}

}  // namespace

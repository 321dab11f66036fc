/*
 * Checks how the name of the system language becomes two codes, one for the device and one for the
 * backend. The fixture writes a name into the running application, and the static getters read it
 * back through their tables. Those tables are shared by the whole process, so the second test
 * relies on the fixture's reset to find them absent.
 */
#include "sdk/environment/Localisation/LanguageConverter.h"

#include <gtest/gtest.h>

#include "LocalisationTest.h"

namespace LocalisationTests {
namespace {

using Vorlin::Services::Localization::LanguageConverter;

using LanguageConverterTest = LocalisationTest;

TEST_F(LanguageConverterTest, MapsTheSystemLanguageForTheDeviceAndForTheBackend) {
    struct Case {
        const char* language;
        const char* device;
        const char* backend;
    };
    for (const Case& c : {
             // German gives "de" for the device but "en" for the backend, whose table has two
             // entries. Names without a code of their own, the empty one included, give "en" and
             // not an empty string.
             Case{"German", "de", "en"},
             Case{"French", "fr", "fr"},
             Case{"English", "en", "en"},
             Case{"ChineseSimplified", "en", "en"},
             Case{"Hebrew", "iw", "en"},
             Case{"Indonesian", "in", "en"},
             Case{"Belarusian", "by", "en"},
             Case{"SerboCroatian", "sh", "en"},
             Case{"Unknown", "en", "en"},
             Case{"", "en", "en"},
         }) {
        SetSystemLanguage(c.language);
        EXPECT_EQ(LanguageConverter::GetSystemLanguageFormated(), c.device) << c.language;
        EXPECT_EQ(LanguageConverter::GetSystemLanguageFormatedForBack(), c.backend) << c.language;
    }
}

TEST_F(LanguageConverterTest, TablesAreBuiltTogetherOnFirstUse) {
    // Asking for a table does not build it, so both are null until the first conversion.
    EXPECT_EQ(LanguageConverter::GetDictionary(true), nullptr);
    EXPECT_EQ(LanguageConverter::GetDictionary(false), nullptr);

    SetSystemLanguage("Italian");
    // This lookup needs the backend table alone, yet the device table must exist afterwards too.
    EXPECT_EQ(LanguageConverter::GetFromDictionnary(false), "en");

    const auto* local = LanguageConverter::GetDictionary(true);
    const auto* back = LanguageConverter::GetDictionary(false);
    ASSERT_NE(local, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(local->size(), 41U);
    EXPECT_EQ(back->size(), 2U);
    EXPECT_EQ(local->at("Italian"), "it");

    // A second initialisation must keep the table in place, or pointers handed out earlier would
    // no longer match.
    LanguageConverter::Initialize();
    EXPECT_EQ(LanguageConverter::GetDictionary(true), local);
}

}  // namespace
}  // namespace LocalisationTests

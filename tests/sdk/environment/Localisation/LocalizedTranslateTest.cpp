/*
 * Follows the one shared LocalizedTranslate instance from Init, through the file load in later
 * frames, to lookups by key and language. Nested groups are flattened into keys joined by an
 * underscore, and a lookup falls back from the wanted language to English and then to the key
 * itself. Init with an argument has to come before a lookup, and the tests run two steps before
 * they expect entries from the file. The last test reads a single word without the table.
 */
#include "sdk/environment/Localisation/LocalizedTranslate.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "LocalisationTest.h"
#include "sdk/environment/Localisation/WordTranslation.h"

namespace LocalisationTests {
namespace {

using Engine::LogType;
using Vorlin::Libs::JSON::JSON;
using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Services::Localization::LocalizedTranslate;
using Vorlin::Services::Localization::WordTranslation;

using LocalizedTranslateTest = LocalisationTest;

// Gives four entries: menu_play, quit, b_c and credits. A key joins just the two innermost names,
// so the outer "a" is lost from "b_c".
constexpr const char* kMenuFile = R"({
    "menu": {"play": {"en": "Play", "fr": "Jouer"}},
    "quit": {"en": "Quit"},
    "a": {"b": {"c": {"en": "Deep"}}},
    "credits": {"fr": "Crédits"}
})";

TEST_F(LocalizedTranslateTest, NothingExistsBeforeAnInitWithAnArgument) {
    // Without arguments Init only hands back an existing instance; it makes none.
    EXPECT_EQ(LocalizedTranslate::Init(std::nullopt, std::nullopt), nullptr);
    EXPECT_FALSE(LocalizedTranslate::IsInitialized());
    try {
        (void)LocalizedTranslate::GetLocalized("menu_play");
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "LocalizedTranslate not initialized.");
    }
}

TEST_F(LocalizedTranslateTest, TheFirstInitMakesTheOnlyInstance) {
    Ship("texts.json", kMenuFile);
    auto* first = LocalizedTranslate::Init("/public/translations", "texts.json");
    ASSERT_NE(first, nullptr);
    // Once an instance exists, the arguments are ignored: the route stays "/public/translations"
    // as set by the first call.
    EXPECT_EQ(LocalizedTranslate::Init("/other", "other.json"), first);
    EXPECT_EQ(LocalizedTranslate::Init(std::nullopt, std::nullopt), first);
    EXPECT_EQ(first->routeToBack(), "/public/translations");
    Step(2);
    EXPECT_EQ(first->translates().size(), 4U);
    // other.json was never shipped, so an attempt to load it would have logged an error here.
    EXPECT_EQ(log().Count(LogType::Error), 0U);
}

TEST_F(LocalizedTranslateTest, LooksUpGroupedEntriesWithFallbacks) {
    SetSystemLanguage("French");
    Ship("texts.json", kMenuFile);
    ASSERT_NE(LocalizedTranslate::Init(std::nullopt, "texts.json"), nullptr);
    // The file is read in a later frame; until then keys come back.
    EXPECT_EQ(LocalizedTranslate::GetLocalized("menu_play"), "menu_play");
    Step(2);

    struct Case {
        const char* key;
        std::optional<std::string> language;
        const char* text;
    };
    for (const Case& c : {
             // A missing language means the system language, French in this test, hence "Jouer".
             // For "de" the word has no text and English steps in with "Play". "a_b_c" is not a
             // key of the table, so it comes back as it is.
             Case{"menu_play", std::nullopt, "Jouer"},
             Case{"menu_play", "en", "Play"},
             Case{"menu_play", "de", "Play"},
             Case{"quit", "fr", "Quit"},
             Case{"b_c", "en", "Deep"},
             Case{"a_b_c", "en", "a_b_c"},
             Case{"credits", "fr", "Crédits"},
             Case{"credits", "de", "credits"},  // neither German nor English
             Case{"missing", "fr", "missing"},
         }) {
        EXPECT_EQ(LocalizedTranslate::GetLocalized(c.key, c.language), c.text) << c.key;
    }
}

TEST_F(LocalizedTranslateTest, SkipsMembersItCannotReadAndLoadsTheRest) {
    auto* table = Load("texts.json", R"({
        "title": "not an object",
        "count": 3,
        "list": [1, 2],
        "empty": {},
        "ok": {"en": "Ok", "fr": 5, "de": {"x": 1}, "es": "Vale"},
        "g": {"x": {"en": "grouped"}, "loose": "text"},
        "g_x": {"en": "again"},
        "last": {"en": "Last"}
    })");
    ASSERT_NE(table, nullptr);
    // The three survivors are ok, g_x and last. A bad member costs just itself: "ok" loses its
    // "fr" and "de" texts but keeps "en" and "es".
    EXPECT_EQ(table->translates().size(), 3U);
    EXPECT_EQ(LocalizedTranslate::GetLocalized("ok", "es"), "Vale");
    EXPECT_EQ(LocalizedTranslate::GetLocalized("ok", "fr"), "Ok");
    // The group "g" with its member "x" makes the key g_x first, and the later top-level g_x is
    // dropped: the first entry wins.
    EXPECT_EQ(LocalizedTranslate::GetLocalized("g_x", "en"), "grouped");
    EXPECT_EQ(LocalizedTranslate::GetLocalized("last", "en"), "Last");
    // title, count, list, empty, loose, g_x; fr and de of "ok".
    EXPECT_EQ(log().Count(LogType::Warning), 8U);
    EXPECT_EQ(log().Count(LogType::Error), 0U);
}

TEST_F(LocalizedTranslateTest, FileProblemsAreLoggedAndLeaveAnEmptyTable) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file
        const char* logged;
    };
    for (const Case& c : {
             Case{"absent.json", nullptr, "Cannot find"},
             Case{"plain.json", "just words", "Invalid Content."},
             Case{"array.json", R"([{"a": {"en": "A"}}])", "Invalid Content."},
             Case{"broken.json", R"({"a": {"en": "A\uZZ"}})", "could not be loaded"},
         }) {
        // Init would return the instance of the previous case and ignore the new file name, so
        // each case starts the runtime again. Clearing the log keeps an earlier error from
        // satisfying the check below.
        Restart({.assetsFolder = assets_.path()});
        log().Clear();
        if (c.contents != nullptr) {
            Ship(c.name, c.contents);
        }
        // The instance is made before the file is read, so a bad file cannot make Init return
        // null. Lookups then return their key and do not throw.
        ASSERT_NE(LocalizedTranslate::Init(std::nullopt, std::string(c.name)), nullptr);
        Step(2);
        EXPECT_TRUE(LocalizedTranslate::IsInitialized()) << c.name;
        EXPECT_TRUE(LocalizedTranslate::Init(std::nullopt, std::nullopt)->translates().empty());
        EXPECT_TRUE(log().Contains(LogType::Error, c.logged)) << c.name;
        EXPECT_EQ(LocalizedTranslate::GetLocalized("a", "en"), "a");
    }
}

TEST_F(LocalizedTranslateTest, ADeeplyNestedFileDoesNotExhaustTheStack) {
    // A reader that calls itself for each level would need 50000 nested calls for this file and
    // could overflow the stack.
    constexpr int kDepth = 50000;
    std::string file;
    for (int i = 0; i < kDepth; ++i) {
        file += "{\"g" + std::to_string(i) + "\":";
    }
    file += R"({"en": "bottom"})";
    file += std::string(kDepth, '}');
    ASSERT_NE(Load("deep.json", file), nullptr);
    // With a depth of 50000 the innermost groups are g49998 and g49999, so the key is
    // "g49998_g49999".
    const std::string key = "g" + std::to_string(kDepth - 2) + "_g" + std::to_string(kDepth - 1);
    EXPECT_EQ(LocalizedTranslate::GetLocalized(key, "en"), "bottom");
}

TEST_F(LocalizedTranslateTest, AResetDuringALoadLeavesTheNextInstanceAlone) {
    Ship("texts.json", kMenuFile);
    ASSERT_NE(LocalizedTranslate::Init(std::nullopt, "texts.json"), nullptr);
    // No frame has run yet, so the first file is still waiting to be read. Its load must not put
    // its four entries into the second instance, which should hold "solo" alone.
    LocalizedTranslate::Reset();
    Ship("other.json", R"({"solo": {"en": "Solo"}})");
    auto* second = LocalizedTranslate::Init(std::nullopt, "other.json");
    Step(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->translates().size(), 1U);
    EXPECT_EQ(LocalizedTranslate::GetLocalized("menu_play", "en"), "menu_play");
}

TEST_F(LocalizedTranslateTest, ABackendLoadWithoutARouteChangesNothing) {
    auto* table = Load("texts.json", kMenuFile);
    ASSERT_NE(table, nullptr);
    // Starts as true so that the check below also proves that the callback ran. No frame is
    // stepped: with no route in the argument or from Init, the promise has settled by the time
    // Done is called.
    bool loaded = true;
    table->LoadBack(std::nullopt).Done([&](bool value) { loaded = value; });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(table->translates().size(), 4U);
}

TEST_F(LocalizedTranslateTest, AWordReadsTextsInOrderAndFallsBackToEnglish) {
    // The number under "n" is left out, and the texts keep the order of the document, French
    // before English.
    WordTranslation word(JSON::Parse(R"({"fr": "Jouer", "en": "Play", "n": 1})").As<JSONObject>());
    EXPECT_EQ(word.ToString(), "{fr, Jouer} {en, Play} ");
    EXPECT_EQ(word.TryGetTranslation("fr"), "Jouer");
    EXPECT_EQ(word.TryGetTranslation("it"), "Play");
    // Without an English text there is nothing to fall back to, and the word reports that with an
    // empty optional. Returning the key is left to the table, as a word does not know its own key.
    EXPECT_EQ(
        WordTranslation(JSON::Parse(R"({"fr": "x"})").As<JSONObject>()).TryGetTranslation("it"),
        std::nullopt);
    EXPECT_THROW((void)word.ToJSON(), std::logic_error);
}

}  // namespace
}  // namespace LocalisationTests

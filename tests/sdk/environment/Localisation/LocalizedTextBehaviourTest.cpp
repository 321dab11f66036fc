/*
 * Drives a label component through frames and reads what it writes to the Text or TextMesh on the
 * same object. The usual order is to load a table, make the label, set its fields and run one
 * Step, after which a setter or UpdateText changes the shown text at once. On the way the text is
 * looked up by key and system language, filled with the value, then changed in case. The filling
 * and case functions are also tested alone, without a runtime object.
 */
#include "sdk/environment/Localisation/LocalizedTextBehaviour.h"

#include <string>

#include <gtest/gtest.h>

#include "LocalisationTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextMesh.h"
#include "sdk/environment/Localisation/TextCase.h"

namespace LocalisationTests {
namespace {

using Engine::LogType;
using Engine::UI::Text;
using Engine::UI::TextMesh;
using Vorlin::Services::Localization::ApplyTextCase;
using Vorlin::Services::Localization::FillEndedValue;
using Vorlin::Services::Localization::LocalizedTextBehaviour;
using Vorlin::Services::Localization::TEXTCASE_TYPE;

// "raw" mixes printf signs with numbered placeholders to show that just {0} has a meaning here.
// "title" and "city" hold letters whose case change goes beyond ASCII or depends on the language.
constexpr const char* kFile = R"({
    "score": {"en": "Score: {0}", "fr": "Score : {0} points"},
    "raw": {"en": "100% of %s and %n, {1} {0}{0}"},
    "title": {"en": "Élan vital", "fr": "été à Ÿpres"},
    "city": {"en": "Visit istanbul", "tr": "istanbul'u ziyaret et"}
})";

class LocalizedTextBehaviourTest : public LocalisationTest {
  protected:
    // The target is added before the behaviour, so it is already there when the behaviour looks
    // for it. The key, and the fields a test sets on the returned pointer, must be in place before
    // the next Step, which is when the label first shows its text. The scene text is a marker: if
    // it is still there, the label wrote nothing.
    template <class Target = Text>
    LocalizedTextBehaviour* Label(const std::string& key, Target** target = nullptr) {
        auto* object = runtime().CreateGameObject("label");
        Target* added = object->AddComponent<Target>();
        added->SetText("from the scene");
        if (target != nullptr) {
            *target = added;
        }
        auto* behaviour = object->AddComponent<LocalizedTextBehaviour>();
        behaviour->LocalizedKey = key;
        return behaviour;
    }
};

TEST_F(LocalizedTextBehaviourTest, ShowsTheTranslationWithTheValueInPlace) {
    ASSERT_NE(Load("texts.json", kFile), nullptr);
    Text* text = nullptr;
    auto* behaviour = Label("score", &text);
    behaviour->UsesEndedValue = true;
    // The default becomes the value during the first Step, so "Score: {0}" shows as "Score: 0"
    // before a setter has been called.
    behaviour->DefaultValue = "0";
    Step();
    EXPECT_EQ(behaviour->EndedValue(), "0");
    EXPECT_EQ(text->text(), "Score: 0");

    behaviour->SetValue(3);
    EXPECT_EQ(text->text(), "Score: 3");
    SetSystemLanguage("French");
    // The language is looked up again on this update, so the French pattern replaces the English
    // one along with the new value. Numbers drop needless zeros (2.5 stays "2.5"), and a bool is
    // written with a capital, as "True".
    behaviour->SetValue(2.5);
    EXPECT_EQ(text->text(), "Score : 2.5 points");
    behaviour->SetValue(true);
    EXPECT_EQ(text->text(), "Score : True points");

    Text* plain = nullptr;
    // UsesEndedValue is left unset here, so the placeholder stays visible as it is.
    Label("score", &plain);
    Step();
    EXPECT_EQ(plain->text(), "Score : {0} points");
}

TEST_F(LocalizedTextBehaviourTest, FillsOnlyThePlaceholderAndChangesCase) {
    // The value goes in as plain text: "%d" is not taken as a format, both {0} are replaced, and
    // {1} stays. An unclosed "{0" is no placeholder.
    EXPECT_EQ(FillEndedValue("100% of %s and %n, {1} {0}{0}", "%d"), "100% of %s and %n, {1} %d%d");
    EXPECT_EQ(FillEndedValue("{0", "x"), "{0");
    EXPECT_EQ(FillEndedValue("", "x"), "");

    struct Case {
        const char* text;
        TEXTCASE_TYPE caseType;
        const char* culture;
        const char* shown;
    };
    // The culture decides the result as much as the text does: "istanbul" gives "İSTANBUL" for tr
    // and "ISTANBUL" for en. One letter may become two, as in "Straße" to "STRASSE", so the result
    // can have more characters than the input. Bytes that are not valid UTF-8 must come through
    // unchanged while the letters around them still change. In that row the space after \xC3 also
    // ends the escape, which would otherwise take in a following hex digit.
    for (const Case& c : {
             Case{"Élan vital", TEXTCASE_TYPE::UPPER_CASE, "fr", "ÉLAN VITAL"},
             Case{"été à Ÿpres", TEXTCASE_TYPE::LOWER_CASE, "fr", "été à ÿpres"},
             Case{"été à ÿpres", TEXTCASE_TYPE::UPPER_CASE, "fr", "ÉTÉ À ŸPRES"},
             Case{"Straße Łódź", TEXTCASE_TYPE::UPPER_CASE, "de", "STRASSE ŁÓDŹ"},
             Case{"Привет Ёж", TEXTCASE_TYPE::UPPER_CASE, "ru", "ПРИВЕТ ЁЖ"},
             Case{"ΚΑΛΗΜΈΡΑ", TEXTCASE_TYPE::LOWER_CASE, "el", "καλημέρα"},
             // Greek: the final sigma, and capitals without accents.
             Case{"ΟΔΥΣΣΕΥΣ", TEXTCASE_TYPE::LOWER_CASE, "el", "οδυσσευς"},
             Case{"καλημέρα", TEXTCASE_TYPE::UPPER_CASE, "el", "ΚΑΛΗΜΕΡΑ"},
             // Turkish dotted and dotless i, against the rules common to other languages.
             Case{"istanbul ılık", TEXTCASE_TYPE::UPPER_CASE, "tr", "İSTANBUL ILIK"},
             Case{"İSTANBUL IŞIK", TEXTCASE_TYPE::LOWER_CASE, "tr", "istanbul ışık"},
             Case{"istanbul", TEXTCASE_TYPE::UPPER_CASE, "en", "ISTANBUL"},
             Case{"Mixed 日本", TEXTCASE_TYPE::ORIGINAL_CASE, "ja", "Mixed 日本"},
             Case{"bad \xC3 byte \xFF", TEXTCASE_TYPE::UPPER_CASE, "", "BAD \xC3 BYTE \xFF"},
         }) {
        EXPECT_EQ(ApplyTextCase(c.text, c.caseType, c.culture), c.shown)
            << c.text << " in " << c.culture;
    }
}

TEST_F(LocalizedTextBehaviourTest, PutsTheValueInBeforeTheCaseChange) {
    ASSERT_NE(Load("texts.json", kFile), nullptr);
    Text* text = nullptr;
    auto* behaviour = Label("raw", &text);
    behaviour->UsesEndedValue = true;
    behaviour->CaseType = TEXTCASE_TYPE::UPPER_CASE;
    Step();
    // Filling comes first, so the value is capitalised with the rest: "{0}{0}" becomes "okok",
    // then "OKOK". In the reverse order the value would stay in small letters. The case change
    // also reaches "%s", which shows as "%S".
    behaviour->SetEndedValue("ok");
    EXPECT_EQ(text->text(), "100% OF %S AND %N, {1} OKOK");
}

TEST_F(LocalizedTextBehaviourTest, ChangesCaseByTheRulesOfTheShownLanguage) {
    ASSERT_NE(Load("texts.json", kFile), nullptr);
    Text* text = nullptr;
    auto* behaviour = Label("city", &text);
    behaviour->CaseType = TEXTCASE_TYPE::UPPER_CASE;
    Step();
    EXPECT_EQ(text->text(), "VISIT ISTANBUL");
    // The case rules must follow the language together with the text. With the English rules kept,
    // the Turkish text would lose the dots on its capitals.
    SetSystemLanguage("Turkish");
    behaviour->UpdateText();
    EXPECT_EQ(text->text(), "İSTANBUL'U ZİYARET ET");
}

TEST_F(LocalizedTextBehaviourTest, KeepsTheSceneTextWithoutATable) {
    Text* text = nullptr;
    auto* behaviour = Label("score", &text);
    behaviour->UsesEndedValue = true;
    Step();
    // GetLocalized throws while there is no table, so the label has to get through this call
    // without letting that out. The value is still stored, although nothing is shown.
    behaviour->SetValue(7);
    EXPECT_EQ(text->text(), "from the scene");
    EXPECT_EQ(behaviour->EndedValue(), "7");
}

TEST_F(LocalizedTextBehaviourTest, DrivesATextMeshOnItsSortingLayer) {
    ASSERT_NE(Load("texts.json", kFile), nullptr);
    TextMesh* mesh = nullptr;
    auto* behaviour = Label<TextMesh>("title", &mesh);
    // The layer name reaches the mesh during the Step. The second label below leaves this field
    // unset, and its mesh must then keep the layer it already had, "Back".
    behaviour->TextMeshSortingLayer = "Foreground";
    behaviour->CaseType = TEXTCASE_TYPE::LOWER_CASE;
    Step();
    EXPECT_FALSE(behaviour->IsText());
    EXPECT_EQ(mesh->text(), "élan vital");
    EXPECT_EQ(mesh->sortingLayerName(), "Foreground");

    TextMesh* plain = nullptr;
    Label<TextMesh>("title", &plain);
    plain->SetSortingLayerName("Back");
    Step();
    EXPECT_EQ(plain->sortingLayerName(), "Back");
}

TEST_F(LocalizedTextBehaviourTest, WithoutATargetItLogsAnErrorAndStaysQuiet) {
    ASSERT_NE(Load("texts.json", kFile), nullptr);
    auto* object = runtime().CreateGameObject("lonely");
    auto* behaviour = object->AddComponent<LocalizedTextBehaviour>();
    behaviour->LocalizedKey = "score";
    Step();
    EXPECT_TRUE(log().Contains(LogType::Error, "needs a Text or a TextMesh component"));
    // No expectation follows these calls: the test passes if they neither throw nor crash with no
    // target to write to.
    behaviour->SetValue(3);
    behaviour->UpdateText();
    Step();
}

TEST_F(LocalizedTextBehaviourTest, ComponentsComeFromTheirNamesWithTheirFields) {
    const auto* info = Engine::TypeRegistry::Global().Find("LocalizedTextBehaviour");
    ASSERT_NE(info, nullptr);
    // Fields are found by string, so the compiler cannot notice a missing or misspelt
    // registration; this list does.
    for (const char* field :
         {"LocalizedKey", "CaseType", "UsesEndedValue", "DefaultValue", "TextMeshSortingLayer"}) {
        EXPECT_NE(info->FindField(field), nullptr) << field;
    }
    auto* object = runtime().CreateGameObject("named");
    // Creation by name returns a general component pointer. The cast gives null both for an
    // unknown name that yields null and for a component of the wrong type, so one check covers
    // both.
    EXPECT_NE(dynamic_cast<TextMesh*>(object->AddComponent("TextMesh")), nullptr);
    EXPECT_NE(dynamic_cast<LocalizedTextBehaviour*>(object->AddComponent("LocalizedTextBehaviour")),
              nullptr);
}

}  // namespace
}  // namespace LocalisationTests

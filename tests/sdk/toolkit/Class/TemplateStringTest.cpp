/*
 * Checks placeholder filling, first on strings in memory and then from a template file to an
 * output file. Keys and values both count as plain text, whatever regular-expression signs they
 * hold. A caller may pass a function that builds the search pattern from a key in place of the
 * usual double braces. The file version returns the same text that it writes and throws a
 * filesystem error when either path can't be used.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "harness/sdk/SdkTest.h"
#include "sdk/toolkit/Class/TemplateString.h"

namespace {

using Shell::Tools::Class::TemplateFile;
using Shell::Tools::Class::TemplateReplacement;
using Shell::Tools::Class::TemplateString;

using TemplateStringTest = TestHarness::SdkTest;

TEST_F(TemplateStringTest, PlaceholdersTakeTheirValuesAsPlainText) {
    // A placeholder without a key stays in the text, while a key without a value is replaced by
    // nothing. In the last case the dot, plus and brackets belong to the key and must not act as
    // pattern signs.
    const struct {
        const char* input;
        TemplateReplacement replacement;
        const char* output;
    } cases[] = {
        {"Hi {{name}}, see {{other}}", {{"name", "Ann"}}, "Hi Ann, see {{other}}"},
        {"{{name}} and {{name}}", {{"name", "Ann"}}, "Ann and Ann"},
        {"[{{gone}}]", {{"gone", std::nullopt}}, "[]"},
        {"no placeholder", {{"name", "Ann"}}, "no placeholder"},
        // What a regular-expression replacement would read as groups or escapes arrives as is.
        {"price {{p}}", {{"p", "$1 $0 $$ ${x}"}}, "price $1 $0 $$ ${x}"},
        {"path {{p}}", {{"p", "C:\\dir\\n"}}, "path C:\\dir\\n"},
        {"{{a}}", {{"a", "{{"}}, "{{"},
        {"{{a}}", {{"a", "}}{{b}}"}, {"b", "B"}}, "}}B"},  // keys apply in order, each on the
                                                           // text the earlier ones left
        {"{{a.b}} {{a+}} {{(x)}}", {{"a.b", "1"}, {"a+", "2"}, {"(x)", "3"}}, "1 2 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(TemplateString::replace(c.input, c.replacement), c.output);
    }
    // The logged pattern is the key with its braces, as it was searched for.
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "replacement string {{name}}"));
}

TEST_F(TemplateStringTest, APredicateMakesThePatterns) {
    const auto percent = [](const std::string& key) { return "%" + key + "%"; };
    // The function's pattern takes the place of the braces, so {{team}} stays although team has a
    // value. The key .* matches only its own two characters, and $& arrives unchanged.
    EXPECT_EQ(
        TemplateString::replace("%team% {{team}} %.*%", {{"team", "Red"}, {".*", "$&"}}, percent),
        "Red {{team}} $&");
    // A pattern of nothing matches nothing.
    EXPECT_EQ(TemplateString::replace("abc", {{"k", "X"}},
                                      [](const std::string&) { return std::string(); }),
              "abc");
}

TEST_F(TemplateStringTest, TemplateFilesAreFilledIntoTheirOutput) {
    const auto input = data().path() / "Fastfile.template";
    const auto output = data().path() / "out" / "Fastfile";
    // An output stream does not create missing folders, so the folder must exist before the stale
    // file is written.
    std::filesystem::create_directories(output.parent_path());
    {
        std::ofstream file(input, std::ios::binary);
        file << "lane :{{lane}} do\n  team \"{{team}}\" # café\nend\n";
    }
    {
        // Longer than the new text, so writing over it without truncating would leave old bytes at
        // the end.
        std::ofstream stale(output, std::ios::binary);
        stale << "an older and much longer file that must not leave a tail behind\n";
    }
    const std::string filled =
        TemplateFile::replace(input, output, {{"lane", "beta"}, {"team", "A\\B $1"}});
    EXPECT_EQ(filled, "lane :beta do\n  team \"A\\B $1\" # café\nend\n");
    // Read in binary so that line ends and the UTF-8 bytes of the accented letter are compared
    // exactly as stored.
    std::ifstream written(output, std::ios::binary);
    std::stringstream text;
    text << written.rdbuf();
    EXPECT_EQ(text.str(), filled);

    // The output path is valid here, so the error can come only from the missing input.
    EXPECT_THROW((void)TemplateFile::replace(data().path() / "missing", output, {}),
                 std::filesystem::filesystem_error);
    // A folder where the output file should go.
    EXPECT_THROW((void)TemplateFile::replace(input, output.parent_path(), {}),
                 std::filesystem::filesystem_error);
}

}  // namespace

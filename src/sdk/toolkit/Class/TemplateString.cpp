/*
 * Fills placeholders by plain text replacement, one key after another, in memory or from one file
 * to another. The file form reads the whole template, hands the text to the string form and writes
 * the result, reporting failures at either end as filesystem errors.
 */
#include "sdk/toolkit/Class/TemplateString.h"

#include <fstream>
#include <system_error>

#include "platform/engine/FileText.h"
#include "platform/engine/Log.h"
#include "sdk/toolkit/Extensions/TextReplace.h"

namespace Shell::Tools::Class {

std::string TemplateString::Placeholder(const std::string& key) {
    return "{{" + key + "}}";
}

std::string TemplateString::replace(std::string input, const TemplateReplacement& replacement,
                                    const TemplatePredicate& templatePredica) {
    // Order matters when a value contains a pattern: on "{{a}}", a = "{{b}}" followed by b = "x"
    // gives "x", while b before a leaves "{{b}}".
    for (const auto& [key, value] : replacement) {
        const std::string pattern = templatePredica ? templatePredica(key) : Placeholder(key);
        Engine::Debug::Log("replacement string " + pattern);
        input =
            Vorlin::Tools::Extensions::ReplaceAll(input, pattern, value.value_or(std::string()));
    }
    return input;
}

std::string TemplateFile::replace(const std::filesystem::path& inputFile,
                                  const std::filesystem::path& outputFile,
                                  const TemplateReplacement& replacement,
                                  const TemplatePredicate& templatePredica) {
    const auto text = Engine::ReadFileText(inputFile);
    if (!text) {
        // The error code tells a missing template from one that exists but could not be read.
        throw std::filesystem::filesystem_error(
            "cannot read the template", inputFile,
            std::make_error_code(std::filesystem::exists(inputFile)
                                     ? std::errc::io_error
                                     : std::errc::no_such_file_or_directory));
    }
    // The text is complete before the output is opened and truncated, so both paths may name the
    // same file.
    std::string result = TemplateString::replace(*text, replacement, templatePredica);
    std::ofstream output(outputFile, std::ios::binary | std::ios::trunc);
    if (output) {
        output << result;
        // Forces buffered text out now, so that a write error shows in the check below rather than
        // going unnoticed in the destructor.
        output.flush();
    }
    if (!output) {
        throw std::filesystem::filesystem_error("cannot write the filled template", outputFile,
                                                std::make_error_code(std::errc::io_error));
    }
    return result;
}

}  // namespace Shell::Tools::Class

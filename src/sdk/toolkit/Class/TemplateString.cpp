#include "sdk/toolkit/Class/TemplateString.h"

#include <fstream>
#include <system_error>

#include "platform/engine/FileText.h"
#include "platform/engine/Log.h"

namespace Shell::Tools::Class {

namespace {

// Every occurrence of pattern replaced by value, left to right, never looking into what was put
// in. An empty pattern matches nothing.
std::string ReplaceAll(const std::string& text, const std::string& pattern,
                       const std::string& value) {
    if (pattern.empty()) {
        return text;
    }
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t found = text.find(pattern); found != std::string::npos;
         found = text.find(pattern, from)) {
        result.append(text, from, found - from);
        result += value;
        from = found + pattern.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

}  // namespace

std::string TemplateString::Placeholder(const std::string& key) {
    return "{{" + key + "}}";
}

std::string TemplateString::replace(std::string input, const TemplateReplacement& replacement,
                                    const TemplatePredicate& templatePredica) {
    for (const auto& [key, value] : replacement) {
        const std::string pattern = templatePredica ? templatePredica(key) : Placeholder(key);
        Engine::Debug::Log("replacement string " + pattern);
        input = ReplaceAll(input, pattern, value.value_or(std::string()));
    }
    return input;
}

std::string TemplateFile::replace(const std::filesystem::path& inputFile,
                                  const std::filesystem::path& outputFile,
                                  const TemplateReplacement& replacement,
                                  const TemplatePredicate& templatePredica) {
    const auto text = Engine::ReadFileText(inputFile);
    if (!text) {
        throw std::filesystem::filesystem_error(
            "cannot read the template", inputFile,
            std::make_error_code(std::filesystem::exists(inputFile)
                                     ? std::errc::io_error
                                     : std::errc::no_such_file_or_directory));
    }
    std::string result = TemplateString::replace(*text, replacement, templatePredica);
    std::ofstream output(outputFile, std::ios::binary | std::ios::trunc);
    if (output) {
        output << result;
        output.flush();
    }
    if (!output) {
        throw std::filesystem::filesystem_error("cannot write the filled template", outputFile,
                                                std::make_error_code(std::errc::io_error));
    }
    return result;
}

}  // namespace Shell::Tools::Class

#pragma once
// TemplateString and TemplateFile: fill "{{key}}" placeholders in a text or a text file.
//
//   TemplateString::replace("Hello {{name}}", {{"name", "Ann"}});      // "Hello Ann"
//
// Keys are applied in the order given; each replaces every occurrence of its pattern
// ("{{" + key + "}}", or what the predicate makes of the key) in the text as it stands after the
// keys before it. Patterns and values are plain text: "$", "\\" and braces in either arrive as
// they are. A key with no value (nullopt) removes its placeholders; placeholders without a key
// stay in the text.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Shell::Tools::Class {

// The keys and their values, in the order they are applied.
using TemplateReplacement = std::vector<std::pair<std::string, std::optional<std::string>>>;
// Makes the pattern of a key.
using TemplatePredicate = std::function<std::string(const std::string& key)>;

class TemplateString {
  public:
    TemplateString() = delete;

    // Each key's pattern is written to the engine's log ("replacement string " + pattern).
    [[nodiscard]] static std::string replace(std::string input,
                                             const TemplateReplacement& replacement,
                                             const TemplatePredicate& templatePredica = nullptr);
    // The default pattern of a key: "{{" + key + "}}".
    [[nodiscard]] static std::string Placeholder(const std::string& key);
};

class TemplateFile {
  public:
    TemplateFile() = delete;

    // Reads inputFile, fills it as TemplateString::replace does, writes the result to outputFile
    // (replacing it) and returns it. Throws std::filesystem::filesystem_error when the input
    // cannot be read or the output cannot be written.
    static std::string replace(const std::filesystem::path& inputFile,
                               const std::filesystem::path& outputFile,
                               const TemplateReplacement& replacement,
                               const TemplatePredicate& templatePredica = nullptr);
};

}  // namespace Shell::Tools::Class

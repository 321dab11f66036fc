#pragma once
// The body of a form post: text fields in order and, optionally, file parts. Without a file
// part the form goes out as application/x-www-form-urlencoded; with one, as multipart/form-data.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Percent-encodes everything but the unreserved characters (letters, digits, "-", ".", "_",
// "~"); a space becomes "%20". Fit for form bodies, query keys and query values.
[[nodiscard]] std::string EscapeURL(std::string_view text);

class WebForm {
  public:
    struct Field {
        std::string name;
        std::string value;
    };
    struct FilePart {
        std::string fieldName;
        std::vector<std::uint8_t> bytes;
        std::string fileName;
        std::string mimeType;
    };

    // Content type of a file part given none.
    static constexpr std::string_view kDefaultFileType = "application/octet-stream";

    void AddField(std::string name, std::string value);
    // An empty file name sends the field name as the file name; an empty type sends
    // kDefaultFileType.
    void AddBinaryData(std::string fieldName, std::vector<std::uint8_t> bytes,
                       std::string fileName = {}, std::string mimeType = {});

    [[nodiscard]] const std::vector<Field>& fields() const { return fields_; }
    [[nodiscard]] const std::vector<FilePart>& files() const { return files_; }
    [[nodiscard]] bool multipart() const { return !files_.empty(); }
    // The fields as name=value pairs joined by "&", both sides escaped.
    [[nodiscard]] std::string UrlEncoded() const;

  private:
    std::vector<Field> fields_;
    std::vector<FilePart> files_;
};

}  // namespace Engine

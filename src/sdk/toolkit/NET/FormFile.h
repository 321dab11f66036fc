#pragma once
// FormFile: the file part a form post can carry (sent as the multipart field "file"): its bytes,
// the file name sent with them and the part's content type. A value; build it from a file on
// disk or from bytes in memory.
//
//   WebRequest::PostRequest(url, parameters, 5000, FormFile("/tmp/save.json", std::nullopt));
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorlin::Services::DevTools::Request {

class FormFile {
  public:
    using ByteArray = std::vector<std::uint8_t>;

    // Reads the file at the path. A missing name is the part of the path after its last "/".
    // An unreadable file is logged and leaves Bytes() empty (a post carrying it is refused).
    FormFile(std::string path, std::optional<std::string> name);
    // Takes the three values over; a missing type is derived from the name.
    FormFile(ByteArray bytes, std::string name, std::optional<std::string> mimeType);

    // Sets the three values, deriving a missing type from the name; Path() is left as it is.
    void Init(ByteArray bytes, std::string name, std::optional<std::string> mimeType);

    // The path the file was read from; none when built from bytes.
    [[nodiscard]] const std::optional<std::string>& Path() const { return m_Path; }
    // The content sent; none when the file could not be read.
    [[nodiscard]] const std::optional<ByteArray>& Bytes() const { return m_Bytes; }
    [[nodiscard]] const std::string& Name() const { return m_Name; }
    // None when no type can be derived: the part then goes out with the form's default type.
    [[nodiscard]] const std::optional<std::string>& MimeType() const { return m_MimeType; }

    // The whole file; none on any read failure (logged as an untagged line).
    [[nodiscard]] static std::optional<ByteArray> GetBytes(const std::string& path);
    // "png" -> "image/png", "json" -> "text/json", "assetbundle" -> "text", compared exactly on
    // the text after the last "." (the whole name when it has none); none otherwise.
    [[nodiscard]] static std::optional<std::string> MimeTypeFromName(std::string_view name);

  private:
    std::optional<std::string> m_Path;
    std::optional<ByteArray> m_Bytes;
    std::string m_Name;
    std::optional<std::string> m_MimeType;
};

}  // namespace Vorlin::Services::DevTools::Request

#include "sdk/toolkit/NET/FormFile.h"

#include <utility>

namespace Vorlin::Services::DevTools::Request {

FormFile::FormFile(std::string path, std::optional<std::string> name) : m_Path(std::move(path)) {
    (void)name;
}

FormFile::FormFile(ByteArray bytes, std::string name, std::optional<std::string> mimeType) {
    Init(std::move(bytes), std::move(name), std::move(mimeType));
}

void FormFile::Init(ByteArray bytes, std::string name, std::optional<std::string> mimeType) {
    m_Bytes = std::move(bytes);
    m_Name = std::move(name);
    m_MimeType = std::move(mimeType);
}

std::optional<FormFile::ByteArray> FormFile::GetBytes(const std::string&) {
    return std::nullopt;
}

std::optional<std::string> FormFile::MimeTypeFromName(std::string_view) {
    return std::nullopt;
}

}  // namespace Vorlin::Services::DevTools::Request

/*
 * Builds the file part of a form post from a path or from bytes. Both ways end with a name and a
 * type taken from it unless one was given; a failed read is logged and leaves the bytes unset
 * instead of throwing.
 */
#include "sdk/toolkit/NET/FormFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::DevTools::Request {

FormFile::FormFile(std::string path, std::optional<std::string> name) : m_Path(std::move(path)) {
    if (!name) {
        const auto slash = m_Path->rfind('/');
        // For "/tmp/save.json" the slash is at 4, so the name is "save.json"; a path ending in "/"
        // gives an empty name.
        name = slash == std::string::npos ? *m_Path : m_Path->substr(slash + 1);
    }
    m_Bytes = GetBytes(*m_Path);
    // Set before the type, which is derived from m_Name: a name given by the caller decides the
    // type, not the path.
    m_Name = std::move(*name);
    m_MimeType = MimeTypeFromName(m_Name);
}

FormFile::FormFile(ByteArray bytes, std::string name, std::optional<std::string> mimeType) {
    Init(std::move(bytes), std::move(name), std::move(mimeType));
}

void FormFile::Init(ByteArray bytes, std::string name, std::optional<std::string> mimeType) {
    m_Bytes = std::move(bytes);
    m_Name = std::move(name);
    m_MimeType = mimeType ? std::move(mimeType) : MimeTypeFromName(m_Name);
}

std::optional<FormFile::ByteArray> FormFile::GetBytes(const std::string& path) {
    try {
        std::error_code ignored;
        // The error_code overload does not throw on a failed lookup; a missing path then fails at
        // the open below.
        if (std::filesystem::is_directory(path, ignored)) {
            throw std::runtime_error("Could not read file \"" + path + "\": it is a folder");
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            throw std::runtime_error("Could not open file \"" + path + "\"");
        }
        ByteArray bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) {
            throw std::runtime_error("Could not read file \"" + path + "\"");
        }
        // An empty file returns an engaged, empty array, which callers can tell from the nullopt
        // of a failure.
        return bytes;
    } catch (const std::exception& error) {
        Tools::ShellLog::Log(std::string(error.what()));
        return std::nullopt;
    }
}

std::optional<std::string> FormFile::MimeTypeFromName(std::string_view name) {
    const auto dot = name.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? name : name.substr(dot + 1);
    if (extension == "png") {
        return "image/png";
    }
    if (extension == "json") {
        return "text/json";
    }
    if (extension == "assetbundle") {
        return "text";
    }
    return std::nullopt;
}

}  // namespace Vorlin::Services::DevTools::Request

/*
 * Collects form fields and file parts, and turns the fields into a URL-encoded body. Escaping
 * works byte by byte, so the result is plain ASCII whatever the input encoding.
 */
#include "platform/engine/web/WebForm.h"

namespace Engine {

std::string EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so that the shift below gives 0 to 15; a negative char would index outside
        // kHex. A space becomes "%20", and the UTF-8 bytes C3 A9 become "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            escaped.push_back(c);
        } else {
            escaped.push_back('%');
            escaped.push_back(kHex[byte >> 4]);
            escaped.push_back(kHex[byte & 0x0F]);
        }
    }
    return escaped;
}

void WebForm::AddField(std::string name, std::string value) {
    fields_.push_back(Field{std::move(name), std::move(value)});
}

void WebForm::AddBinaryData(std::string fieldName, std::vector<std::uint8_t> bytes,
                            std::string fileName, std::string mimeType) {
    // The name must be copied here, before fieldName is moved from below.
    if (fileName.empty()) {
        fileName = fieldName;
    }
    if (mimeType.empty()) {
        mimeType = kDefaultFileType;
    }
    files_.push_back(
        FilePart{std::move(fieldName), std::move(bytes), std::move(fileName), std::move(mimeType)});
}

std::string WebForm::UrlEncoded() const {
    std::string body;
    for (const auto& field : fields_) {
        // Each field adds at least "=", so a non-empty body means one came before. Field "a b"
        // with value "1&2" gives "a%20b=1%262".
        if (!body.empty()) {
            body.push_back('&');
        }
        body += EscapeURL(field.name);
        body.push_back('=');
        body += EscapeURL(field.value);
    }
    return body;
}

}  // namespace Engine

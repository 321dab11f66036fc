/*
 * Converts between XmlElement trees and XML text through pugixml, and reads and writes single
 * values as text. Writing builds a pugixml document with WriteNode and saves it; reading parses
 * the text and copies the nodes with ReadNode. Only names, text and child elements are carried
 * over, so attributes and comments are lost on reading. A bad document gives an empty result,
 * whereas a bad single value throws ReadError.
 */
#include "sdk/toolkit/Extensions/SerializeUtils.h"
#include "sdk/toolkit/Extensions/TextTrim.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include <pugixml.hpp>

namespace Vorlin::Tools::Class {
namespace {

// Text goes before the children, whatever its place was when read: <a>x<b/>y</a> is read as text
// "xy" with child b and written as <a>xy<b/></a>.
void WriteNode(pugi::xml_node parent, const XmlElement& element) {
    pugi::xml_node node = parent.append_child(element.name.c_str());
    if (!element.text.empty()) {
        node.append_child(pugi::node_pcdata).set_value(element.text.c_str());
    }
    for (const auto& child : element.children) {
        WriteNode(node, child);
    }
}

bool ReadNode(const pugi::xml_node& node, XmlElement& element, int depth) {
    // Bounds the recursion. The root counts as depth 1, so MaxXmlDepth nested levels are accepted
    // and one more refuses the whole document.
    if (depth > MaxXmlDepth) {
        return false;
    }
    element.name = node.name();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
            case pugi::node_element: {
                XmlElement item;
                if (!ReadNode(child, item, depth + 1)) {
                    return false;
                }
                element.children.push_back(std::move(item));
                break;
            }
            case pugi::node_pcdata:
            case pugi::node_cdata:
                element.text += child.value();
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace

// The pointer leads into children and holds only until that list changes. Among equal names the
// first wins.
const XmlElement* XmlElement::Child(std::string_view childName) const {
    const auto it = std::find_if(children.begin(), children.end(),
                                 [&](const XmlElement& child) { return child.name == childName; });
    return it != children.end() ? &*it : nullptr;
}

std::string WriteXmlDocument(const XmlElement& root) {
    pugi::xml_document document;
    // The declaration has to be appended before the root, as nodes are saved in this order.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    WriteNode(document, root);
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

std::optional<XmlElement> ReadXmlDocument(std::string_view xml) {
    pugi::xml_document document;
    // The whitespace flag keeps blank text only where it is the sole content of an element, so a
    // value of spaces survives while the indentation between elements is dropped.
    const pugi::xml_parse_result parsed = document.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
        pugi::encoding_utf8);
    if (!parsed) {
        return std::nullopt;
    }
    const pugi::xml_node root = document.document_element();
    if (!root) {
        return std::nullopt;
    }
    XmlElement element;
    if (!ReadNode(root, element, 1)) {
        return std::nullopt;
    }
    return element;
}

namespace Xml {

std::string_view Trim(std::string_view text) {
    return Extensions::TrimBlanks(text);
}

std::string WriteDouble(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "INF" : "-INF";
    }
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // whatever the locale: 0.1 gives "0.1". Such text fits the buffer with room to spare.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

double ReadDouble(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    if (trimmed == "NaN") {
        return std::nan("");
    }
    if (trimmed == "INF") {
        return HUGE_VAL;
    }
    if (trimmed == "-INF") {
        return -HUGE_VAL;
    }
    // from_chars does not accept a leading plus sign, so it is taken off first.
    const std::string_view digits =
        !trimmed.empty() && trimmed.front() == '+' ? trimmed.substr(1) : trimmed;
    double number = 0.0;
    const char* last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(digits.data(), last, number);
    // Comparing end with last refuses trailing characters, as in "1.5x"; the error code covers
    // values out of range, such as "1e999".
    if (digits.empty() || error != std::errc() || end != last) {
        throw ReadError("'" + std::string(text) + "' is not a number");
    }
    return number;
}

// Case matters: " true " passes after trimming, "True" throws.
bool ReadBool(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    if (trimmed == "true" || trimmed == "1") {
        return true;
    }
    if (trimmed == "false" || trimmed == "0") {
        return false;
    }
    throw ReadError("'" + std::string(text) + "' is not a flag");
}

}  // namespace Xml

}  // namespace Vorlin::Tools::Class

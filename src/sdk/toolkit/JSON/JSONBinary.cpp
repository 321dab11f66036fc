/*
 * Turns bytes into hexadecimal text once, at construction, and decodes that text again on each
 * Bytes call. The text is the only stored state, and SetValue may have replaced it with anything,
 * so decoding checks every group.
 */
#include "sdk/toolkit/JSON/JSONBinary.h"

#include "sdk/toolkit/JSON/JSONAscii.h"

namespace Vorlin::Libs::JSON {

JSONBinary::JSONBinary(const JSONBytes& aBytes) : JSONNode(Kind::Binary), _value(ToHex(aBytes)) {}

std::string JSONBinary::ToHex(const JSONBytes& aBytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Two digits and a dash per byte, one more than needed: 3 bytes give 8 characters.
    text.reserve(aBytes.size() * 3);
    for (std::size_t i = 0; i < aBytes.size(); ++i) {
        if (i > 0) {
            text.push_back('-');
        }
        text.push_back(kDigits[aBytes[i] >> 4]);
        text.push_back(kDigits[aBytes[i] & 0x0F]);
    }
    return text;
}

JSONBytes JSONBinary::Bytes() const {
    JSONBytes bytes;
    if (_value.empty()) {
        return bytes;
    }
    std::size_t i = 0;
    while (true) {
        int value = 0;
        int digits = 0;
        while (i < _value.size() && _value[i] != '-') {
            const int digit = detail::HexDigitValue(_value[i]);
            if (digit < 0 || digits == 2) {
                // A third digit in a group fails here, so value stays within 255; a single digit
                // passes, and "A-1" reads as 10 and 1.
                throw JSONException("JSON: \"" + _value + "\" is not hexadecimal pairs");
            }
            value = value * 16 + digit;
            ++digits;
            ++i;
        }
        if (digits == 0) {
            // An empty group, such as the one after the dash in "01-".
            throw JSONException("JSON: \"" + _value + "\" is not hexadecimal pairs");
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
        if (i == _value.size()) {
            return bytes;
        }
        ++i;  // the "-"
    }
}

}  // namespace Vorlin::Libs::JSON

// The lenient text parser: one pass, an explicit stack of open containers, a token buffer.
#include <cstdint>

#include "sdk/toolkit/JSON/JSONArray.h"
#include "sdk/toolkit/JSON/JSONBool.h"
#include "sdk/toolkit/JSON/JSONNumber.h"
#include "sdk/toolkit/JSON/JSONObject.h"
#include "sdk/toolkit/JSON/JSONString.h"

namespace Vorlin::Libs::JSON {

namespace {

constexpr const char* kTooManyClosing = "JSON Parse: Too many closing brackets";
constexpr const char* kQuotesMessedUp = "JSON Parse: Quotation marks seems to be messed up.";
constexpr const char* kBadUnicodeEscape =
    "JSON Parse: Bad \\u escape, four hexadecimal digits needed.";

bool EqualsLowerCase(std::string_view aToken, std::string_view aWord) {
    if (aToken.size() != aWord.size()) {
        return false;
    }
    for (std::size_t i = 0; i < aToken.size(); ++i) {
        char c = aToken[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != aWord[i]) {
            return false;
        }
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The 16-bit unit of the four hexadecimal digits at aText[aAt], or -1.
int ReadUnit(std::string_view aText, std::size_t aAt) {
    if (aAt + 4 > aText.size()) {
        return -1;
    }
    int unit = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const int digit = HexValue(aText[aAt + k]);
        if (digit < 0) {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

void AppendUtf8(std::string& aOut, std::uint32_t aCodePoint) {
    if (aCodePoint < 0x80) {
        aOut += static_cast<char>(aCodePoint);
    } else if (aCodePoint < 0x800) {
        aOut += static_cast<char>(0xC0 | (aCodePoint >> 6));
        aOut += static_cast<char>(0x80 | (aCodePoint & 0x3F));
    } else if (aCodePoint < 0x10000) {
        aOut += static_cast<char>(0xE0 | (aCodePoint >> 12));
        aOut += static_cast<char>(0x80 | ((aCodePoint >> 6) & 0x3F));
        aOut += static_cast<char>(0x80 | (aCodePoint & 0x3F));
    } else {
        aOut += static_cast<char>(0xF0 | (aCodePoint >> 18));
        aOut += static_cast<char>(0x80 | ((aCodePoint >> 12) & 0x3F));
        aOut += static_cast<char>(0x80 | ((aCodePoint >> 6) & 0x3F));
        aOut += static_cast<char>(0x80 | (aCodePoint & 0x3F));
    }
}

// Characters with a meaning inside quotes, and outside them.
bool IsQuotedSpecial(char c) {
    return c == '"' || c == '\\' || c == '\r' || c == '\n';
}
bool IsBareSpecial(char c) {
    switch (c) {
        case '{':
        case '[':
        case '}':
        case ']':
        case ':':
        case ',':
        case '"':
        case ' ':
        case '\t':
        case '\r':
        case '\n':
        case '\\':
            return true;
        default:
            return false;
    }
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

class Parser {
  public:
    explicit Parser(std::string_view aText) : m_Text(aText) {}

    JSONNodeRef Run() {
        const std::string_view text = m_Text;
        const std::size_t size = text.size();
        for (std::size_t i = 0; i < size; ++i) {
            const char c = text[i];
            if (m_QuoteMode) {
                switch (c) {
                    case '"':
                        m_QuoteMode = false;
                        break;
                    case '\\':
                        i = Escape(i);
                        break;
                    case '\r':
                    case '\n':
                        break;
                    default: {
                        // The run of plain characters up to the next one that matters.
                        std::size_t end = i + 1;
                        while (end < size && !IsQuotedSpecial(text[end])) {
                            ++end;
                        }
                        m_Token.append(text.data() + i, end - i);
                        i = end - 1;
                        break;
                    }
                }
                continue;
            }
            switch (c) {
                case '{':
                case '[':
                    Open(c == '{');
                    break;
                case '}':
                case ']':
                    if (m_Stack.empty()) {
                        throw JSONException(kTooManyClosing);
                    }
                    m_Stack.pop_back();
                    if (!m_Token.empty() || m_Quoted) {
                        AddElement();
                    }
                    m_Quoted = false;
                    m_Name.clear();
                    m_Token.clear();
                    if (m_Stack.empty()) {
                        return m_Root;  // nothing after the root's closing bracket is read
                    }
                    m_Context = m_Stack.back();
                    break;
                case ':':
                    m_Name = m_Token;
                    m_Token.clear();
                    m_Quoted = false;
                    break;
                case ',':
                    if (!m_Token.empty() || m_Quoted) {
                        AddElement();
                    }
                    m_Name.clear();
                    m_Token.clear();
                    m_Quoted = false;
                    break;
                case '"':
                    m_QuoteMode = true;
                    m_Quoted = true;
                    break;
                case ' ':
                case '\t':
                case '\r':
                case '\n':
                    break;
                case '\\':
                    // Skipped with the character after it (all of its UTF-8 bytes).
                    if (i + 1 < size) {
                        ++i;
                        while (i + 1 < size && IsContinuation(text[i + 1])) {
                            ++i;
                        }
                    }
                    break;
                default: {
                    std::size_t end = i + 1;
                    while (end < size && !IsBareSpecial(text[end])) {
                        ++end;
                    }
                    m_Token.append(text.data() + i, end - i);
                    i = end - 1;
                    break;
                }
            }
        }
        if (m_QuoteMode) {
            throw JSONException(kQuotesMessedUp);
        }
        return m_Root;
    }

  private:
    void Open(bool aObject) {
        JSONNodeRef container = aObject ? JSONNodeRef(std::make_shared<JSONObject>())
                                        : JSONNodeRef(std::make_shared<JSONArray>());
        if (m_Context) {
            m_Context->Add(m_Name, container);
        }
        if (!m_Root) {
            m_Root = container;
        }
        m_Stack.push_back(container);
        m_Name.clear();
        m_Token.clear();
        m_Context = std::move(container);
    }

    // Handles the escape whose backslash is at aAt; returns the index of its last character.
    std::size_t Escape(std::size_t aAt) {
        if (aAt + 1 >= m_Text.size()) {
            throw JSONException(kQuotesMessedUp);  // a backslash cannot close the quotes
        }
        const char next = m_Text[aAt + 1];
        switch (next) {
            case 'b':
                m_Token += '\b';
                return aAt + 1;
            case 'f':
                m_Token += '\f';
                return aAt + 1;
            case 'n':
                m_Token += '\n';
                return aAt + 1;
            case 'r':
                m_Token += '\r';
                return aAt + 1;
            case 't':
                m_Token += '\t';
                return aAt + 1;
            case 'u':
                return UnicodeEscape(aAt);
            default:
                m_Token += next;
                return aAt + 1;
        }
    }

    std::size_t UnicodeEscape(std::size_t aAt) {
        const int unit = ReadUnit(m_Text, aAt + 2);
        if (unit < 0) {
            throw JSONException(kBadUnicodeEscape);
        }
        std::size_t last = aAt + 5;
        std::uint32_t codePoint = static_cast<std::uint32_t>(unit);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate combines with a low one escaped right after it.
            int low = -1;
            if (last + 2 < m_Text.size() && m_Text[last + 1] == '\\' && m_Text[last + 2] == 'u') {
                low = ReadUnit(m_Text, last + 3);
            }
            if (low >= 0xDC00 && low <= 0xDFFF) {
                codePoint = 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                            (static_cast<std::uint32_t>(low) - 0xDC00);
                last += 6;
            } else {
                codePoint = 0xFFFD;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            codePoint = 0xFFFD;
        }
        AppendUtf8(m_Token, codePoint);
        return last;
    }

    // Adds the finished token to the current container under the pending name.
    void AddElement() {
        if (!m_Context) {
            return;  // a value before any container has nowhere to go
        }
        JSONNodeRef value;
        if (m_Quoted) {
            value = std::make_shared<JSONString>(m_Token);
        } else if (EqualsLowerCase(m_Token, "true")) {
            value = std::make_shared<JSONBool>(true);
        } else if (EqualsLowerCase(m_Token, "false")) {
            value = std::make_shared<JSONBool>(false);
        } else if (EqualsLowerCase(m_Token, "null")) {
            return;  // null values are dropped by both containers
        } else if (const auto number = JSONNumber::TryParse(m_Token)) {
            value = std::make_shared<JSONNumber>(*number);
        } else {
            value = std::make_shared<JSONString>(m_Token);
        }
        m_Context->Add(m_Name, value);
    }

    std::string_view m_Text;
    std::vector<JSONNodeRef> m_Stack;
    JSONNodeRef m_Context;
    JSONNodeRef m_Root;
    std::string m_Token;
    std::string m_Name;
    bool m_QuoteMode = false;
    bool m_Quoted = false;
};

}  // namespace

JSONNodeRef JSONNode::Parse(std::string_view aJSON) {
    if (aJSON.empty()) {
        return {};
    }
    if (aJSON.size() >= 2 && aJSON.front() == '"' && aJSON.back() == '"') {
        aJSON = aJSON.substr(1, aJSON.size() - 2);
    }
    return Parser(aJSON).Run();
}

}  // namespace Vorlin::Libs::JSON

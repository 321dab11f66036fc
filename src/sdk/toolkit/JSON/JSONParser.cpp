// The lenient text parser: one pass, an explicit stack of open containers, a token buffer.
#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>

#include "platform/engine/util/Utf8.h"
#include "sdk/toolkit/JSON/JSONArray.h"
#include "sdk/toolkit/JSON/JSONAscii.h"
#include "sdk/toolkit/JSON/JSONBool.h"
#include "sdk/toolkit/JSON/JSONNodeArena.h"
#include "sdk/toolkit/JSON/JSONNumber.h"
#include "sdk/toolkit/JSON/JSONObject.h"
#include "sdk/toolkit/JSON/JSONString.h"

namespace Vorlin::Libs::JSON {

namespace {

constexpr const char* kTooManyClosing = "JSON Parse: Too many closing brackets";
constexpr const char* kQuotesMessedUp = "JSON Parse: Quotation marks seems to be messed up.";
constexpr const char* kBadUnicodeEscape =
    "JSON Parse: Bad \\u escape, four hexadecimal digits needed.";

// The 16-bit unit of the four hexadecimal digits at aText[aAt], or -1.
int ReadUnit(std::string_view aText, std::size_t aAt) {
    if (aAt + 4 > aText.size()) {
        return -1;
    }
    int unit = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const int digit = detail::HexDigitValue(aText[aAt + k]);
        if (digit < 0) {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

// Characters with a meaning inside quotes, and outside them.
struct CharacterClasses {
    bool quoted[256] = {};
    bool bare[256] = {};
    constexpr CharacterClasses() {
        for (const unsigned char c : {'"', '\\', '\r', '\n'}) {
            quoted[c] = true;
        }
        for (const unsigned char c :
             {'{', '[', '}', ']', ':', ',', '"', ' ', '\t', '\r', '\n', '\\'}) {
            bare[c] = true;
        }
    }
};
constexpr CharacterClasses kClasses;

bool IsQuotedSpecial(char c) {
    return kClasses.quoted[static_cast<unsigned char>(c)];
}
bool IsBareSpecial(char c) {
    return kClasses.bare[static_cast<unsigned char>(c)];
}

// Where the run of characters without a meaning inside quotes that goes on at aFrom ends. Eight
// characters are tested at once with bit tricks on the whole word: in the mask, the lowest set
// bit marks the first character that matters (higher ones may be false alarms).
std::size_t QuotedRunEnd(std::string_view aText, std::size_t aFrom) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto zeroBytes = [](std::uint64_t aWord, char aByte) {
        const std::uint64_t bits = aWord ^ (kOnes * static_cast<unsigned char>(aByte));
        return (bits - kOnes) & ~bits & kHighs;
    };
    std::size_t end = aFrom;
    if constexpr (std::endian::native == std::endian::little) {
        while (aText.size() - end >= 8) {
            std::uint64_t word;
            std::memcpy(&word, aText.data() + end, sizeof word);
            const std::uint64_t mask = zeroBytes(word, '"') | zeroBytes(word, '\\') |
                                       zeroBytes(word, '\n') | zeroBytes(word, '\r');
            if (mask != 0) {
                return end + static_cast<std::size_t>(std::countr_zero(mask)) / 8;
            }
            end += 8;
        }
    }
    while (end < aText.size() && !IsQuotedSpecial(aText[end])) {
        ++end;
    }
    return end;
}

bool StartsLikeNumber(std::string_view aToken) {
    const char first = aToken.empty() ? '\0' : aToken.front();
    return (first >= '0' && first <= '9') || first == '-';
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The token being read: a piece of the text itself while it is a single run of it, else a copy
// of its own (after an escape, or when runs join).
class Token {
  public:
    [[nodiscard]] std::string_view View() const noexcept {
        return m_InBuffer ? std::string_view(m_Buffer) : m_Slice;
    }
    [[nodiscard]] bool Empty() const noexcept {
        return m_InBuffer ? m_Buffer.empty() : m_Slice.empty();
    }

    void Append(std::string_view aRun) {
        if (!m_InBuffer && m_Slice.empty()) {
            m_Slice = aRun;
            return;
        }
        Buffer().append(aRun);
    }
    // The token's own copy, to append to.
    std::string& Buffer() {
        if (!m_InBuffer) {
            m_Buffer.assign(m_Slice);
            m_InBuffer = true;
        }
        return m_Buffer;
    }
    // The token as a lasting view: the piece of the text, or its copy moved to the end of
    // aCopies; the token is left empty.
    [[nodiscard]] std::string_view Keep(std::deque<std::string>& aCopies) {
        if (!m_InBuffer) {
            return std::exchange(m_Slice, {});
        }
        aCopies.push_back(std::move(m_Buffer));
        Clear();
        return aCopies.back();
    }
    // Moves the token into aText; the token is left empty.
    void MoveTo(std::string& aText) {
        if (m_InBuffer) {
            aText = std::move(m_Buffer);
        } else {
            aText.assign(m_Slice);
        }
        Clear();
    }

    void Clear() noexcept {
        if (m_InBuffer) {
            m_Buffer.clear();
            m_InBuffer = false;
        }
        m_Slice = {};
    }

  private:
    std::string_view m_Slice;
    std::string m_Buffer;
    bool m_InBuffer = false;
};

// The stacks of a parse. Each thread keeps one between parses, so that a small document does not
// pay for growing them again; a parse that finds it in use (none does today: the parser calls
// nothing that parses) makes its own.
struct ParseStacks {
    struct OpenContainer {
        JSONNode* container;  // held by the root handle or by its entry among the parent's values
        std::size_t firstValue;  // in members or elements, by the container's kind
        bool isObject;
    };

    std::vector<OpenContainer> open;
    // Of every open object, innermost last: the name (in the text or in nameCopies) and value.
    std::vector<std::pair<std::string_view, JSONNodeRef>> members;
    std::deque<std::string> nameCopies;  // names that are not a piece of the text, for members
    std::vector<JSONNodeRef> elements;   // of every open array, innermost last
    bool inUse = false;

    // Empties the stacks (the values left by a failed or unterminated parse go), keeping their
    // storage unless one grew unusually large.
    void Clear() noexcept {
        constexpr std::size_t kKept = 4096;
        open.clear();
        members.clear();
        nameCopies.clear();
        elements.clear();
        if (members.capacity() > kKept) {
            members.shrink_to_fit();
        }
        if (elements.capacity() > kKept) {
            elements.shrink_to_fit();
        }
        if (open.capacity() > kKept) {
            open.shrink_to_fit();
        }
    }
};

// The calling thread's stacks while a parse holds them, or a set of its own.
class StacksLease {
  public:
    StacksLease() {
        thread_local ParseStacks tStacks;
        if (tStacks.inUse) {
            m_Own = std::make_unique<ParseStacks>();
            m_Stacks = m_Own.get();
        } else {
            m_Stacks = &tStacks;
        }
        m_Stacks->inUse = true;
    }
    StacksLease(const StacksLease&) = delete;
    StacksLease& operator=(const StacksLease&) = delete;
    ~StacksLease() {
        m_Stacks->Clear();
        m_Stacks->inUse = false;
    }
    ParseStacks& operator*() const noexcept { return *m_Stacks; }

  private:
    std::unique_ptr<ParseStacks> m_Own;
    ParseStacks* m_Stacks;
};

}  // namespace

// One parse. The values of open containers wait on two stacks shared by all levels (members of
// objects, elements of arrays) and move into their container when it closes, so that its storage
// is allocated once at its final size; as nothing can see a container before it closes, this
// builds the same tree as adding each value at once. Every node comes from the thread's arena (see
// JSONNodeArena).
class JSONParser {
  public:
    explicit JSONParser(std::string_view aText)
        : m_Text(aText),
          m_Arena(detail::JSONNodeArena::ForThisThread()),
          m_Open((*m_Stacks).open),
          m_Members((*m_Stacks).members),
          m_NameCopies((*m_Stacks).nameCopies),
          m_Elements((*m_Stacks).elements) {
        if (m_Arena == nullptr) {
            m_OwnArena = std::make_unique<detail::JSONNodeArena>();
            m_Arena = m_OwnArena.get();
        }
    }

    JSONNodeRef Run() {
        const std::string_view text = m_Text;
        const std::size_t size = text.size();
        for (std::size_t i = 0; i < size; ++i) {
            const char c = text[i];
            switch (c) {
                case '{':
                case '[':
                    Open(c == '{');
                    break;
                case '}':
                case ']':
                    if (m_Open.empty()) {
                        throw JSONException(kTooManyClosing);
                    }
                    if (!m_Token->Empty() || m_Quoted) {
                        AddElement();
                    }
                    Close();
                    m_Quoted = false;
                    m_Name->Clear();
                    m_Token->Clear();
                    if (m_Open.empty()) {
                        // Nothing after the root's closing bracket is read.
                        return std::move(m_Root);
                    }
                    break;
                case ':':
                    std::swap(m_Name, m_Token);  // the token becomes the name
                    m_Token->Clear();
                    m_Quoted = false;
                    break;
                case ',':
                    if (!m_Token->Empty() || m_Quoted) {
                        AddElement();
                    }
                    m_Name->Clear();
                    m_Token->Clear();
                    m_Quoted = false;
                    break;
                case '"':
                    m_Quoted = true;
                    i = ReadQuoted(i + 1);
                    if (i == size) {
                        throw JSONException(kQuotesMessedUp);  // the quotes never close
                    }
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
                    m_Token->Append(text.substr(i, end - i));
                    i = end - 1;
                    break;
                }
            }
        }
        // An unterminated document keeps what was complete; the pending token is lost.
        while (!m_Open.empty()) {
            Close();
        }
        return std::move(m_Root);
    }

  private:
    using OpenContainer = ParseStacks::OpenContainer;

    template <class T, class... Args>
    JSONRef<T> Make(Args&&... aArgs) {
        return std::allocate_shared<T>(detail::JSONNodeArenaAllocator<T>(*m_Arena),
                                       std::forward<Args>(aArgs)...);
    }

    // Adds a value to the innermost open container, which exists.
    void Push(JSONNodeRef aValue) {
        if (m_Open.back().isObject) {
            m_Members.emplace_back(m_Name->Keep(m_NameCopies), std::move(aValue));
        } else {
            m_Elements.push_back(std::move(aValue));
        }
    }

    void Open(bool aObject) {
        JSONNodeRef container =
            aObject ? JSONNodeRef(Make<JSONObject>()) : JSONNodeRef(Make<JSONArray>());
        JSONNode* const node = container.get();
        if (m_Open.empty()) {
            m_Root = std::move(container);
        } else {
            // Kept also when the parent will drop it (an empty name): its values still go into it.
            Push(std::move(container));
        }
        m_Open.push_back(
            OpenContainer{node, aObject ? m_Members.size() : m_Elements.size(), aObject});
        m_Name->Clear();
        m_Token->Clear();
    }

    // Moves the values of the innermost open container into it, under the container's rules.
    void Close() {
        const OpenContainer open = m_Open.back();
        m_Open.pop_back();
        if (open.isObject) {
            const auto first = m_Members.begin() + static_cast<std::ptrdiff_t>(open.firstValue);
            // Scalars met the drop rules when they were read; a container without a name is
            // dropped here.
            static_cast<JSONObject*>(open.container)->PutAll(first, m_Members.end());
            m_Members.erase(first, m_Members.end());
        } else {
            const auto first = m_Elements.begin() + static_cast<std::ptrdiff_t>(open.firstValue);
            auto& list = static_cast<JSONArray*>(open.container)->m_List;
            list.insert(list.end(), std::make_move_iterator(first),
                        std::make_move_iterator(m_Elements.end()));
            m_Elements.erase(first, m_Elements.end());
        }
    }

    // Reads the quoted text from aFrom, just after the opening quote, into the token: line breaks
    // are dropped, escapes resolved. Returns the index of the closing quote, or the size of the
    // text when there is none.
    std::size_t ReadQuoted(std::size_t aFrom) {
        const std::string_view text = m_Text;
        std::size_t i = aFrom;
        while (i < text.size()) {
            switch (text[i]) {
                case '"':
                    return i;
                case '\\':
                    i = Escape(i) + 1;
                    break;
                case '\r':
                case '\n':
                    ++i;
                    break;
                default: {
                    // The run of plain characters up to the next one that matters.
                    const std::size_t end = QuotedRunEnd(text, i + 1);
                    m_Token->Append(text.substr(i, end - i));
                    i = end;
                    break;
                }
            }
        }
        return i;
    }

    // Handles the escape whose backslash is at aAt; returns the index of its last character.
    std::size_t Escape(std::size_t aAt) {
        if (aAt + 1 >= m_Text.size()) {
            throw JSONException(kQuotesMessedUp);  // a backslash cannot close the quotes
        }
        const char next = m_Text[aAt + 1];
        switch (next) {
            case 'b':
                m_Token->Buffer() += '\b';
                return aAt + 1;
            case 'f':
                m_Token->Buffer() += '\f';
                return aAt + 1;
            case 'n':
                m_Token->Buffer() += '\n';
                return aAt + 1;
            case 'r':
                m_Token->Buffer() += '\r';
                return aAt + 1;
            case 't':
                m_Token->Buffer() += '\t';
                return aAt + 1;
            case 'u':
                return UnicodeEscape(aAt);
            default:
                m_Token->Buffer() += next;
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
        Engine::AppendUtf8(m_Token->Buffer(), static_cast<char32_t>(codePoint));
        return last;
    }

    // Adds the finished token to the current container under the pending name.
    void AddElement() {
        if (m_Open.empty()) {
            return;  // a value before any container has nowhere to go
        }
        const bool inObject = m_Open.back().isObject;
        if (inObject && m_Name->Empty()) {
            return;  // an object drops values without a name
        }
        const std::string_view token = m_Token->View();
        if (m_Quoted) {
            if (inObject && token.empty()) {
                return;  // and empty strings
            }
            PushString();
        } else if (double number = 0.0;
                   StartsLikeNumber(token) && JSONNumber::TryParse(token, number)) {
            // A token that starts with a digit or a sign is none of the three words below.
            Push(Make<JSONNumber>(number));
        } else if (detail::EqualsIgnoringCase(token, "true")) {
            Push(Make<JSONBool>(true));
        } else if (detail::EqualsIgnoringCase(token, "false")) {
            Push(Make<JSONBool>(false));
        } else if (detail::EqualsIgnoringCase(token, "null")) {
            return;  // null values are dropped by both containers
        } else if (!StartsLikeNumber(token) && JSONNumber::TryParse(token, number)) {
            Push(Make<JSONNumber>(number));
        } else {
            PushString();
        }
    }

    void PushString() {
        JSONRef<JSONString> value = Make<JSONString>();
        m_Token->MoveTo(value->m_Data);
        Push(std::move(value));
    }

    std::string_view m_Text;
    detail::JSONNodeArena* m_Arena;
    std::unique_ptr<detail::JSONNodeArena> m_OwnArena;  // while the thread's arena is gone
    StacksLease m_Stacks;  // emptied last, after the root has been handed over
    JSONNodeRef m_Root;
    std::vector<OpenContainer>& m_Open;
    std::vector<std::pair<std::string_view, JSONNodeRef>>& m_Members;
    std::deque<std::string>& m_NameCopies;
    std::vector<JSONNodeRef>& m_Elements;
    // The token being read and the pending member name: a ":" turns one into the other.
    Token m_Tokens[2];
    Token* m_Token = &m_Tokens[0];
    Token* m_Name = &m_Tokens[1];
    bool m_Quoted = false;
};

JSONNodeRef JSONNode::Parse(std::string_view aJSON) {
    if (aJSON.empty()) {
        return {};
    }
    if (aJSON.size() >= 2 && aJSON.front() == '"' && aJSON.back() == '"') {
        aJSON = aJSON.substr(1, aJSON.size() - 2);
    }
    return JSONParser(aJSON).Run();
}

}  // namespace Vorlin::Libs::JSON

// The text writer: compact and indented forms, written with an explicit stack so that the depth of
// a document never reaches the call stack.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "sdk/toolkit/JSON/JSONArray.h"
#include "sdk/toolkit/JSON/JSONBasedClass.h"
#include "sdk/toolkit/JSON/JSONBinary.h"
#include "sdk/toolkit/JSON/JSONBool.h"
#include "sdk/toolkit/JSON/JSONNumber.h"
#include "sdk/toolkit/JSON/JSONObject.h"
#include "sdk/toolkit/JSON/JSONString.h"

namespace Vorlin::Libs::JSON {

namespace {

// The letter written after a backslash for each of the seven escaped characters; 0 for the rest.
struct EscapeTable {
    char letter[256] = {};
    constexpr EscapeTable() {
        letter[static_cast<unsigned char>('"')] = '"';
        letter[static_cast<unsigned char>('\\')] = '\\';
        letter[static_cast<unsigned char>('\b')] = 'b';
        letter[static_cast<unsigned char>('\t')] = 't';
        letter[static_cast<unsigned char>('\n')] = 'n';
        letter[static_cast<unsigned char>('\f')] = 'f';
        letter[static_cast<unsigned char>('\r')] = 'r';
    }
};
constexpr EscapeTable kEscapes;

// Whether any of the eight characters in aWord may need an escape: a byte below 14, a double
// quote or a backslash (bit tricks on the whole word; a few false alarms are harmless).
bool MayNeedEscape(std::uint64_t aWord) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto hasZero = [](std::uint64_t aValue) { return (aValue - kOnes) & ~aValue & kHighs; };
    const std::uint64_t below14 = (aWord - kOnes * 14) & ~aWord & kHighs;
    return (below14 | hasZero(aWord ^ (kOnes * '"')) | hasZero(aWord ^ (kOnes * '\\'))) != 0;
}

// Writes aText escaped at aOut, which has room for twice its length; returns the end.
char* WriteEscaped(char* aOut, std::string_view aText) {
    const auto put = [&aOut](char aCharacter) {
        const char letter = kEscapes.letter[static_cast<unsigned char>(aCharacter)];
        if (letter == 0) {
            *aOut++ = aCharacter;
        } else {
            *aOut++ = '\\';
            *aOut++ = letter;
        }
    };
    const char* in = aText.data();
    const char* const end = in + aText.size();
    // Eight characters at a time; a group that needs no escape is copied as it is.
    for (; end - in >= 8; in += 8) {
        std::uint64_t word;
        std::memcpy(&word, in, sizeof word);
        if (!MayNeedEscape(word)) {
            std::memcpy(aOut, in, sizeof word);
            aOut += sizeof word;
            continue;
        }
        for (int i = 0; i < 8; ++i) {
            put(in[i]);
        }
    }
    for (; in < end; ++in) {
        put(*in);
    }
    return aOut;
}

// The text is written through a cursor into a scratch buffer that each thread keeps between
// writes (up to kKeptScratch characters), so that a write neither grows the caller's buffer step
// by step nor clears fresh memory for it; Finish() appends the text to the caller's buffer in one
// piece. A write nested in another (a record's ToJSON writing text) gets a buffer of its own.
class Output {
  public:
    explicit Output(std::string& aOut) : m_Out(aOut), m_Buffer(std::exchange(Spare(), {})) {
        m_Cursor = m_Buffer.data();
        m_Limit = m_Cursor + m_Buffer.size();
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() {
        if (m_Buffer.capacity() <= kKeptScratch) {
            Spare() = std::move(m_Buffer);
        }
    }

    // Appends what was written to the caller's buffer.
    void Finish() {
        m_Out.append(m_Buffer.data(), static_cast<std::size_t>(m_Cursor - m_Buffer.data()));
        m_Cursor = m_Buffer.data();
    }

    // Room for aSize more characters; Advance() to the end of what was written there.
    [[nodiscard]] char* Room(std::size_t aSize) {
        if (static_cast<std::size_t>(m_Limit - m_Cursor) < aSize) {
            Grow(aSize);
        }
        return m_Cursor;
    }
    void Advance(char* aEnd) noexcept { m_Cursor = aEnd; }

    void Put(char aCharacter) {
        *Room(1) = aCharacter;
        ++m_Cursor;
    }
    // A literal text, copied with its length known here.
    template <std::size_t N>
    void PutLiteral(const char (&aText)[N]) {
        std::memcpy(Room(N - 1), aText, N - 1);
        m_Cursor += N - 1;
    }
    void PutBlanks(std::size_t aCount) { m_Cursor = std::fill_n(Room(aCount), aCount, ' '); }

  private:
    static constexpr std::size_t kKeptScratch = std::size_t{1} << 20;

    static std::string& Spare() {
        thread_local std::string spare;
        return spare;
    }

    void Grow(std::size_t aSize) {
        const auto length = static_cast<std::size_t>(m_Cursor - m_Buffer.data());
        m_Buffer.resize(std::max({m_Buffer.size() * 2, length + aSize, std::size_t{256}}));
        m_Cursor = m_Buffer.data() + length;
        m_Limit = m_Buffer.data() + m_Buffer.size();
    }

    std::string& m_Out;
    std::string m_Buffer;
    char* m_Cursor = nullptr;  // the end of what was written
    char* m_Limit = nullptr;   // the end of the room made
};

}  // namespace

class JSONWriter {
  public:
    JSONWriter(std::string& aOut, int aIndentInc, JSON_TEXTMODE aMode)
        : m_Out(aOut),
          m_Increment(aIndentInc > 0 ? static_cast<std::size_t>(aIndentInc) : 0),
          m_Compact(aMode == JSON_TEXTMODE::Compact),
          m_Stack(std::exchange(SpareStack(), {})) {}
    JSONWriter(const JSONWriter&) = delete;
    JSONWriter& operator=(const JSONWriter&) = delete;
    ~JSONWriter() {
        // The frames' storage goes back for the thread's next write (a nested write made its own).
        m_Stack.clear();
        if (m_Stack.capacity() <= kKeptFrames) {
            SpareStack() = std::move(m_Stack);
        }
    }

    void Write(const JSONNode& aRoot, std::size_t aIndent) {
        try {
            if (IsFramed(&aRoot)) {
                Begin(&aRoot, nullptr, aIndent, m_Compact);
            } else {
                m_Out.Advance(WriteScalar(m_Out.Room(ScalarRoom(&aRoot)), &aRoot));
            }
            while (!m_Stack.empty()) {
                Step();
            }
        } catch (...) {
            m_Out.Finish();  // what was written stays in the caller's buffer
            throw;
        }
        m_Out.Finish();
    }

  private:
    struct Frame {
        // Holds the container (or a record's object) while it is written, from when the first
        // record's ToJSON is called (which may change the tree) or from the start for a record's
        // object. Until then the container is held where `holder` points: its entry among its
        // parent's values, which nothing can change before a ToJSON runs; null for the root.
        JSONNodeRef keep;
        const JSONNodeRef* holder;
        const JSONNode* origin;  // the node met in the tree: the container or the record
        const JSONNode* container;
        std::size_t index;
        std::size_t indent;
        bool compact;
    };

    static constexpr std::size_t kKeptFrames = 4096;

    static std::vector<Frame>& SpareStack() {
        thread_local std::vector<Frame> spare;
        return spare;
    }

    // Nodes written through a frame of their own: containers and records.
    static bool IsFramed(const JSONNode* aNode) {
        return aNode != nullptr &&
               (aNode->m_Kind == JSONNode::Kind::Object || aNode->m_Kind == JSONNode::Kind::Array ||
                aNode->m_Kind == JSONNode::Kind::Record);
    }

    // The most characters a node that is not framed writes (null writes "null").
    static std::size_t ScalarRoom(const JSONNode* aNode) {
        if (aNode == nullptr) {
            return 4;
        }
        switch (aNode->m_Kind) {
            case JSONNode::Kind::String:
                return 2 * static_cast<const JSONString*>(aNode)->m_Data.size() + 2;
            case JSONNode::Kind::Number:
                return JSONNumber::kLongestText;
            case JSONNode::Kind::Binary:
                return static_cast<const JSONBinary*>(aNode)->_value.size();
            default:
                return 5;  // true, false, null
        }
    }

    // Writes a node that is not framed at aOut, where ScalarRoom(aNode) characters are free.
    static char* WriteScalar(char* aOut, const JSONNode* aNode) {
        const auto literal = [&aOut](std::string_view aText) {
            std::memcpy(aOut, aText.data(), aText.size());
            return aOut + aText.size();
        };
        if (aNode == nullptr) {
            return literal("null");
        }
        switch (aNode->m_Kind) {
            case JSONNode::Kind::String:
                *aOut++ = '"';
                aOut = WriteEscaped(aOut, static_cast<const JSONString*>(aNode)->m_Data);
                *aOut++ = '"';
                return aOut;
            case JSONNode::Kind::Number:
                return JSONNumber::WriteText(aOut, static_cast<const JSONNumber*>(aNode)->m_Data);
            case JSONNode::Kind::Boolean:
                return literal(static_cast<const JSONBool*>(aNode)->m_Data ? "true" : "false");
            case JSONNode::Kind::Binary:
                return literal(static_cast<const JSONBinary*>(aNode)->_value);
            default:
                return literal("null");  // JSONNull and placeholders
        }
    }

    // Begins a container or a record's object: its frame is pushed. Returns false for a record
    // without an object, written as null. aHolder is the node's entry in its parent, null for the
    // root.
    bool Begin(const JSONNode* aNode, const JSONNodeRef* aHolder, std::size_t aIndent,
               bool aCompact) {
        if (aNode->m_Kind != JSONNode::Kind::Record) {
            Push(aNode, aNode, aHolder, {}, aIndent, aCompact);
            return true;
        }
        // ToJSON may change the tree it sits in: everything being written is held first.
        Pin();
        const JSONNodeRef record = aHolder != nullptr ? *aHolder : aNode->Self();
        JSONObjectRef json = static_cast<const JSONBasedClass*>(aNode)->ToJSON();
        if (!json) {
            m_Out.PutLiteral("null");
            return false;
        }
        const JSONNode* container = json.get();
        Push(aNode, container, nullptr, JSONNodeRef(std::move(json)), aIndent, aCompact);
        return true;
    }

    // Makes every frame hold its container.
    void Pin() {
        for (; m_Pinned < m_Stack.size(); ++m_Pinned) {
            Frame& frame = m_Stack[m_Pinned];
            if (!frame.keep) {
                frame.keep = frame.holder != nullptr ? *frame.holder : frame.container->Self();
            }
        }
    }

    void Push(const JSONNode* aOrigin, const JSONNode* aContainer, const JSONNodeRef* aHolder,
              JSONNodeRef aKeep, std::size_t aIndent, bool aCompact) {
        const bool isObject = aContainer->m_Kind == JSONNode::Kind::Object;
        const bool isInline = isObject ? static_cast<const JSONObject*>(aContainer)->m_Inline
                                       : static_cast<const JSONArray*>(aContainer)->m_Inline;
        // A tree that contains itself would be written for ever. Its path repeats, so comparing
        // each new node with the one at the last power-of-two depth finds it (Brent's method).
        const std::size_t depth = m_Stack.size();
        if (depth > m_Checkpoint && m_Stack[m_Checkpoint].origin == aOrigin) {
            throw JSONException("JSON Write: the document contains itself");
        }
        m_Out.Put(isObject ? '{' : '[');
        m_Stack.push_back(Frame{std::move(aKeep), aHolder, aOrigin, aContainer, 0, aIndent,
                                aCompact || isInline});
        if (depth == 2 * m_Checkpoint || (m_Checkpoint == 0 && depth == 1)) {
            m_Checkpoint = depth;
        }
    }

    // Writes the innermost frame's next members or elements, up to the end of the container
    // (which it closes) or up to a framed node inside it (which it begins). Each member or
    // element is written in one piece of room: what goes before it, its key, a scalar value.
    void Step() {
        Frame& frame = m_Stack.back();
        const bool compact = frame.compact;
        const std::size_t childIndent = frame.indent + m_Increment;
        const std::size_t leadRoom = compact ? 1 : childIndent + 2;
        if (frame.container->m_Kind == JSONNode::Kind::Object) {
            const auto& members = static_cast<const JSONObject*>(frame.container)->m_Dict;
            while (frame.index < members.size()) {
                const JSONObject::Member& member = members[frame.index];
                const JSONNode* const value = member.second.get();
                const bool framed = IsFramed(value);
                char* at = m_Out.Room(leadRoom + 2 * member.first.size() + 5 +
                                      (framed ? 0 : ScalarRoom(value)));
                at = WriteLead(at, frame.index++, compact, childIndent);
                at = WriteKey(at, member.first, compact);
                if (!framed) {
                    m_Out.Advance(WriteScalar(at, value));
                    continue;
                }
                m_Out.Advance(at);
                if (Begin(value, &member.second, childIndent, compact)) {
                    return;  // on to the new frame; `frame` may have moved
                }
            }
        } else {
            const auto& elements = static_cast<const JSONArray*>(frame.container)->m_List;
            while (frame.index < elements.size()) {
                const JSONNodeRef& element = elements[frame.index];
                const JSONNode* const value = element.get();
                const bool framed = IsFramed(value);
                char* at = m_Out.Room(leadRoom + (framed ? 0 : ScalarRoom(value)));
                at = WriteLead(at, frame.index++, compact, childIndent);
                if (!framed) {
                    m_Out.Advance(WriteScalar(at, value));
                    continue;
                }
                m_Out.Advance(at);
                if (Begin(value, &element, childIndent, compact)) {
                    return;
                }
            }
        }
        if (!compact) {
            m_Out.Put('\n');
            m_Out.PutBlanks(frame.indent);
        }
        m_Out.Put(frame.container->m_Kind == JSONNode::Kind::Object ? '}' : ']');
        m_Stack.pop_back();
        m_Pinned = std::min(m_Pinned, m_Stack.size());
        while (m_Checkpoint > 0 && m_Checkpoint >= m_Stack.size()) {
            m_Checkpoint /= 2;
        }
    }

    // What goes before the member or element at aIndex: a comma, and in indented mode a line
    // break and the indent.
    static char* WriteLead(char* aOut, std::size_t aIndex, bool aCompact, std::size_t aIndent) {
        if (aIndex > 0) {
            *aOut++ = ',';
        }
        if (!aCompact) {
            *aOut++ = '\n';
            aOut = std::fill_n(aOut, aIndent, ' ');
        }
        return aOut;
    }

    // A member's quoted key and the colon: ":" in compact mode, " : " in indented mode.
    static char* WriteKey(char* aOut, std::string_view aKey, bool aCompact) {
        *aOut++ = '"';
        aOut = WriteEscaped(aOut, aKey);
        *aOut++ = '"';
        if (aCompact) {
            *aOut++ = ':';
            return aOut;
        }
        return std::copy_n(" : ", 3, aOut);
    }

    Output m_Out;
    std::size_t m_Increment;
    bool m_Compact;
    std::vector<Frame> m_Stack;
    std::size_t m_Checkpoint = 0;  // depth of the node new ones are compared with
    std::size_t m_Pinned = 0;      // frames at the bottom of the stack that hold their container
};

void JSONNode::WriteToStringBuilder(std::string& aStringBuilder, int aIndent, int aIndentInc,
                                    JSON_TEXTMODE aMode) const {
    JSONWriter writer(aStringBuilder, aIndentInc, aMode);
    writer.Write(*this, aIndent > 0 ? static_cast<std::size_t>(aIndent) : 0);
}

std::string JSONNode::Escape(std::string_view aText) {
    std::string out(2 * aText.size(), '\0');
    out.resize(static_cast<std::size_t>(WriteEscaped(out.data(), aText) - out.data()));
    return out;
}

}  // namespace Vorlin::Libs::JSON

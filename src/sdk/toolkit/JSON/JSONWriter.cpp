// The text writer: compact and indented forms, written with an explicit stack so that the depth of
// a document never reaches the call stack.
#include "sdk/toolkit/JSON/JSONArray.h"
#include "sdk/toolkit/JSON/JSONBasedClass.h"
#include "sdk/toolkit/JSON/JSONBinary.h"
#include "sdk/toolkit/JSON/JSONBool.h"
#include "sdk/toolkit/JSON/JSONNumber.h"
#include "sdk/toolkit/JSON/JSONObject.h"
#include "sdk/toolkit/JSON/JSONString.h"

namespace Vorlin::Libs::JSON {

namespace {

void AppendEscaped(std::string& aOut, std::string_view aText) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < aText.size(); ++i) {
        char escaped = 0;
        switch (aText[i]) {
            case '"':
                escaped = '"';
                break;
            case '\\':
                escaped = '\\';
                break;
            case '\b':
                escaped = 'b';
                break;
            case '\t':
                escaped = 't';
                break;
            case '\n':
                escaped = 'n';
                break;
            case '\f':
                escaped = 'f';
                break;
            case '\r':
                escaped = 'r';
                break;
            default:
                continue;
        }
        aOut.append(aText.data() + run, i - run);
        aOut.push_back('\\');
        aOut.push_back(escaped);
        run = i + 1;
    }
    aOut.append(aText.data() + run, aText.size() - run);
}

}  // namespace

class JSONWriter {
  public:
    JSONWriter(std::string& aOut, int aIndentInc, JSON_TEXTMODE aMode)
        : m_Out(aOut),
          m_Increment(aIndentInc > 0 ? static_cast<std::size_t>(aIndentInc) : 0),
          m_Compact(aMode == JSON_TEXTMODE::Compact) {}

    void Write(const JSONNode& aRoot, std::size_t aIndent) {
        Begin(&aRoot, aRoot.Self(), aIndent, m_Compact);
        while (!m_Stack.empty()) {
            Step();
        }
    }

  private:
    struct Frame {
        JSONNodeRef keep;        // holds the container (or a record's object) while it is written
        const JSONNode* origin;  // the node met in the tree: the container or the record
        const JSONNode* container;
        std::size_t index;
        std::size_t indent;
        bool compact;
    };

    void Begin(const JSONNode* aNode, JSONNodeRef aHolder, std::size_t aIndent, bool aCompact) {
        if (aNode == nullptr) {
            m_Out += "null";
            return;
        }
        switch (aNode->m_Kind) {
            case JSONNode::Kind::String:
                m_Out += '"';
                AppendEscaped(m_Out, static_cast<const JSONString*>(aNode)->m_Data);
                m_Out += '"';
                return;
            case JSONNode::Kind::Number:
                JSONNumber::AppendText(m_Out, static_cast<const JSONNumber*>(aNode)->m_Data);
                return;
            case JSONNode::Kind::Boolean:
                m_Out += static_cast<const JSONBool*>(aNode)->m_Data ? "true" : "false";
                return;
            case JSONNode::Kind::NullValue:
            case JSONNode::Kind::None:
                m_Out += "null";
                return;
            case JSONNode::Kind::Binary:
                m_Out += static_cast<const JSONBinary*>(aNode)->_value;
                return;
            case JSONNode::Kind::Object:
            case JSONNode::Kind::Array:
                Push(aNode, aNode, std::move(aHolder), aIndent, aCompact);
                return;
            case JSONNode::Kind::Record: {
                JSONObjectRef json = static_cast<const JSONBasedClass*>(aNode)->ToJSON();
                if (!json) {
                    m_Out += "null";
                    return;
                }
                const JSONNode* container = json.get();
                Push(aNode, container, JSONNodeRef(std::move(json)), aIndent, aCompact);
                return;
            }
        }
    }

    void Push(const JSONNode* aOrigin, const JSONNode* aContainer, JSONNodeRef aHolder,
              std::size_t aIndent, bool aCompact) {
        const bool isObject = aContainer->m_Kind == JSONNode::Kind::Object;
        const bool isInline = isObject ? static_cast<const JSONObject*>(aContainer)->m_Inline
                                       : static_cast<const JSONArray*>(aContainer)->m_Inline;
        // A tree that contains itself would be written for ever. Its path repeats, so comparing
        // each new node with the one at the last power-of-two depth finds it (Brent's method).
        const std::size_t depth = m_Stack.size();
        if (depth > m_Checkpoint && m_Stack[m_Checkpoint].origin == aOrigin) {
            throw JSONException("JSON Write: the document contains itself");
        }
        m_Out += isObject ? '{' : '[';
        m_Stack.push_back(
            Frame{std::move(aHolder), aOrigin, aContainer, 0, aIndent, aCompact || isInline});
        if (depth == 2 * m_Checkpoint || (m_Checkpoint == 0 && depth == 1)) {
            m_Checkpoint = depth;
        }
    }

    void Step() {
        Frame& frame = m_Stack.back();
        const bool isObject = frame.container->m_Kind == JSONNode::Kind::Object;
        const std::size_t count =
            isObject ? static_cast<const JSONObject*>(frame.container)->m_Dict.size()
                     : static_cast<const JSONArray*>(frame.container)->m_List.size();
        if (frame.index >= count) {
            if (!frame.compact) {
                m_Out += '\n';
                m_Out.append(frame.indent, ' ');
            }
            m_Out += isObject ? '}' : ']';
            m_Stack.pop_back();
            while (m_Checkpoint > 0 && m_Checkpoint >= m_Stack.size()) {
                m_Checkpoint /= 2;
            }
            return;
        }
        if (frame.index > 0) {
            m_Out += ',';
        }
        const std::size_t childIndent = frame.indent + m_Increment;
        const bool compact = frame.compact;
        if (!compact) {
            m_Out += '\n';
            m_Out.append(childIndent, ' ');
        }
        JSONNodeRef child;
        if (isObject) {
            const JSONObject::Member& member =
                static_cast<const JSONObject*>(frame.container)->m_Dict[frame.index];
            m_Out += '"';
            AppendEscaped(m_Out, member.first);
            m_Out += compact ? "\":" : "\" : ";
            child = member.second;
        } else {
            child = static_cast<const JSONArray*>(frame.container)->m_List[frame.index];
        }
        ++frame.index;
        const JSONNode* node = child.get();
        Begin(node, std::move(child), childIndent, compact);  // may grow the stack
    }

    std::string& m_Out;
    std::size_t m_Increment;
    bool m_Compact;
    std::vector<Frame> m_Stack;
    std::size_t m_Checkpoint = 0;  // depth of the node new ones are compared with
};

void JSONNode::WriteToStringBuilder(std::string& aStringBuilder, int aIndent, int aIndentInc,
                                    JSON_TEXTMODE aMode) const {
    JSONWriter writer(aStringBuilder, aIndentInc, aMode);
    writer.Write(*this, aIndent > 0 ? static_cast<std::size_t>(aIndent) : 0);
}

std::string JSONNode::Escape(std::string_view aText) {
    std::string out;
    out.reserve(aText.size() + aText.size() / 10);
    AppendEscaped(out, aText);
    return out;
}

}  // namespace Vorlin::Libs::JSON

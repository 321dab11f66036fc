/*
 * Combines JSON trees and carries images through JSON. Fuse gathers members into a new object,
 * while both Merge forms change the base tree in place through Merger, which walks pairs of
 * matching containers on its own stack. Each Step handles one member or element and may push a
 * deeper pair, which is finished before the outer one resumes. The two texture functions are
 * counterparts, with the image held as text.
 */
#include "sdk/toolkit/JSON/JSONExtensions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/util/Base64.h"
#include "sdk/toolkit/Extensions/ImageExtensions.h"

namespace Vorlin::Tools::Extensions::JSONExtensions {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONArrayRef;
using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

JSONObjectRef Fuse(const std::vector<JSONObjectRef>& enumerable) {
    auto fused = JSONObject::Create();
    for (const JSONObjectRef& object : enumerable) {
        if (!object) {
            continue;
        }
        for (const auto& [key, value] : object->Members()) {
            fused->Add(key, value);
        }
    }
    return fused;
}

namespace {

// The recursive merge, run over an explicit stack in the same order.
class Merger {
  public:
    explicit Merger(bool aReplace) : m_Replace(aReplace) {}

    void Run(const JSONNodeRef& aBase, const JSONNodeRef& aIncoming) {
        Push(aBase, aIncoming);
        while (!m_Stack.empty()) {
            Step();
        }
    }

  private:
    struct Frame {
        JSONNodeRef base;
        JSONNodeRef incoming;
        std::size_t index;
        std::size_t end;  // the incoming count when the frame began
    };

    void Push(const JSONNodeRef& aBase, const JSONNodeRef& aIncoming) {
        // Trees that contain themselves would be merged for ever; their path of pairs repeats,
        // so each new pair is compared with the one at the last power-of-two depth.
        const std::size_t depth = m_Stack.size();
        // A repeating path is caught once the checkpoint lies on it, at the cost of one comparison
        // per push instead of a scan of the stack. Depths 1, 2, 4 and 8 become the checkpoint in
        // turn, so a pair at depth 6 is compared with the one at depth 4.
        if (depth > m_Checkpoint && m_Stack[m_Checkpoint].base.get() == aBase.get() &&
            m_Stack[m_Checkpoint].incoming.get() == aIncoming.get()) {
            return;  // this pair is already being merged further up
        }
        m_Stack.push_back(Frame{aBase, aIncoming, 0, static_cast<std::size_t>(aIncoming->Count())});
        if (depth == 2 * m_Checkpoint || (m_Checkpoint == 0 && depth == 1)) {
            m_Checkpoint = depth;
        }
    }

    void Pop() {
        m_Stack.pop_back();
        // The checkpoint must index a live frame: popping from 5 frames to 4 takes it from 4 back
        // to 2.
        while (m_Checkpoint > 0 && m_Checkpoint >= m_Stack.size()) {
            m_Checkpoint /= 2;
        }
    }

    void Step() {
        // Push may reallocate the stack, so this reference must not be used after it.
        Frame& frame = m_Stack.back();
        const std::size_t count = static_cast<std::size_t>(frame.incoming->Count());
        // The first test ignores elements added during the merge, so [1, 2] merged into itself
        // without replace ends as [1, 2, 1, 2]; the second covers an incoming container that has
        // shrunk meanwhile.
        if (frame.index >= frame.end || frame.index >= count) {
            Pop();
            return;
        }
        // Advanced before the work, so the frame resumes at the next entry once a pushed pair is
        // done.
        const std::size_t i = frame.index++;
        const JSONNodeRef base = frame.base;
        if (base->IsObject()) {
            auto& baseObject = static_cast<JSONObject&>(*base);
            const auto& incoming = static_cast<const JSONObject&>(*frame.incoming);
            const std::string key = incoming.Members()[i].first;
            const JSONNodeRef value = incoming.Members()[i].second;
            if (!baseObject.Has(key)) {
                baseObject.Set(key, value);
                return;
            }
            const JSONNodeRef existing = baseObject.Get(key);
            if (existing->IsObject() && value->IsObject()) {
                Push(existing, value);
            } else if (existing->IsArray() && value->IsArray() && !m_Replace) {
                // With replace set, a nested array is taken whole by the branch below; only a
                // top-level array gets element-by-element replacement.
                Push(existing, value);
            } else if (m_Replace) {
                baseObject.Set(key, value);
            }
            return;
        }
        // Both sides are arrays here, because pairs are pushed only object with object or array
        // with array.
        auto& baseArray = static_cast<JSONArray&>(*base);
        const JSONNodeRef value = static_cast<const JSONArray&>(*frame.incoming).Elements()[i];
        const auto& elements = baseArray.Elements();
        const JSONNodeRef existing = i < elements.size() ? elements[i] : JSONNodeRef();
        if (existing && existing->IsObject() && value->IsObject()) {
            Push(existing, value);
        } else if (m_Replace) {
            // Merging [3] into [1, 2] gives [3, 2]; past the base's end Set appends, so [3, 4]
            // into [1] gives [3, 4].
            baseArray.Set(static_cast<int>(i), value);
        } else {
            baseArray.Add(value);
        }
    }

    bool m_Replace;
    std::vector<Frame> m_Stack;
    std::size_t m_Checkpoint = 0;
};

}  // namespace

JSONObjectRef Merge(const JSONObjectRef& baseObject, const JSONObjectRef& newObject, bool replace) {
    if (baseObject && newObject) {
        Merger(replace).Run(baseObject, newObject);
    }
    return baseObject;
}

JSONArrayRef Merge(const JSONArrayRef& baseArray, const JSONArrayRef& newArray, bool replace) {
    if (baseArray && newArray) {
        Merger(replace).Run(baseArray, newArray);
    }
    return baseArray;
}

JSONObjectRef ConvertToJSON(const Engine::Texture2D& texture) {
    auto json = JSONObject::Create();
    json->Add("width", texture.width());
    json->Add("height", texture.height());
    // Base64 lets the binary image fit in a JSON string.
    json->Add("texture", Engine::Base64Encode(ImageExtensions::GetBytes(texture)));
    return json;
}

std::shared_ptr<Engine::Texture2D> ConvertToTexture(const JSONObjectRef& json) {
    if (!json) {
        return nullptr;
    }
    // Read as every record reads them (a missing size is added as 0); the image decides the size,
    // so a forged size never makes the texture allocate.
    static_cast<void>(json["width"].AsInt());
    static_cast<void>(json["height"].AsInt());
    const auto bytes = Engine::Base64Decode(json["texture"].Value());
    if (!bytes) {
        return nullptr;
    }
    return ImageExtensions::LoadTexture(*bytes);
}

}  // namespace Vorlin::Tools::Extensions::JSONExtensions

#include "sdk/toolkit/JSON/JSONExtensions.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
        while (m_Checkpoint > 0 && m_Checkpoint >= m_Stack.size()) {
            m_Checkpoint /= 2;
        }
    }

    void Step() {
        Frame& frame = m_Stack.back();
        const std::size_t count = static_cast<std::size_t>(frame.incoming->Count());
        if (frame.index >= frame.end || frame.index >= count) {
            Pop();
            return;
        }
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
                Push(existing, value);
            } else if (m_Replace) {
                baseObject.Set(key, value);
            }
            return;
        }
        auto& baseArray = static_cast<JSONArray&>(*base);
        const JSONNodeRef value = static_cast<const JSONArray&>(*frame.incoming).Elements()[i];
        const auto& elements = baseArray.Elements();
        const JSONNodeRef existing = i < elements.size() ? elements[i] : JSONNodeRef();
        if (existing && existing->IsObject() && value->IsObject()) {
            Push(existing, value);
        } else if (m_Replace) {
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

namespace {

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ToBase64(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const std::uint32_t chunk = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                                    (left > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                                    (left > 2 ? static_cast<std::uint32_t>(bytes[i + 2]) : 0);
        text += kBase64Alphabet[(chunk >> 18) & 0x3F];
        text += kBase64Alphabet[(chunk >> 12) & 0x3F];
        text += left > 1 ? kBase64Alphabet[(chunk >> 6) & 0x3F] : '=';
        text += left > 2 ? kBase64Alphabet[chunk & 0x3F] : '=';
    }
    return text;
}

// Strict: only the alphabet, in groups of four, with padding at the end only.
std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    static constexpr std::array<int, 256> values = [] {
        std::array<int, 256> table{};
        table.fill(-1);
        for (std::size_t i = 0; i < kBase64Alphabet.size(); ++i) {
            table[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<int>(i);
        }
        return table;
    }();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        std::uint32_t chunk = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            if (c == '=' && last && j >= 2) {
                ++padding;
                chunk <<= 6;
                continue;
            }
            const int value = values[static_cast<unsigned char>(c)];
            if (value < 0 || padding > 0) {
                return std::nullopt;
            }
            chunk = (chunk << 6) | static_cast<std::uint32_t>(value);
        }
        bytes.push_back(static_cast<std::uint8_t>(chunk >> 16));
        if (padding < 2) {
            bytes.push_back(static_cast<std::uint8_t>(chunk >> 8));
        }
        if (padding < 1) {
            bytes.push_back(static_cast<std::uint8_t>(chunk));
        }
    }
    return bytes;
}

}  // namespace

JSONObjectRef ConvertToJSON(const Engine::Texture2D& texture) {
    auto json = JSONObject::Create();
    json->Add("width", texture.width());
    json->Add("height", texture.height());
    json->Add("texture", ToBase64(ImageExtensions::GetBytes(texture)));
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
    const auto bytes = FromBase64(json["texture"].Value());
    if (!bytes) {
        return nullptr;
    }
    return ImageExtensions::LoadTexture(*bytes);
}

}  // namespace Vorlin::Tools::Extensions::JSONExtensions

/*
 * Turns a cache entry into JSON or compact text and back, and decides whether it is still fresh.
 * Init reads the parsed form and normalises its data, while ToJSON and AppendStoredText write the
 * same three members, so a change to the stored shape has to be made in all three. Expiry is
 * worked out on demand from the cache's clock; nothing here removes an expired entry.
 */
#include "sdk/environment/Cache/CachedData.h"

#include <utility>

#include "sdk/environment/Cache/DataCache.h"

namespace Vorlin::Services::DevTools::Cache {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

// FromCache stays false for an entry built here, so ConvertToList and Extract take its elements as
// the records themselves instead of converting them from JSON.
CachedData::CachedData(JSONNodeRef data, std::int64_t lifetime, double date)
    : m_Data(std::move(data)), _lifetime(lifetime), _date(date) {}

// Data's own destructor releases its tree without recursion.
CachedData::~CachedData() = default;

// Moving the reference out first leaves the entry without data, so its tree is handed over once
// and the destructor has nothing left to release.
void CachedData::TakeChildren(std::vector<JSONNodeRef>& aOut) noexcept {
    JSONNodeRef data = std::move(m_Data);
    CollectOwned(data, aOut);
}

void CachedData::Init(const JSONObjectRef& json) {
    if (!json) {
        throw Libs::JSON::JSONException("a cache entry must be a JSON object");
    }
    m_Data = json->Get("data");
    _lifetime = json["lifetime"].ToLong();
    _date = json["date"].ToDouble();
    m_FromCache = true;
    // A JSON null is stored as an empty reference, which lets IsValid and ToJSON test the pointer
    // alone.
    if (m_Data.IsNullLike()) {
        m_Data = nullptr;
        return;
    }
    // Readers expect an array, so {"a":1} becomes [{"a":1}].
    if (m_Data->IsObject()) {
        auto array = JSONArray::Create();
        array->Add(m_Data);
        m_Data = array;
    } else if (!m_Data->IsArray()) {
        // Anything else is read through its text: the string "[1,2]" becomes an array of two
        // numbers.
        JSONNodeRef parsed = JSONNode::Parse(m_Data->Value());
        m_Data = parsed.IsNullLike() ? JSONNodeRef() : parsed;
    }
}

JSONObjectRef CachedData::ToJSON() const {
    auto json = JSONObject::Create();
    if (m_Data) {
        json->Set("data", m_Data);
    }
    json->Set("lifetime", JSONNodeRef(static_cast<double>(_lifetime)));
    json->Set("date", JSONNodeRef(_date));
    return json;
}

namespace {

// A key without special characters is appended as it is, which spares the temporary string that
// Escape returns.
void AppendKey(std::string& text, const std::string& key) {
    text += '"';
    if (key.find_first_of("\"\\\b\t\n\f\r") == std::string::npos) {
        text += key;
    } else {
        text += JSONNode::Escape(key);
    }
    text += "\":";
}

// The compact text of an entry's data. Arrays of plain objects, the usual shape, are written
// level by level here, each member's value by the model's writer; anything else by the writer.
void AppendData(std::string& text, const JSONNode& data) {
    if (!data.IsArray()) {
        data.WriteToStringBuilder(text, 0, 0, Libs::JSON::JSON_TEXTMODE::Compact);
        return;
    }
    text += '[';
    bool first = true;
    for (const JSONNodeRef& element : static_cast<const JSONArray&>(data).Elements()) {
        if (!first) {
            text += ',';
        }
        first = false;
        if (!element || !element->IsObject()) {
            element ? element->WriteToStringBuilder(text, 0, 0, Libs::JSON::JSON_TEXTMODE::Compact)
                    : void(text += "null");
            continue;
        }
        text += '{';
        bool firstMember = true;
        for (const auto& [key, value] : static_cast<const JSONObject&>(*element).Members()) {
            if (!firstMember) {
                text += ',';
            }
            firstMember = false;
            AppendKey(text, key);
            if (value) {
                value->WriteToStringBuilder(text, 0, 0, Libs::JSON::JSON_TEXTMODE::Compact);
            } else {
                text += "null";
            }
        }
        text += '}';
    }
    text += ']';
}

}  // namespace

std::string CachedData::StoredText() const {
    std::string text;
    AppendStoredText(text);
    return text;
}

void CachedData::AppendStoredText(std::string& text) const {
    text += '{';
    // Without data the member is left out altogether; the comma can follow it unconditionally
    // because "lifetime" comes next in either case.
    if (!m_Data.IsNullLike()) {
        text += "\"data\":";
        AppendData(text, *m_Data);
        text += ',';
    }
    text += "\"lifetime\":";
    Libs::JSON::JSONNumber::AppendText(text, static_cast<double>(_lifetime));
    text += ",\"date\":";
    Libs::JSON::JSONNumber::AppendText(text, _date);
    text += '}';
}

bool CachedData::IsValid() const {
    if (!m_Data) {
        return false;
    }
    if (_lifetime < 0) {
        return true;
    }
    // The limit itself is already expired: with date 5000 and lifetime 1000 the entry is valid at
    // 5999 and not at 6000. A clock set back before the date gives a negative age, which counts as
    // valid.
    return DataCache::GetTimeStamp() - _date < static_cast<double>(_lifetime);
}

bool CachedData::IsValid(JSONNodeRef& data) const {
    const bool valid = IsValid();
    data = valid ? m_Data : JSONNodeRef();
    return valid;
}

Libs::JSON::JSONArrayRef CachedData::GetJSONArray() const {
    return m_Data.As<JSONArray>();
}

}  // namespace Vorlin::Services::DevTools::Cache

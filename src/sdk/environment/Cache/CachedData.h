#pragma once
// CachedData: one entry of the persistent data cache: a JSON array with a lifetime and the time
// it was written. Its stored text is {"data": [...], "lifetime": ms, "date": ms since 1970 UTC}.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "sdk/toolkit/JSON/JSON.h"
#include "sdk/toolkit/JSON/JSONExtensions.h"

namespace Vorlin::Services::DevTools::Cache {

class DataCache;

// Milliseconds in one unit of a lifetime.
enum class TIME_UNIT : std::int64_t {
    Milliseconds = 1,
    Seconds = 1000,
    Minutes = 60000,
    Hours = 3600000,
    Days = 86400000,
    Months = 2592000000,  // 30 days
};

class CachedData final : public Libs::JSON::JSONBasedClass {
  public:
    CachedData() = default;
    // Reads a stored entry (see Init).
    explicit CachedData(const Libs::JSON::JSONObjectRef& json) { CachedData::Init(json); }
    // An entry built in memory. A negative lifetime never expires.
    CachedData(Libs::JSON::JSONNodeRef data, std::int64_t lifetime, double date);
    ~CachedData() override;

    using JSONBasedClass::Init;
    // "data" (an object becomes a one-element array; a text is parsed), "lifetime" and "date";
    // marks the entry as read from the cache. Throws JSONException for a null object or a
    // "data" text that does not parse.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // The compact text of ToJSON(), written without building the object.
    [[nodiscard]] std::string StoredText() const;
    void AppendStoredText(std::string& text) const;

    [[nodiscard]] const Libs::JSON::JSONNodeRef& Data() const { return m_Data; }
    void SetData(Libs::JSON::JSONNodeRef data) { m_Data = std::move(data); }
    // True while Data holds plain JSON read back from saved settings.
    [[nodiscard]] bool FromCache() const { return m_FromCache; }
    [[nodiscard]] std::int64_t Lifetime() const { return _lifetime; }
    [[nodiscard]] double Date() const { return _date; }

    // Data is present and the lifetime is negative or has not passed yet.
    [[nodiscard]] bool IsValid() const;
    [[nodiscard]] bool IsValid(Libs::JSON::JSONNodeRef& data) const;
    // Data when it is an array, else null.
    [[nodiscard]] Libs::JSON::JSONArrayRef GetJSONArray() const;

    // The elements as records of T: read from the stored JSON once (each record then replaces its
    // element), afterwards the very records held in the entry. Nullopt when Data is no array.
    template <Tools::Extensions::JSONExtensions::JSONRecord T>
    std::optional<Tools::Extensions::JSONExtensions::RecordList<T>> ConvertToList();
    // Element 0 as a record of T (built with the id when read from the stored JSON), put back in
    // place of the element; null when there is none.
    template <Tools::Extensions::JSONExtensions::JSONRecord T>
    Libs::JSON::JSONRef<T> Extract(std::string_view id);

  protected:
    void TakeChildren(std::vector<Libs::JSON::JSONNodeRef>& aOut) noexcept override;

  private:
    friend class DataCache;
    // A rewrite of an entry nobody else holds: new lifetime and date, built in memory.
    void Renew(std::int64_t lifetime, double date) {
        _lifetime = lifetime;
        _date = date;
        m_FromCache = false;
    }

    Libs::JSON::JSONNodeRef m_Data;
    // Known to be listed in its environment's keys index (the cache's own note).
    bool m_Indexed = false;
    std::int64_t _lifetime = 0;
    double _date = 0.0;
    bool m_FromCache = false;
};

using CachedDataRef = Libs::JSON::JSONRef<CachedData>;

template <Tools::Extensions::JSONExtensions::JSONRecord T>
std::optional<Tools::Extensions::JSONExtensions::RecordList<T>> CachedData::ConvertToList() {
    namespace Ext = Tools::Extensions::JSONExtensions;
    if (!m_Data.Is<Libs::JSON::JSONArray>()) {
        return std::nullopt;
    }
    if (m_FromCache) {
        auto list = Ext::ConvertIntoList<T>(m_Data);
        m_FromCache = false;
        return list;
    }
    return Ext::SetIntoList<T>(m_Data);
}

template <Tools::Extensions::JSONExtensions::JSONRecord T>
Libs::JSON::JSONRef<T> CachedData::Extract(std::string_view id) {
    namespace Ext = Tools::Extensions::JSONExtensions;
    auto array = m_Data.As<Libs::JSON::JSONArray>();
    if (!array || array->Count() == 0) {
        return {};
    }
    Libs::JSON::JSONRef<T> record;
    if (m_FromCache) {
        record = Ext::ConvertInto<T>(array->Get(0)->AsObject(), id);
    } else {
        record = array->Get(0).template As<T>();
    }
    if (record) {
        array->Set(0, record);
    }
    return record;
}

}  // namespace Vorlin::Services::DevTools::Cache

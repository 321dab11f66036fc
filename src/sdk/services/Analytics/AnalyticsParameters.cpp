/*
 * Turns parameter values into text, compares them and keeps the parameters of an event as a flat
 * list of key and value pairs. Every lookup walks that list from the front, so insertion order is
 * kept without an index, and cost grows with the number of keys. Set and TryAdd search before they
 * append, which is what keeps each key unique; code that adds to the list by another way must do
 * the same.
 */
#include "sdk/services/Analytics/AnalyticsParameters.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Vorlin::Services::ExternalServices::Analytics {

namespace {

template <class N>
std::string NumberText(N number) {
    // The shortest text that reads back as the same float or double, and any 64-bit integer, fit
    // well within 64 characters, so the error code of the conversion is not looked at. 20.736f
    // gives "20.736".
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string AnalyticsValue::ToString() const {
    return std::visit(
        [](const auto& held) -> std::string {
            using H = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<H, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<H, bool>) {
                return held ? "True" : "False";
            } else if constexpr (std::is_same_v<H, std::string>) {
                return held;
            } else if constexpr (std::is_same_v<H, Enumerator>) {
                return held.name.empty() ? NumberText(held.value) : held.name;
            } else if constexpr (std::is_same_v<H, Libs::JSON::JSONNodeRef>) {
                return held ? held->ToString() : "null";
            } else {
                return NumberText(held);
            }
        },
        value_);
}

bool operator==(const AnalyticsValue& a, const AnalyticsValue& b) {
    // The kind counts as well as the number: a 32-bit 3 and a 64-bit 3 are unequal. Past this
    // check both sides hold the same alternative, so the std::get on b below cannot throw.
    if (a.value_.index() != b.value_.index()) {
        return false;
    }
    if (const auto* node = std::get_if<Libs::JSON::JSONNodeRef>(&a.value_)) {
        return Libs::JSON::JSONNode::Equals(node->get(),
                                            std::get<Libs::JSON::JSONNodeRef>(b.value_).get());
    }
    return a.value_ == b.value_;
}

AnalyticsParameters::AnalyticsParameters(std::initializer_list<Entry> entries) {
    // Going through Set lets repeated keys collapse: {"a", 1}, {"b", 2}, {"a", 3} ends as a = 3, b
    // = 2.
    for (const auto& [key, value] : entries) {
        Set(key, value);
    }
}

void AnalyticsParameters::Set(std::string_view key, AnalyticsValue value) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

bool AnalyticsParameters::TryAdd(std::string_view key, AnalyticsValue value) {
    if (ContainsKey(key)) {
        return false;
    }
    entries_.emplace_back(std::string(key), std::move(value));
    return true;
}

bool AnalyticsParameters::Remove(std::string_view key) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [key](const Entry& entry) { return entry.first == key; });
    if (found == entries_.end()) {
        return false;
    }
    entries_.erase(found);
    return true;
}

// The pointer leads into the vector, so an append or a removal can leave it dangling.
const AnalyticsValue* AnalyticsParameters::Find(std::string_view key) const {
    for (const auto& entry : entries_) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

std::vector<std::string> AnalyticsParameters::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_) {
        keys.push_back(entry.first);
    }
    return keys;
}

// Texts are not quoted: mode "classic" and level 3 give "{mode: classic, level: 3}".
std::string AnalyticsParameters::ToString() const {
    std::string text = "{";
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += entries_[i].first;
        text += ": ";
        text += entries_[i].second.ToString();
    }
    text += "}";
    return text;
}

}  // namespace Vorlin::Services::ExternalServices::Analytics

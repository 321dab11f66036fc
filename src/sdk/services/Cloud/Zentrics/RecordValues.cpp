/*
 * Converts record values to JSON nodes and back, choosing the form by the type held one way and by
 * the node's kind the other way. The number forms are chosen so that a value keeps its short
 * decimal text through storage, although its C++ type may change on the way.
 */
#include "sdk/services/Cloud/Zentrics/RecordValues.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

#include "sdk/toolkit/JSON/JSONBool.h"
#include "sdk/toolkit/JSON/JSONNumber.h"
#include "sdk/toolkit/JSON/JSONString.h"

namespace Vorlin::Cloud::Sdk::RecordValues {

namespace {

using Libs::JSON::JSONNodeRef;

// The double whose shortest text is the float's shortest text.
double WidenFloat(float value) {
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    // A direct cast would keep the float's binary error: 0.1f would become 0.10000000149011612.
    // Going through the text "0.1" gives the double 0.1 instead. The charconv calls ignore the
    // locale, so the decimal separator stays a point.
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    double wide = 0.0;
    std::from_chars(buffer.data(), written.ptr, wide);
    return wide;
}

}  // namespace

JSONNodeRef ToNode(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& held) -> JSONNodeRef {
            using H = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<H, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<H, bool>) {
                return Libs::JSON::JSONBool::Create(held);
            } else if constexpr (std::is_same_v<H, std::string>) {
                return Libs::JSON::JSONString::Create(held);
            } else if constexpr (std::is_same_v<H, AnalyticsValue::Enumerator>) {
                return Libs::JSON::JSONNumber::Create(static_cast<double>(held.value));
            } else if constexpr (std::is_same_v<H, Libs::JSON::JSONNodeRef>) {
                return held;
            } else if constexpr (std::is_same_v<H, float>) {
                return Libs::JSON::JSONNumber::Create(WidenFloat(held));
            } else {
                return Libs::JSON::JSONNumber::Create(static_cast<double>(held));
            }
        },
        value.storage());
}

AnalyticsValue FromNode(const JSONNodeRef& node) {
    if (node == nullptr) {
        return {};
    }
    if (node->IsString()) {
        return AnalyticsValue(node.ToText());
    }
    if (node->IsBoolean()) {
        return AnalyticsValue(node.ToBool());
    }
    if (node->IsNumber()) {
        const double number = node.ToDouble();
        // The range is tested before the cast because converting a double outside the int range is
        // undefined. So 3.0 returns the integer 3, while 3.5 and 3000000000 stay doubles; NaN
        // fails the first comparison and infinity the range.
        if (std::trunc(number) == number &&
            number >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
            number <= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
            return AnalyticsValue(static_cast<std::int32_t>(number));
        }
        return AnalyticsValue(number);
    }
    return AnalyticsValue(node);
}

}  // namespace Vorlin::Cloud::Sdk::RecordValues

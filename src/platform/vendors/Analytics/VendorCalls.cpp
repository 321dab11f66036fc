#include "platform/vendors/Analytics/VendorCalls.h"

#include <array>
#include <charconv>
#include <type_traits>

namespace Platform {

namespace {

// The shortest text that reads back as the same number, in the invariant form.
template <class N>
std::string Shortest(N number) {
    // 64 characters hold the shortest form of each number type used here, so the result's error
    // code is not tested.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    // to_chars writes no ending zero, so the text is cut at result.ptr.
    return {buffer.data(), result.ptr};
}

}  // namespace

std::string DescribeVendorValue(const VendorValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                return held ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                return Shortest(held);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return Shortest(held) + "L";
            } else if constexpr (std::is_same_v<T, float>) {
                return Shortest(held) + "f";
            } else if constexpr (std::is_same_v<T, double>) {
                return Shortest(held);
            } else {
                // Only std::string is left for this branch; a type added to VendorValue needs its
                // own branch above.
                return "\"" + held + "\"";
            }
        },
        value);
}

std::string DescribeVendorParameters(const VendorParameters& parameters) {
    std::string text = "{";
    for (const auto& [key, value] : parameters) {
        // Past the opening brace means a pair is already written, as each pair adds at least its
        // colon and space.
        if (text.size() > 1) {
            text += ", ";
        }
        text += key + ": " + DescribeVendorValue(value);
    }
    return text + "}";
}

std::string DescribeVendorText(const std::optional<std::string>& text) {
    return text ? "\"" + *text + "\"" : "null";
}

std::string DescribeVendorList(const std::vector<std::string>& items) {
    std::string text = "[";
    for (const auto& item : items) {
        if (text.size() > 1) {
            text += ", ";
        }
        text += item;
    }
    return text + "]";
}

void VendorCallLog::Record(const std::string& function, const std::vector<std::string>& arguments) {
    std::string line = function + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        line += (i == 0 ? "" : ", ") + arguments[i];
    }
    calls_.push_back(line + ")");
    // Tested after the append: the 1001st call drops the first and leaves 1000.
    if (calls_.size() > Capacity) {
        calls_.pop_front();
    }
}

}  // namespace Platform

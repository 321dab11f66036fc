#pragma once
// What the analytics vendor SDKs are handed, and how their recording stand-ins write it down.
//
// VendorValue is one parameter or property value as the vendor SDKs take it; VendorParameters a
// parameter set with its keys in the order given. VendorCallLog keeps the last calls a stand-in
// received as readable lines, one per call, with every value written the same way on every
// machine (numbers in the invariant "C" form, never a comma decimal):
//   null, true/false, 3 (32-bit), 3L (64-bit), 0.5f (float), 0.5 (double), "text" (quoted),
//   [a, b] (text lists), {key: value, ...} (parameter sets, in order).
//
//   LogAppEvent("level up", 2f, {level: 3})
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

using VendorValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string>;
using VendorParameters = std::vector<std::pair<std::string, VendorValue>>;

[[nodiscard]] std::string DescribeVendorValue(const VendorValue& value);
[[nodiscard]] std::string DescribeVendorParameters(const VendorParameters& parameters);
// A quoted text, or null.
[[nodiscard]] std::string DescribeVendorText(const std::optional<std::string>& text);
[[nodiscard]] std::string DescribeVendorList(const std::vector<std::string>& items);

// The calls a stand-in received, oldest first; past Capacity the oldest go, so that a stand-in
// left in place for a whole session stays small.
class VendorCallLog {
  public:
    static constexpr std::size_t Capacity = 1000;

    // "Name(argument, argument)".
    void Record(const std::string& function, const std::vector<std::string>& arguments = {});
    [[nodiscard]] std::vector<std::string> calls() const { return {calls_.begin(), calls_.end()}; }
    void ClearCalls() { calls_.clear(); }

  private:
    std::deque<std::string> calls_;
};

}  // namespace Platform

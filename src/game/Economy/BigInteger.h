#pragma once
// BigInteger: a coin amount, an arbitrary-precision signed integer (a value type over GMP's
// mpz_class). Its text form is plain decimal digits with a leading "-" for negative values and
// nothing else: no sign "+", no blanks, no separators. That is how coins are stored and shown.
//
//   BigInteger coins = BigInteger::Parse("500");
//   coins += BigInteger(250);
//   std::string text = coins.ToString();                    // "750"
//   auto stored = BigInteger::TryParse(text);               // none for "7e2", " 750", ""
#include <compare>
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gmpxx.h>

namespace Dunmere {

// A text that is not a coin amount.
class BigIntegerFormatError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

class BigInteger {
  public:
    BigInteger() = default;
    BigInteger(std::int64_t value);   // NOLINT(google-explicit-constructor)
    BigInteger(std::uint64_t value);  // NOLINT(google-explicit-constructor)
    BigInteger(int value) : BigInteger(static_cast<std::int64_t>(value)) {}  // NOLINT
    explicit BigInteger(mpz_class value) : value_(std::move(value)) {}

    // The amount of a text of the form above; BigIntegerFormatError (quoting the text, cut when
    // long) for anything else.
    [[nodiscard]] static BigInteger Parse(std::string_view text);
    // The same without the error: none for a text that is not a coin amount.
    [[nodiscard]] static std::optional<BigInteger> TryParse(std::string_view text);
    // Whether the text is of the form above.
    [[nodiscard]] static bool IsCoinText(std::string_view text);

    [[nodiscard]] std::string ToString() const { return value_.get_str(10); }
    [[nodiscard]] int Sign() const { return sgn(value_); }
    [[nodiscard]] const mpz_class& value() const { return value_; }

    BigInteger& operator+=(const BigInteger& other) {
        value_ += other.value_;
        return *this;
    }
    BigInteger& operator-=(const BigInteger& other) {
        value_ -= other.value_;
        return *this;
    }
    BigInteger& operator*=(const BigInteger& other) {
        value_ *= other.value_;
        return *this;
    }
    friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }
    friend BigInteger operator-(BigInteger a, const BigInteger& b) { return a -= b; }
    friend BigInteger operator*(BigInteger a, const BigInteger& b) { return a *= b; }
    friend BigInteger operator-(const BigInteger& a) { return BigInteger(mpz_class(-a.value_)); }

    friend bool operator==(const BigInteger& a, const BigInteger& b) {
        return cmp(a.value_, b.value_) == 0;
    }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
        const int order = cmp(a.value_, b.value_);
        return order < 0
                   ? std::strong_ordering::less
                   : (order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

    friend std::ostream& operator<<(std::ostream& out, const BigInteger& amount) {
        return out << amount.ToString();
    }

  private:
    mpz_class value_;
};

}  // namespace Dunmere

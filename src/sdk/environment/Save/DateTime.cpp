/*
 * Converts between wall-clock instants, calendar parts and ISO text by way of a single tick count.
 * FromWallTime and ToWallTime are the two bridges to the engine's clock: they shift between the
 * years 1 and 1970 and add or remove the UTC offset for local values. The conversions between
 * kinds go through this pair. The offset is asked from the clock at each use and does not depend
 * on the date converted, so a local value must be read under the offset it was made with to give
 * the same instant.
 */
#include "sdk/environment/Save/DateTime.h"

#include <cstdio>

#include "platform/engine/Time.h"

namespace Vorlin::Services::CustomUserData {
namespace {

using namespace std::chrono;

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31T23:59:59.9999999

// The clock gives its offset in seconds: +02:00 is 7200, which makes 72000000000 ticks.
std::int64_t OffsetTicks() {
    return Engine::Time::wallClock().UtcOffset().count() * kTicksPerSecond;
}

// Exactly `count` digits at `at`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    // Short text gives nothing instead of a read past its end; ParseIso relies on this.
    if (at + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

// Starts from the universal instant because FromWallTime adds the offset; a local reading would
// get it twice.
DateTime DateTime::Now() {
    return FromWallTime(Engine::Time::UtcNow(), DateTimeKind::Local);
}

DateTime DateTime::UtcNow() {
    return FromWallTime(Engine::Time::UtcNow(), DateTimeKind::Utc);
}

DateTime DateTime::FromWallTime(Engine::WallTime time, DateTimeKind kind) {
    std::int64_t ticks = duration_cast<Ticks>(time.time_since_epoch()).count() + kUnixEpochTicks;
    if (kind == DateTimeKind::Local) {
        ticks += OffsetTicks();
    }
    return DateTime{ticks, kind};
}

// The parts are taken as the clock face, with no shift for the kind and no range check. An hour of
// 24 runs into the next day, so callers check first when that matters.
DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
    const sys_days date =
        year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                       std::chrono::day{static_cast<unsigned>(day)}};
    const auto since = date.time_since_epoch() + hours(hour) + minutes(minute) + seconds(second);
    return DateTime{duration_cast<Ticks>(since).count() + kUnixEpochTicks, kind};
}

Engine::WallTime DateTime::ToWallTime() const {
    std::int64_t universal = ticks - kUnixEpochTicks;
    if (kind == DateTimeKind::Local) {
        universal -= OffsetTicks();
    }
    return Engine::WallTime(duration_cast<Engine::WallTime::duration>(Ticks(universal)));
}

DateTime DateTime::ToLocalTime() const {
    return kind == DateTimeKind::Local ? *this : FromWallTime(ToWallTime(), DateTimeKind::Local);
}

// An unspecified time keeps its ticks and only changes kind. With an offset of +02:00, local 10:30
// becomes 08:30.
DateTime DateTime::ToUniversalTime() const {
    return kind == DateTimeKind::Utc ? *this : FromWallTime(ToWallTime(), DateTimeKind::Utc);
}

std::string DateTime::ToIsoText() const {
    const std::int64_t sinceEpoch = ticks - kUnixEpochTicks;
    const Ticks face(sinceEpoch);
    // Rounds down, not towards zero, for times before 1970. One tick before the epoch falls on the
    // previous day with 863999999999 ticks in it, which prints as 23:59:59.9999999; truncation
    // would leave a negative time of day.
    const sys_days days{floor<std::chrono::days>(face)};
    const year_month_day date(days);
    const std::int64_t inDay = (face - days.time_since_epoch()).count();
    const std::int64_t secondsInDay = inDay / kTicksPerSecond;
    std::int64_t fraction = inDay % kTicksPerSecond;

    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(secondsInDay / 3600),
                  static_cast<int>(secondsInDay / 60 % 60), static_cast<int>(secondsInDay % 60));
    std::string text = buffer;
    if (fraction != 0) {
        char digits[24];
        std::snprintf(digits, sizeof digits, "%07lld", static_cast<long long>(fraction));
        std::string part = digits;
        // A fraction of 1200 ticks is padded to "0001200" and trimmed to "00012". The loop ends
        // because a nonzero fraction has a nonzero digit.
        while (part.back() == '0') {
            part.pop_back();
        }
        text += '.';
        text += part;
    }
    if (kind == DateTimeKind::Utc) {
        text += 'Z';
    } else if (kind == DateTimeKind::Local) {
        const std::int64_t offset = Engine::Time::wallClock().UtcOffset().count();
        // The sign is taken off before the split, so -12600 s gives 3 and 30 and prints as
        // "-03:30".
        const std::int64_t magnitude = offset < 0 ? -offset : offset;
        std::snprintf(buffer, sizeof buffer, "%c%02lld:%02lld", offset < 0 ? '-' : '+',
                      static_cast<long long>(magnitude / 3600),
                      static_cast<long long>(magnitude / 60 % 60));
        text += buffer;
    }
    return text;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2);
    const auto minute = Digits(text, 14, 2);
    const auto second = Digits(text, 17, 2);
    // The digit tests come first: a second read at 17 proves at least 19 characters, so the
    // separators can be indexed. Year 0 is refused because ticks start at year 1.
    if (!year || !month || !day || !hour || !minute || !second || text[4] != '-' ||
        text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' || *year < 1 ||
        *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    const year_month_day date{std::chrono::year{*year},
                              std::chrono::month{static_cast<unsigned>(*month)},
                              std::chrono::day{static_cast<unsigned>(*day)}};
    // Refuses dates such as 2025-02-29, which FromParts would turn into 1 March.
    if (!date.ok()) {
        return std::nullopt;
    }
    std::size_t at = 19;
    std::int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        std::int64_t scale = kTicksPerSecond;
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // For ".5" the scale drops to 1000000 and the fraction becomes 5000000 ticks. Digits
            // after the seventh are passed over without rounding.
            if (at - start < 7) {
                scale /= 10;
                fraction += (text[at] - '0') * scale;
            }
            ++at;
        }
        if (at == start) {
            return std::nullopt;
        }
    }
    DateTime result =
        FromParts(*year, *month, *day, *hour, *minute, *second, DateTimeKind::Unspecified);
    result.ticks += fraction;
    if (at == text.size()) {
        return result;
    }
    if (text[at] == 'Z' && at + 1 == text.size()) {
        result.kind = DateTimeKind::Utc;
        return result;
    }
    if ((text[at] == '+' || text[at] == '-') && at + 6 == text.size() && text[at + 3] == ':') {
        const auto offsetHours = Digits(text, at + 1, 2);
        const auto offsetMinutes = Digits(text, at + 4, 2);
        if (!offsetHours || !offsetMinutes || *offsetHours > 14 || *offsetMinutes > 59) {
            return std::nullopt;
        }
        // "10:30+02:00" is 08:30 universal; where the clock's offset is +01:00 the result is local
        // 09:30. The written offset itself is not kept.
        std::int64_t offset = (*offsetHours * 3600LL + *offsetMinutes * 60LL) * kTicksPerSecond;
        if (text[at] == '-') {
            offset = -offset;
        }
        const std::int64_t universal = result.ticks - offset;
        // The offset can push a time near either end of the calendar out of range, such as
        // midnight of the first day with +02:00.
        if (universal < 0 || universal > kMaxTicks) {
            return std::nullopt;
        }
        result.ticks = universal;
        result.kind = DateTimeKind::Utc;
        return result.ToLocalTime();
    }
    return std::nullopt;
}

}  // namespace Vorlin::Services::CustomUserData

#pragma once
// DateTime: a date and time of day to 100 ns with its kind (universal, local or unspecified), as
// the game keeps dates in the save store. Local times follow the engine's wall clock and its
// offset from UTC.
//
//   DataSave::Set("login_time", DateTime::Now());          // "2026-01-01T10:30:00+02:00"
//   auto away = DateTime::Now() - DataSave::Get<DateTime>("login_time");
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Clock.h"

namespace Vorlin::Services::CustomUserData {

enum class DateTimeKind : std::int32_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

    // The reading of the clock face, in 100 ns ticks since 0001-01-01T00:00:00.
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // Now on the engine's wall clock (the system's when no engine runs).
    [[nodiscard]] static DateTime Now();
    [[nodiscard]] static DateTime UtcNow();
    // A universal instant read as universal or local time.
    [[nodiscard]] static DateTime FromWallTime(Engine::WallTime time, DateTimeKind kind);
    [[nodiscard]] static DateTime FromParts(int year, int month, int day, int hour, int minute,
                                            int second, DateTimeKind kind);

    // The instant this stands for; an unspecified time counts as universal.
    [[nodiscard]] Engine::WallTime ToWallTime() const;
    [[nodiscard]] DateTime ToLocalTime() const;
    [[nodiscard]] DateTime ToUniversalTime() const;

    // ISO 8601: date "T" time, up to seven fraction digits without trailing zeros, then "Z",
    // the local offset, or nothing for an unspecified time.
    [[nodiscard]] std::string ToIsoText() const;
    // Reads that form back; a text with an offset gives a local time. Nothing for other text.
    [[nodiscard]] static std::optional<DateTime> ParseIso(std::string_view text);

    // Clock-face difference, whatever the kinds (as the platform's dates subtract).
    friend Ticks operator-(const DateTime& a, const DateTime& b) {
        return Ticks(a.ticks - b.ticks);
    }
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace Vorlin::Services::CustomUserData

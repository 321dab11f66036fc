#pragma once
// The timed boosts' arithmetic, free of any runtime: the seconds an offer of whole minutes adds,
// the offer button's text, and the two timer texts.
//
//   BoostOfferSeconds(10);          // 599: an offer of ten minutes adds 599 s
//   BoostOfferText(20);             // "+20min"
//   MinutesSecondsText(599.4f);     // "09:59"
//   HoursMinutesSecondsText(3725);  // "01:02:05"
//
// The timer texts round the remaining time to whole seconds once and split that total, so that
// 59.6 s reads "01:00" (never "00:60"). Time below zero, or not a number, reads as zero; each
// part has at least two digits (the minutes of the short form may run past 99).
#include <string>

namespace Dunmere {

// minutes × 60 − 1: the time an offer of this many minutes adds.
[[nodiscard]] float BoostOfferSeconds(int minutes);
// "+" minutes "min".
[[nodiscard]] std::string BoostOfferText(int minutes);
// The remaining time rounded to whole seconds (0 for negative or NaN, capped far above any
// boost so that an absurd saved value still prints).
[[nodiscard]] long long RoundedBoostSeconds(float remaining);
// "mm:ss".
[[nodiscard]] std::string MinutesSecondsText(float remaining);
// "hh:mm:ss".
[[nodiscard]] std::string HoursMinutesSecondsText(float remaining);

}  // namespace Dunmere

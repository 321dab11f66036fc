#pragma once
// The arithmetic of a dig and of a coin result, kept apart from the components so that it is
// checked without a runtime: the timer's text and fill, the catch-up after an absence, and the
// coins an excavation yields.
//
//   timeText->SetText(ExcavationTimerText(remaining));            // "04:00"
//   fill->SetFillAmount(ExcavationFill(remaining, digTime, boost));
//   const CatchUp caught = CatchUpDig(savedRemaining, AbsenceSeconds(savedTime, now));
#include <string>

#include "game/Economy/BigInteger.h"
#include "sdk/environment/Save/DateTime.h"

namespace Dunmere {

// The part of the expedition boost a dig of this length takes: the boost, but never more than
// half the dig, so that a boost longer than a short dig (10 s before the ascension) still leaves
// a dig to wait for instead of ending every dig on its first frame.
[[nodiscard]] float DigBoost(float digTime, float boost);

// Minutes and seconds of the remaining time, each at least two digits ("02:05" for 125 s). The
// total is rounded to whole seconds once and then split, so 119.6 s reads "02:00"; a time below
// 0 (or not a number) reads "00:00".
[[nodiscard]] std::string ExcavationTimerText(float remainingSeconds);

// The dig's progress: 1 - remaining / (digTime - boost), within 0 and 1. A dig shortened to
// nothing (digTime - boost <= 0) is full.
[[nodiscard]] float ExcavationFill(float remainingSeconds, float digTime, float boost);

// The seconds between two instants (each carries its offset, so a change of time zone or of
// daylight saving in between does not count); never below 0.
[[nodiscard]] double AbsenceSeconds(const Vorlin::Services::CustomUserData::DateTime& from,
                                    const Vorlin::Services::CustomUserData::DateTime& to);

// A dig after an absence: still digging with the time left, or found.
struct CatchUp {
    bool found = false;
    float remaining = 0.0f;
};
[[nodiscard]] CatchUp CatchUpDig(float savedRemaining, double absenceSeconds);

// A coin result: 12 × the coins per second, then by the draw (0, 1 or 2): 0 adds 5 %, 1 takes
// 5 % off, 2 keeps it (integer divisions, toward zero). Any other draw keeps it too.
[[nodiscard]] BigInteger ExcavationCoins(const BigInteger& coinsPerSecond, int draw);

}  // namespace Dunmere

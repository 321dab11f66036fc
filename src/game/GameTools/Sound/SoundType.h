/*
 * Fixes the integer values of the two enums and lists their names for the engine through EnumNames
 * specializations. A new enumerator needs its pair in the matching Names() list, and a new
 * SoundType also a case in ToString.
 */
#pragma once
// The kinds of sound the manager keeps apart (each muted on its own), and what a mute button
// mutes.
#include <array>
#include <string>
#include <utility>

#include "platform/engine/FieldTraits.h"

namespace Vorlin::Services::GameTools::Sound {

enum class SoundType : int { FX = 0, Music = 1 };

// Numbered differently from SoundType: Music is 0 here and 1 there, so a plain cast between the
// two swaps music and effects.
enum class MuteType : int { Music = 0, FX = 1, All = 2 };

// A value other than Music reads as "FX".
[[nodiscard]] inline std::string ToString(SoundType type) {
    return type == SoundType::Music ? "Music" : "FX";
}

}  // namespace Vorlin::Services::GameTools::Sound

template <>
struct Engine::EnumNames<Vorlin::Services::GameTools::Sound::SoundType> {
    static constexpr bool defined = true;
    static auto Names() {
        using Vorlin::Services::GameTools::Sound::SoundType;
        return std::array{std::pair{SoundType::FX, "FX"}, std::pair{SoundType::Music, "Music"}};
    }
};

template <>
struct Engine::EnumNames<Vorlin::Services::GameTools::Sound::MuteType> {
    static constexpr bool defined = true;
    static auto Names() {
        using Vorlin::Services::GameTools::Sound::MuteType;
        return std::array{std::pair{MuteType::Music, "Music"}, std::pair{MuteType::FX, "FX"},
                          std::pair{MuteType::All, "All"}};
    }
};

/*
 * Defines the kinds of haptic request and a constexpr table that pairs each one with its text name
 * for the engine. The two lists are kept by hand and must change together.
 */
#pragma once
// The kinds of haptic pulse the game and the screens' controls can ask for.
#include <array>
#include <utility>

#include "platform/engine/FieldTraits.h"

namespace Vorlin::Services::GameTools::FeedbackHaptic {

// The numbers are written out, so adding or reordering kinds does not shift the existing values.
enum class FeedbackHapticType {
    SelectionChange = 0,
    ImpactLight = 1,
    ImpactMedium = 2,
    ImpactHeavy = 3,
    Success = 4,
    Warning = 5,
    Failure = 6,
    None = 7,
};

}  // namespace Vorlin::Services::GameTools::FeedbackHaptic

template <>
struct Engine::EnumNames<Vorlin::Services::GameTools::FeedbackHaptic::FeedbackHapticType> {
    using Type = Vorlin::Services::GameTools::FeedbackHaptic::FeedbackHapticType;
    static constexpr bool defined = true;
    // The size must match the entries: raised to 9 without a ninth entry, the array would end with
    // a SelectionChange pair whose name is null.
    static constexpr std::array<std::pair<Type, const char*>, 8> Names() {
        return {{{Type::SelectionChange, "SelectionChange"},
                 {Type::ImpactLight, "ImpactLight"},
                 {Type::ImpactMedium, "ImpactMedium"},
                 {Type::ImpactHeavy, "ImpactHeavy"},
                 {Type::Success, "Success"},
                 {Type::Warning, "Warning"},
                 {Type::Failure, "Failure"},
                 {Type::None, "None"}}};
    }
};

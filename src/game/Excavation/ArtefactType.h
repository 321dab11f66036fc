/*
 * Lists the artefact kinds and pairs each with its name as text. A level-up of the first two adds
 * a worker, while the other seven feed a boost of ArtefactManager.
 */
#pragma once
// The kinds of artefact an excavation can give; each sets one permanent effect.
#include <array>
#include <utility>

#include "platform/engine/FieldTraits.h"

namespace Dunmere {

enum class ArtefactType {
    SPEED_WORKER = 0,
    STRONG_WORKER = 1,
    SPEED = 2,
    PROFIT = 3,
    EXPEDITION_SPEED = 4,
    GLOBAL_COST = 5,
    TAP_POWER = 6,
    SUPERVISOR_ASSISTANT = 7,
    LUCK_EXPEDITION = 8,
};

}  // namespace Dunmere

// A new kind needs its pair here too, with the array size of 9 raised. The specialization must
// stand in a namespace that encloses Engine, hence outside Dunmere.
template <>
struct Engine::EnumNames<Dunmere::ArtefactType> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<Dunmere::ArtefactType, const char*>, 9> Names() {
        using enum Dunmere::ArtefactType;
        return {{{SPEED_WORKER, "SPEED_WORKER"},
                 {STRONG_WORKER, "STRONG_WORKER"},
                 {SPEED, "SPEED"},
                 {PROFIT, "PROFIT"},
                 {EXPEDITION_SPEED, "EXPEDITION_SPEED"},
                 {GLOBAL_COST, "GLOBAL_COST"},
                 {TAP_POWER, "TAP_POWER"},
                 {SUPERVISOR_ASSISTANT, "SUPERVISOR_ASSISTANT"},
                 {LUCK_EXPEDITION, "LUCK_EXPEDITION"}}};
    }
};

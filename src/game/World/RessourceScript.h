#pragma once
// The resource points of a map: the spots the player discovers one at a time, in the map's
// order. A mine is worked by the workers; an excavation site (ExcavationScript) is dug by its
// explorer. Both are marked by the spot that workers and explorers walk to.
#include <array>
#include <cstdint>
#include <utility>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Transform.h"

namespace Dunmere {

class RessourceScript : public Engine::Behaviour {
  public:
    // The spot that workers and explorers walk to.
    Engine::Ref<Engine::Transform> spawnTransform;

    // The same point: both mark the same spot (false for a missing other).
    [[nodiscard]] bool Equals(const RessourceScript* other) const;
};

class MineScript final : public RessourceScript {
  public:
    // The mine's kind: the index of the material its loads and deposit pieces show.
    enum class MineType {
        First,
        Second,
        Third,
        Fourth,
        Fifth,
        Sixth,
        Seventh,
        Eight,
        Nineth,
        Tenth
    };

    // Workers sent here since the counts were last set back (for the choice of a mine).
    int numberOfWorker = 0;
    // Coins of one load before bonuses; set at map start.
    std::uint64_t ressourceValue = 0;
    MineType mineType = MineType::First;

    void Init(std::uint64_t value) { ressourceValue = value; }
};

void RegisterRessourceTypes();

}  // namespace Dunmere

template <>
struct Engine::EnumNames<Dunmere::MineScript::MineType> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<Dunmere::MineScript::MineType, const char*>, 10> Names() {
        using T = Dunmere::MineScript::MineType;
        return {{{T::First, "First"},
                 {T::Second, "Second"},
                 {T::Third, "Third"},
                 {T::Fourth, "Fourth"},
                 {T::Fifth, "Fifth"},
                 {T::Sixth, "Sixth"},
                 {T::Seventh, "Seventh"},
                 {T::Eight, "Eight"},
                 {T::Nineth, "Nineth"},
                 {T::Tenth, "Tenth"}}};
    }
};

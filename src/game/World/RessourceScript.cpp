/*
 * Compares resource points by the spot they mark, and registers points and mines with the fields a
 * map can set.
 */
#include "game/World/RessourceScript.h"

#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

bool RessourceScript::Equals(const RessourceScript* other) const {
    // Compares the transforms themselves, not their positions; two points with no spot set are
    // equal too.
    return other != nullptr && other->spawnTransform.get() == spawnTransform.get();
}

void RegisterRessourceTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.Add<RessourceScript, Engine::Behaviour>("RessourceScript")
        .Field("spawnTransform", &RessourceScript::spawnTransform);
    registry.Add<MineScript, RessourceScript>("MineScript")
        .Field("mineType", &MineScript::mineType);
    // The sites (ExcavationScript) register with the excavations.
}

}  // namespace Dunmere

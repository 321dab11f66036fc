#pragma once
// The stock pile beside the camp: each delivered load shows as one more piece in the colour of
// its mine's kind, round again from the first piece when the pile is full, until the cargo boat
// empties it.
#include <vector>

#include "game/World/RessourceScript.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/MeshRenderer.h"

namespace Dunmere {

class DepositScript final : public Engine::Behaviour {
  public:
    // The pieces of the pile, shown one after the other.
    std::vector<Engine::Ref<Engine::MeshRenderer>> _resources;
    // One material per mine kind, indexed by it; also what the workers' loads show.
    std::vector<Engine::Ref<Engine::Material>> _resourceMaterial;
    // The next piece to show.
    int _index = 0;

    // Map start: an empty pile (an empty piece list is an error of the map).
    void Init();
    void StockResource(MineScript::MineType type);
    void EmptyRessources();
    // The material of a mine kind; null when the deposit has none for it.
    [[nodiscard]] Engine::Material* MaterialFor(MineScript::MineType type) const;
};

void RegisterDepositTypes();

}  // namespace Dunmere

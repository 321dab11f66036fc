/*
 * Shows delivered loads by switching on the renderers of a pile in list order, with _index as the
 * place of the next one. Init and EmptyRessources hide them all and go back to the first.
 */
#include "game/World/DepositScript.h"

#include "game/GameTools/ConfigurationError.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

void DepositScript::Init() {
    if (_resources.empty()) {
        throw ConfigurationError(*this, "_resources", "has no piece");
    }
    EmptyRessources();
}

void DepositScript::EmptyRessources() {
    _index = 0;
    for (const auto& piece : _resources) {
        if (piece) {
            piece->SetEnabled(false);
        }
    }
}

Engine::Material* DepositScript::MaterialFor(MineScript::MineType type) const {
    const auto index = static_cast<std::size_t>(type);
    return index < _resourceMaterial.size() ? _resourceMaterial[index].get() : nullptr;
}

void DepositScript::StockResource(MineScript::MineType type) {
    if (_resources.empty()) {
        return;
    }
    // _index is a public field, so a value outside the list starts again at 0 instead of reading
    // past the end.
    if (_index < 0 || _index >= static_cast<int>(_resources.size())) {
        _index = 0;
    }
    if (auto* piece = _resources[static_cast<std::size_t>(_index)].get()) {
        piece->SetEnabled(true);
        // With no material for this kind, the piece appears in the one it already has.
        if (Engine::Material* material = MaterialFor(type)) {
            piece->material = Engine::Ref<Engine::Material>(material);
        }
    }
    // With three pieces the index runs 0, 1, 2, 0, so a fourth load recolours the first piece.
    _index += 1;
    if (_index >= static_cast<int>(_resources.size())) {
        _index = 0;
    }
}

void RegisterDepositTypes() {
    Engine::TypeRegistry::Global()
        .Add<DepositScript, Engine::Behaviour>("DepositScript")
        .Field("_resources", &DepositScript::_resources)
        .Field("_resourceMaterial", &DepositScript::_resourceMaterial);
}

}  // namespace Dunmere

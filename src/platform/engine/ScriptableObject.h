#pragma once
// A settings asset: an object of authored values loaded by path from the resources folder.
#include <string_view>

#include "platform/engine/Object.h"

namespace Engine {

class ResourceStore;

class ScriptableObject : public Object {
  public:
    // Runs once the asset's fields have been read from its file, before anyone sees it: an asset
    // that takes more data from a file beside it (a table it imports) reads that here. An
    // exception fails the load as a bad file does (an AssetError keeps its own file and place).
    virtual void OnAfterLoad(const ResourceStore& store) { (void)store; }
    // A named part of the asset that authored files may refer to as "<asset path>/<name>" (a
    // mixer's groups and snapshots); null when it has none of that name.
    [[nodiscard]] virtual Object* FindSubAsset(std::string_view name) {
        (void)name;
        return nullptr;
    }

  protected:
    ScriptableObject() = default;
};

}  // namespace Engine

#pragma once
// AssetBundleExtensions: asset-bundle loads that answer whether the bundle holds the name instead
// of failing.
#include <memory>
#include <string_view>

#include "platform/engine/assets/AssetBundle.h"

namespace Vorlin::Tools::Extensions::AssetBundleExtensions {

// False, with a null asset, when the bundle (or the name) is missing; otherwise loads the asset,
// sets it (null when it is of another type or cannot be loaded) and returns true.
template <class T>
bool TryGetObject(Engine::AssetBundle* bundle, std::string_view name, std::shared_ptr<T>& asset) {
    if (bundle == nullptr || !bundle->Contains(name)) {
        asset = nullptr;
        return false;
    }
    asset = bundle->LoadAsset<T>(name);
    return true;
}

// When the bundle holds the name, starts loading it, sets the request and returns true; otherwise
// sets null and returns false.
bool TryGetObjectAsync(Engine::AssetBundle* bundle, std::string_view name,
                       std::shared_ptr<Engine::AssetBundleRequest>& request);

}  // namespace Vorlin::Tools::Extensions::AssetBundleExtensions

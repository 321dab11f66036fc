/*
 * Starts an asynchronous asset load only once the bundle is known to hold the name, so a false
 * result always comes with a null request.
 */
#include "sdk/toolkit/Extensions/AssetBundleExtensions.h"

namespace Vorlin::Tools::Extensions::AssetBundleExtensions {

bool TryGetObjectAsync(Engine::AssetBundle* bundle, std::string_view name,
                       std::shared_ptr<Engine::AssetBundleRequest>& request) {
    if (bundle == nullptr || !bundle->Contains(name)) {
        request = nullptr;
        return false;
    }
    request = bundle->LoadAssetAsync(name);
    return true;
}

}  // namespace Vorlin::Tools::Extensions::AssetBundleExtensions

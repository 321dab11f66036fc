#include "sdk/environment/Media/Media.h"

#include <stdexcept>

namespace Vorlin::Services::Medias {

Platform::Promise<std::shared_ptr<Engine::Sprite>> Media::GetSprite(const std::string& url,
                                                                    bool noStreamingAssetsCache) {
    (void)noStreamingAssetsCache;
    return Platform::Promise<std::shared_ptr<Engine::Sprite>>::Rejected(std::make_exception_ptr(
        std::runtime_error("Not allowed to download distant image: " + url)));
}

}  // namespace Vorlin::Services::Medias

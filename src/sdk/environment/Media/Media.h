#pragma once
// Media: turns media addresses of the maker's media store into engine objects: sprites from the
// image records shipped under "medias/", asset bundles, and JSON files.
#include <memory>
#include <string>

#include "platform/engine/graphics/Sprite.h"
#include "platform/promise/Promise.h"

namespace Vorlin::Services::Medias {

class Media {
  public:
    Media() = delete;

    // The sprite of a media address, from its shipped image record; rejects when the address
    // has none ("Not allowed to download distant image: " + the address).
    [[nodiscard]] static Platform::Promise<std::shared_ptr<Engine::Sprite>> GetSprite(
        const std::string& url, bool noStreamingAssetsCache = false);
};

}  // namespace Vorlin::Services::Medias

#pragma once
// CachedImage: the record of one image kept for a media address: the image file (PNG or JPEG) as
// Base64 text and the query suffix of its address, turned into a sprite on demand.
//
//   auto record = std::make_shared<CachedImage>(json);   // {"suffix": "...", "image64": "..."}
//   std::shared_ptr<Engine::Sprite> sprite = record->GetSprite();   // null when it does not decode
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/graphics/Sprite.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Medias {

class CachedImage;
using CachedImageRef = Libs::JSON::JSONRef<CachedImage>;

class CachedImage final : public Libs::JSON::JSONBasedClass {
  public:
    static inline const glm::vec2 PIVOT{0.5f, 0.5f};

    CachedImage() = default;
    explicit CachedImage(const Libs::JSON::JSONObjectRef& json) { CachedImage::Init(json); }
    CachedImage(std::string suffix, std::shared_ptr<Engine::Sprite> sprite)
        : _suffix(std::move(suffix)), _sprite(std::move(sprite)) {}

    using JSONBasedClass::Init;
    // "suffix" and "image64" as texts.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // {"suffix", "image64"}, the image from GetBase64().
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    // True when both suffixes are empty; false when only the record's is; else equal texts.
    [[nodiscard]] bool SuffixEquals(const std::string& suffix) const;
    // The held sprite, else one over the whole decoded image with pivot PIVOT (kept); null when
    // the text is not a Base64 PNG or JPEG image.
    [[nodiscard]] std::shared_ptr<Engine::Sprite> GetSprite() const;
    // The image text, else the held sprite's texture as PNG in Base64 (kept); "" when neither.
    [[nodiscard]] std::string GetBase64() const;

    [[nodiscard]] const std::string& suffix() const { return _suffix; }

  private:
    std::string _suffix;
    mutable std::string _image64;
    mutable std::shared_ptr<Engine::Sprite> _sprite;
};

}  // namespace Vorlin::Services::Medias

/*
 * Holds an image as Base64 text, as a sprite, or both, and makes the missing form from the other
 * on request, keeping the result for later calls.
 */
#include "sdk/environment/Media/CachedImage.h"

#include "platform/engine/graphics/Texture.h"
#include "platform/engine/util/Base64.h"

namespace Vorlin::Services::Medias {

using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

void CachedImage::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    _suffix = json["suffix"].ToText();
    _image64 = json["image64"].ToText();
    // The held sprite shows the former image; left in place, GetSprite would keep returning it
    // instead of decoding the new text.
    _sprite = nullptr;
}

JSONObjectRef CachedImage::ToJSON() const {
    auto json = JSONObject::Create();
    json->Set("suffix", JSONNodeRef(_suffix));
    json->Set("image64", JSONNodeRef(GetBase64()));
    return json;
}

bool CachedImage::SuffixEquals(const std::string& suffix) const {
    if (_suffix.empty()) {
        return suffix.empty();
    }
    return _suffix == suffix;
}

std::shared_ptr<Engine::Sprite> CachedImage::GetSprite() const {
    if (_sprite) {
        return _sprite;
    }
    const auto bytes = Engine::Base64Decode(_image64);
    if (!bytes) {
        return nullptr;
    }
    auto texture = std::make_shared<Engine::Texture2D>(1, 1);
    if (!texture->LoadImage(*bytes)) {
        return nullptr;
    }
    // The size has to be read after LoadImage, as the texture starts out 1 by 1, and before the
    // texture is moved into the sprite.
    const Engine::Rect rect(0.0f, 0.0f, static_cast<float>(texture->width()),
                            static_cast<float>(texture->height()));
    _sprite = Engine::Sprite::Create(std::move(texture), rect, PIVOT);
    return _sprite;
}

std::string CachedImage::GetBase64() const {
    // Text that was read from a record is returned as it is, without a detour through decoding and
    // PNG encoding.
    if (!_image64.empty()) {
        return _image64;
    }
    if (!_sprite || !_sprite->texture() || !_sprite->texture()->isReadable()) {
        return "";
    }
    if (auto png = _sprite->texture()->EncodeToPNG()) {
        _image64 = Engine::Base64Encode(*png);
    }
    return _image64;
}

}  // namespace Vorlin::Services::Medias

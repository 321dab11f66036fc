/*
 * Looks named parameters up in one map per type, while the main colour lives in a plain field
 * reached through the same calls under its own name. The lookups use find, so reading a missing
 * name returns a default and adds no entry to the maps.
 */
#include "platform/engine/graphics/Material.h"

namespace Engine {
namespace {

const char* const kMainColor = "_Color";

}  // namespace

bool Material::HasProperty(const std::string& name) const {
    // A stored name counts whatever its value, even a texture set to null.
    return name == kMainColor || floats.contains(name) || colors.contains(name) ||
           vectors.contains(name) || textures.contains(name);
}

float Material::GetFloat(const std::string& name) const {
    const auto found = floats.find(name);
    return found != floats.end() ? found->second : 0.0f;
}

Color Material::GetColor(const std::string& name) const {
    if (name == kMainColor) {
        return color;
    }
    const auto found = colors.find(name);
    return found != colors.end() ? found->second : Color::clear();
}

void Material::SetColor(const std::string& name, Color value) {
    // Must match the redirect in GetColor, which does not look in colors for this name.
    if (name == kMainColor) {
        color = value;
        return;
    }
    colors[name] = value;
}

glm::vec4 Material::GetVector(const std::string& name) const {
    const auto found = vectors.find(name);
    return found != vectors.end() ? found->second : glm::vec4(0.0f);
}

Texture* Material::GetTexture(const std::string& name) const {
    const auto found = textures.find(name);
    return found != textures.end() ? found->second.get() : nullptr;
}

}  // namespace Engine

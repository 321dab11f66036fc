#include "platform/engine/graphics/Material.h"

namespace Engine {
namespace {

const char* const kMainColor = "_Color";

}  // namespace

bool Material::HasProperty(const std::string& name) const {
    return name == kMainColor || floats.find(name) != floats.end() ||
           colors.find(name) != colors.end();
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
    if (name == kMainColor) {
        color = value;
        return;
    }
    colors[name] = value;
}

}  // namespace Engine

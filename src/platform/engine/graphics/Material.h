#pragma once
// How a surface looks: a colour, a texture and further named float and colour parameters that
// the drawing reads. A settings asset: authored as "Resources/<path>.json"
//   {"type": "Material", "fields": {"color": [1, 0.8, 0.2], "mainTexture": "Textures/sand",
//                                   "floats": {"_Glossiness": 0.2}, "colors": {"_Emission": [1, 0,
//                                   0]}}}
// and loaded with Resources::Load<Material>(path) or named as {"asset": path} in a scene file.
//
// A material made from a shader (Material(shader)) also carries the vector and texture
// parameters its program reads; Graphics::Blit(source, destination, material) runs it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/ScriptableObject.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/graphics/Texture.h"
#include "platform/engine/ui/Color.h"

namespace Engine {

class Material : public ScriptableObject {
  public:
    Material() = default;
    explicit Material(std::shared_ptr<const Shader> shader) : shader(std::move(shader)) {}

    // The program Graphics::Blit runs; null for a colour-only material.
    std::shared_ptr<const Shader> shader;
    Color color = Color::white();
    // The path of the image under "Resources/" (without its extension); empty for none.
    std::string mainTexture;
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, glm::vec4> vectors;
    std::map<std::string, Ref<Texture>> textures;

    [[nodiscard]] bool HasProperty(const std::string& name) const;
    // 0 (or clear) when the material has no such parameter.
    [[nodiscard]] float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    // "_Color" is the main colour.
    [[nodiscard]] Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color value);
    // Zero when the material has no such parameter.
    [[nodiscard]] glm::vec4 GetVector(const std::string& name) const;
    void SetVector(const std::string& name, glm::vec4 value) { vectors[name] = value; }
    // Null when the material has no such texture (or it has been destroyed).
    [[nodiscard]] Texture* GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, Texture* texture) { textures[name] = texture; }
};

}  // namespace Engine

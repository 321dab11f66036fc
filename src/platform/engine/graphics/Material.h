#pragma once
// How a surface looks: a colour, a texture and further named float and colour parameters that
// the drawing reads. A settings asset: authored as "Resources/<path>.json"
//   {"type": "Material", "fields": {"color": [1, 0.8, 0.2], "mainTexture": "Textures/sand",
//                                   "floats": {"_Glossiness": 0.2}, "colors": {"_Emission": [1, 0,
//                                   0]}}}
// and loaded with Resources::Load<Material>(path) or named as {"asset": path} in a scene file.
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/ScriptableObject.h"
#include "platform/engine/ui/Color.h"

namespace Engine {

class Material : public ScriptableObject {
  public:
    Color color = Color::white();
    // The path of the image under "Resources/" (without its extension); empty for none.
    std::string mainTexture;
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;

    [[nodiscard]] bool HasProperty(const std::string& name) const;
    // 0 (or clear) when the material has no such parameter.
    [[nodiscard]] float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    // "_Color" is the main colour.
    [[nodiscard]] Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color value);
};

}  // namespace Engine

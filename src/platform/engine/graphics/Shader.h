#pragma once
// A shader: a named program that draws one image into another through a material's parameters.
// The engine's shaders are CPU programs over RGBA pixels (ImageEffectShaders.cpp holds the
// built-in ones); Shader::Find hands them out by name, and a scene field of type
// std::shared_ptr<const Shader> is written as that name ("shader": "Effects/ShockWave").
//
//   auto shader = Engine::Shader::Find("Effects/ShockWave");   // null when unknown
//   if (shader && shader->isSupported()) { Engine::Material material(shader); ... }
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/graphics/Color32.h"

namespace Engine {

class Material;

// A read-only view of an image's pixels (rows from the bottom up).
struct ImageView {
    int width = 0;
    int height = 0;
    const Color32* pixels = nullptr;

    [[nodiscard]] bool empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
    [[nodiscard]] const Color32& At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// What a program draws with: the source (already at the destination's size), the destination's
// pixels to fill, the material and the views of the material's textures.
struct ShaderPass {
    ImageView source;
    Color32* destination = nullptr;
    const Material* material = nullptr;
    std::function<ImageView(const std::string&)> texture;
};

class Shader {
  public:
    using Program = std::function<void(const ShaderPass&)>;

    Shader(std::string name, Program program, bool supported = true);

    // A built-in shader by name; null for a name no shader bears.
    [[nodiscard]] static std::shared_ptr<const Shader> Find(std::string_view name);
    // The names of the built-in shaders, sorted.
    [[nodiscard]] static std::vector<std::string> BuiltInNames();

    [[nodiscard]] const std::string& name() const { return name_; }
    // Whether the device can run it; an unsupported shader draws nothing.
    [[nodiscard]] bool isSupported() const { return supported_; }
    void Run(const ShaderPass& pass) const;

  private:
    std::string name_;
    Program program_;
    bool supported_;
};

using ShaderRef = std::shared_ptr<const Shader>;

// Scene fields name a built-in shader; an unknown name fails the load.
template <>
struct FieldTraits<ShaderRef> {
    static void Read(const nlohmann::json& node, ShaderRef& value, ReadContext& context,
                     const std::string& path) {
        if (node.is_null()) {
            value.reset();
            return;
        }
        if (!node.is_string()) {
            context.Fail(path, "expected a shader name, found " + JsonKindName(node));
        }
        value = Shader::Find(node.get<std::string>());
        if (!value) {
            context.Fail(path, "no shader is named \"" + node.get<std::string>() + "\"");
        }
    }
    static nlohmann::json Write(const ShaderRef& value, WriteContext&) {
        return value ? nlohmann::json(value->name()) : nlohmann::json();
    }
    static void Copy(const ShaderRef& source, ShaderRef& target, CopyContext&) { target = source; }
};

}  // namespace Engine

/*
 * Builds the table of built-in shaders on first use and serves both lookups and the name list from
 * it, so each name maps to one immutable Shader shared by whoever finds it.
 */
#include "platform/engine/graphics/Shader.h"

#include <map>
#include <utility>

#include "platform/engine/graphics/ImageEffectShaders.h"

namespace Engine {
namespace {

using BuiltIns = std::map<std::string, std::shared_ptr<const Shader>, std::less<>>;

// Made once and never changed: the built-in programs are constants of the engine.
const BuiltIns& BuiltInShaders() {
    static const BuiltIns shaders = [] {
        BuiltIns made;
        for (auto& [name, program] : ImageEffectShaders::Programs()) {
            made.emplace(name, std::make_shared<const Shader>(name, std::move(program)));
        }
        return made;
    }();
    return shaders;
}

}  // namespace

Shader::Shader(std::string name, Program program, bool supported)
    : name_(std::move(name)), program_(std::move(program)), supported_(supported) {}

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    const auto& shaders = BuiltInShaders();
    // The map's std::less<> compares a string_view with the string keys directly, so no temporary
    // string is built.
    const auto found = shaders.find(name);
    return found != shaders.end() ? found->second : nullptr;
}

std::vector<std::string> Shader::BuiltInNames() {
    std::vector<std::string> names;
    for (const auto& entry : BuiltInShaders()) {
        names.push_back(entry.first);
    }
    return names;
}

void Shader::Run(const ShaderPass& pass) const {
    // An empty std::function throws when called, so a shader without a program draws nothing, like
    // an unsupported one.
    if (supported_ && program_) {
        program_(pass);
    }
}

}  // namespace Engine

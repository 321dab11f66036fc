/*
 * Builds the text of a set-up error from the component, before the std::runtime_error base is
 * constructed with it. Describe looks up the scene through the running engine and puts "?" for a
 * scene or object it cannot find, so a half-built component can still be reported.
 */
#include "game/GameTools/ConfigurationError.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneSystem.h"

namespace Dunmere {

namespace {

std::string Describe(const Engine::Component& component, std::string_view field,
                     std::string_view problem) {
    std::string scene = "?";
    const Engine::GameObject* object = component.gameObject();
    if (auto* runtime = Engine::Runtime::Current(); runtime != nullptr && object != nullptr) {
        if (const auto* record = runtime->scenes().Find(object->sceneHandle())) {
            scene = record->name;
        }
    }
    // For example: scene "Harbour", object "Pool", field "_resources": has no piece.
    std::string text = "scene \"" + scene + "\", object \"";
    text += object != nullptr ? object->name() : std::string("?");
    text += "\", field \"";
    text += field;
    text += "\": ";
    text += problem;
    return text;
}

}  // namespace

ConfigurationError::ConfigurationError(const Engine::Component& component, std::string_view field,
                                       std::string_view problem)
    : std::runtime_error(Describe(component, field, problem)) {}

}  // namespace Dunmere

#pragma once
// A scene component set up wrongly on its map (a template not set, a table too short, an empty
// list): the step that needs it stops with this error, which names the scene, the object and
// the field so that the map's author knows where to look.
//
//   if (_resources.empty()) throw ConfigurationError(*this, "_resources", "has no piece");
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace Dunmere {

class ConfigurationError : public std::runtime_error {
  public:
    ConfigurationError(const Engine::Component& component, std::string_view field,
                       std::string_view problem);
};

}  // namespace Dunmere

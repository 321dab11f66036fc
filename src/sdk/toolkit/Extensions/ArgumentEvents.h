#pragma once
// One-argument events for binding handlers in scene data: each is the engine's value event of its
// argument type, so scene files wire them like any widget event and code adds listeners.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/events/ValueEvent.h"

namespace Shell::Tools::Extensions {

using StringEvent = Engine::ValueEvent<std::string>;
using BoolEvent = Engine::ValueEvent<bool>;
using IntEvent = Engine::ValueEvent<int>;
using FloatEvent = Engine::ValueEvent<float>;
using DoubleEvent = Engine::ValueEvent<double>;
using Vector2Event = Engine::ValueEvent<glm::vec2>;
using Vector3Event = Engine::ValueEvent<glm::vec3>;
using Vector4Event = Engine::ValueEvent<glm::vec4>;
using SceneObjectEvent = Engine::ValueEvent<Engine::GameObject*>;
using ComponentEvent = Engine::ValueEvent<Engine::Component*>;
using ListBoolEvent = Engine::ValueEvent<std::vector<bool>>;
using ListStringEvent = Engine::ValueEvent<std::vector<std::string>>;
using ListIntEvent = Engine::ValueEvent<std::vector<int>>;
using ListFloatEvent = Engine::ValueEvent<std::vector<float>>;
using ListDoubleEvent = Engine::ValueEvent<std::vector<double>>;
using ListVector2Event = Engine::ValueEvent<std::vector<glm::vec2>>;
using ListVector3Event = Engine::ValueEvent<std::vector<glm::vec3>>;
using ListVector4Event = Engine::ValueEvent<std::vector<glm::vec4>>;
using ListSceneObjectEvent = Engine::ValueEvent<std::vector<Engine::GameObject*>>;
using ListComponentEvent = Engine::ValueEvent<std::vector<Engine::Component*>>;

}  // namespace Shell::Tools::Extensions

#include "platform/engine/input/Input.h"

namespace Engine {
namespace {

// Written by the window's input phase and read on the main thread.
glm::vec2& Pointer() {
    static glm::vec2 pointer{0.0f, 0.0f};
    return pointer;
}

}  // namespace

glm::vec3 Input::mousePosition() {
    return {Pointer(), 0.0f};
}

void Input::SetMousePosition(glm::vec2 position) {
    Pointer() = position;
}

void Input::ResetState() {
    Pointer() = {0.0f, 0.0f};
}

}  // namespace Engine

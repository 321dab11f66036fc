#pragma once
// The engine's graphics, animation and input components, for scene files and the inspector:
//   {"type": "RectTransform", "fields": {"sizeDelta": [200, 80], "pivot": [0.5, 0.5]}}
//   {"type": "Animator", "fields": {"speed": 1}}   (its controller is set from code)
//   {"type": "EventSystem", "fields": {"pixelDragThreshold": 10}}
// Textures, sprites, clips, controllers and bundles are made from code or loaded from bundles.

namespace Engine {

// Registers the types, their fields and their methods callable by name (idempotent), as part of
// Engine::RegisterEngineTypes.
void RegisterGraphicsTypes();

}  // namespace Engine

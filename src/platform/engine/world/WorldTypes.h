#pragma once
// The engine's world components and assets, for scene files and the inspector:
//   {"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 60}}
//   {"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [2, 2, 2], "isTrigger": false}}
//   {"type": "SphereCollider", "fields": {"radius": 1.5}}
//   {"type": "MeshRenderer", "fields": {"mesh": "Cylinder", "material": {"asset":
//   "Materials/Sand"}}}
//   {"type": "ParticleSystem", "fields": {"duration": 1, "loop": false, "burstCount": 12}}
// and the settings asset "Material". Negative sizes, radii, durations and burst counts and a
// field of view outside 0-180 fail the load, naming the file and field.

namespace Engine {

// Registers the types, their fields and their methods callable by name (idempotent).
void RegisterWorldTypes();

}  // namespace Engine

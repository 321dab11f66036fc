#pragma once
// The toolkit's small scene components, registered for scene files (part of the SDK's types).
namespace Vorlin::Tools {

// Registers the components and the SceneField record (idempotent).
void RegisterComponentTypes();

}  // namespace Vorlin::Tools

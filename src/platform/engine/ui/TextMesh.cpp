/*
 * Makes a TextMesh's private members readable from scene data, and two of its setters callable by
 * persistent calls; its colour is registered as a field only.
 */
#include "platform/engine/ui/TextMesh.h"

#include "platform/engine/TypeRegistry.h"

namespace Engine::UI {

void RegisterTextMeshType() {
    TypeRegistry::Global()
        .Add<TextMesh, Component>("TextMesh")
        .Field("text", &TextMesh::text_)
        .Field("color", &TextMesh::color_)
        .Field("sortingLayerName", &TextMesh::sortingLayerName_)
        .Method("SetText", &TextMesh::SetText)
        .Method("SetSortingLayerName", &TextMesh::SetSortingLayerName);
}

}  // namespace Engine::UI

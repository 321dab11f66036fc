#pragma once
// A solid drawn at its object's transform: one of the built-in unit meshes with a material.
// The window draws what it finds enabled on active objects; nothing here draws.
#include <array>
#include <utility>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/graphics/Material.h"

namespace Engine {

// The built-in meshes, each about the object's origin and one unit across (the plane ten, as a
// floor; the quad faces -z).
enum class PrimitiveType { Box, Sphere, Cylinder, Plane, Quad };

template <>
struct EnumNames<PrimitiveType> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<PrimitiveType, const char*>, 5> Names() {
        return {{{PrimitiveType::Box, "Box"},
                 {PrimitiveType::Sphere, "Sphere"},
                 {PrimitiveType::Cylinder, "Cylinder"},
                 {PrimitiveType::Plane, "Plane"},
                 {PrimitiveType::Quad, "Quad"}}};
    }
};

class MeshRenderer : public Behaviour {
  public:
    PrimitiveType mesh = PrimitiveType::Box;
    // Null: the default look (plain white).
    Ref<Material> material;
    // Its object's layer: a camera draws it when the layer is in its culling mask.
    [[nodiscard]] int layer() const;
};

}  // namespace Engine

#pragma once
// A grid layout: the cell size, spacing and constraint that lay out the children of its object's
// rectangle in a grid. A model of state: code and scene data set it, the window reads it.
//   {"type": "GridLayoutGroup", "fields": {"cellSize": [100, 100], "spacing": [4, 4],
//    "constraint": "FixedColumnCount", "constraintCount": 3}}
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldTraits.h"

namespace Engine::UI {

class GridLayoutGroup : public Behaviour {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
};

}  // namespace Engine::UI

template <>
struct Engine::EnumNames<Engine::UI::GridLayoutGroup::Constraint> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Engine::UI::GridLayoutGroup::Constraint, const char*>> Names() {
        using enum Engine::UI::GridLayoutGroup::Constraint;
        return {{Flexible, "Flexible"},
                {FixedColumnCount, "FixedColumnCount"},
                {FixedRowCount, "FixedRowCount"}};
    }
};

#pragma once
// AdjustGridLayoutCellSize: when enabled, fits the cells of the grid layout on its object to the
// grid's rectangle: along the constrained axis, or on both axes keeping the cells' aspect. A
// flexible grid, a zero cell size or a constraint count of 0 or less leaves the grid as it is.
//   {"type": "AdjustGridLayoutCellSize", "fields": {"adjustBothAxis": true}}
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/ui/GridLayoutGroup.h"

namespace Vorlin::Tools::UI {

class AdjustGridLayoutCellSize : public Engine::Behaviour {
  public:
    bool adjustBothAxis = false;

    // The new cell size of a grid on a rectangle of that size with that many children; nothing
    // when the grid is left as it is.
    [[nodiscard]] static std::optional<glm::vec2> CellSizeFor(
        const Engine::UI::GridLayoutGroup& grid, glm::vec2 rectSize, int childCount, bool bothAxis);

    void UpdateCellSize();
    void OnEnable() override;

  private:
    int maxConstraintCount = 0;
    Engine::Ref<Engine::RectTransform> layoutRect;
    Engine::Ref<Engine::UI::GridLayoutGroup> grid_;
};

}  // namespace Vorlin::Tools::UI

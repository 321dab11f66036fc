/*
 * Works out a cell size from a grid's constraint, spacing and child count and writes it back to
 * the grid. OnEnable runs UpdateCellSize, which gathers the grid, the rectangle and the number of
 * children and passes them to CellSizeFor. That calculation changes nothing itself: an empty
 * result means the grid's own cell size stays.
 */
#include "sdk/toolkit/Components/AdjustGridLayoutCellSize.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vorlin::Tools::UI {

using Engine::UI::GridLayoutGroup;

std::optional<glm::vec2> AdjustGridLayoutCellSize::CellSizeFor(const GridLayoutGroup& grid,
                                                               glm::vec2 rectSize, int childCount,
                                                               bool bothAxis) {
    const int c = grid.constraintCount;
    const glm::vec2 cell = grid.cellSize;
    if (grid.constraint == GridLayoutGroup::Constraint::Flexible || c <= 0 || cell.x <= 0.0f ||
        cell.y <= 0.0f) {
        return std::nullopt;
    }
    const bool fixedColumns = grid.constraint == GridLayoutGroup::Constraint::FixedColumnCount;
    if (bothAxis) {
        // Rounds up: 7 children at 3 per line give (7 + 2) / 3 = 3 lines. The minimum of 1 keeps
        // the divisions below valid for a grid without children.
        const int lines = std::max((childCount + c - 1) / c, 1);
        const float columns = static_cast<float>(fixedColumns ? c : lines);
        const float rows = static_cast<float>(fixedColumns ? lines : c);
        const float freeWidth = rectSize.x - grid.spacing.x * (columns - 1.0f);
        const float freeHeight = rectSize.y - grid.spacing.y * (rows - 1.0f);
        // The tighter axis decides: factors of 1.5 across and 1.2 down scale the cell by 1.2 on
        // both.
        const float factor = std::min(freeWidth / (columns * cell.x), freeHeight / (rows * cell.y));
        return cell * factor;
    }
    const float count = static_cast<float>(c);
    if (fixedColumns) {
        // There is one gap fewer than cells: 320 wide, 3 columns and spacing 10 give (320 - 20) /
        // 3 = 100, so a 50 x 25 cell becomes 100 x 50.
        const float width = (rectSize.x - grid.spacing.x * (count - 1.0f)) / count;
        return glm::vec2(width, width / cell.x * cell.y);
    }
    const float height = (rectSize.y - grid.spacing.y * (count - 1.0f)) / count;
    return glm::vec2(height / cell.y * cell.x, height);
}

void AdjustGridLayoutCellSize::UpdateCellSize() {
    if (!grid_) {
        grid_ = gameObject()->GetComponent<GridLayoutGroup>();
    }
    if (!grid_) {
        return;
    }
    maxConstraintCount = grid_->constraintCount;
    layoutRect = gameObject()->GetComponent<Engine::RectTransform>();
    if (!layoutRect) {
        return;
    }
    const auto size =
        CellSizeFor(*grid_, layoutRect->rect().size(), transform()->childCount(), adjustBothAxis);
    if (size) {
        grid_->cellSize = *size;
    }
}

void AdjustGridLayoutCellSize::OnEnable() {
    UpdateCellSize();
}

}  // namespace Vorlin::Tools::UI

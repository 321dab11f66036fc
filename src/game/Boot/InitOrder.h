#pragma once
// The order in which a map's managers get their state back: one row per manager, with its number,
// its name, how it is found (the one component of its type in the loaded scenes, through the
// service locator) and its Init call. A row whose manager is not built yet is a placeholder that
// is skipped; turning it into a real row is one line:
//
//   Pending(4, "CurrencyManager"),            // before the manager exists
//   Row<CurrencyManager>(4, "CurrencyManager"),   // once it does (any component with Init())
//
// Run finds every built row's manager first: when any is missing, one error names them all and no
// Init runs; otherwise each Init runs in row order.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "sdk/toolkit/Services/ServiceLocator.h"

namespace Dunmere {

struct InitRow {
    int number = 0;
    std::string manager;
    // Null for a placeholder. Gives the manager, or null when the loaded scenes hold none.
    std::function<Engine::Component*()> find;
    // Calls the manager's Init.
    std::function<void(Engine::Component&)> init;

    [[nodiscard]] bool built() const { return static_cast<bool>(find); }
};

// A row for the component type T, whose Init() restores its state.
template <class T>
[[nodiscard]] InitRow Row(int number, std::string manager) {
    return {number, std::move(manager),
            []() -> Engine::Component* {
                try {
                    return Vorlin::Tools::ServiceLocator::GetService<T>(false);
                } catch (const Vorlin::Tools::ServiceNotFoundError&) {
                    return nullptr;
                }
            },
            [](Engine::Component& component) { static_cast<T&>(component).Init(); }};
}

// A manager that is not built yet: kept in the table for its place, skipped when it runs.
[[nodiscard]] inline InitRow Pending(int number, std::string manager) {
    return {number, std::move(manager), nullptr, nullptr};
}

class InitOrder {
  public:
    // The rows in the order they run; their numbers must rise (std::invalid_argument otherwise).
    explicit InitOrder(std::vector<InitRow> rows);

    [[nodiscard]] const std::vector<InitRow>& rows() const { return rows_; }

    // Finds the managers of the built rows and calls their Init in order. When any is missing,
    // writes one error naming the map and every missing manager, runs no Init and returns false.
    bool Run(std::string_view mapName) const;

  private:
    std::vector<InitRow> rows_;
};

// The map start's order: the game's 21 managers, from the camera to the excavations.
[[nodiscard]] InitOrder MapInitOrder();

}  // namespace Dunmere

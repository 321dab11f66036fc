#pragma once
// State: one state of a StateManager (a screen or a game phase). The manager runs Initialize()
// each time the state becomes active and OnDraw() wherever its owner draws.
namespace Vorlin::Services::DevTools::StateMachine {

class State {
  public:
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    virtual ~State() = default;

    // Draws or updates the state.
    virtual void OnDraw() = 0;
    // Runs each time the state becomes active; nothing by default.
    virtual void Initialize() {}
};

}  // namespace Vorlin::Services::DevTools::StateMachine

#pragma once
// StateManager: a small keyed state machine with a back stack and a bag of data the states
// share. The owner registers states under text keys, switches between them (forward with
// SetState, back with SetToPreviousState) and calls OnDraw() wherever it draws.
//
//   StateManager screens;
//   screens.RegisterState("menu", std::make_shared<MenuState>());
//   screens.RegisterState("shop", std::make_shared<ShopState>());
//   screens.SetState("menu", false);
//   screens.SetState("shop", false);
//   screens.SetToPreviousState();          // back to "menu"
//
// The top of the back stack is the active state; a state may stand on it several times.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/toolkit/StateMachine/State.h"

namespace Vorlin::Services::DevTools::StateMachine {

class StateManager {
  public:
    StateManager() = default;

    // A state is active.
    [[nodiscard]] bool IsInitialized() const { return _activeState != nullptr; }
    // The back stack holds more than one state.
    [[nodiscard]] bool CanGoBack() const { return _statesStack.size() > 1; }
    [[nodiscard]] const std::shared_ptr<State>& ActiveState() const { return _activeState; }
    [[nodiscard]] const std::vector<std::shared_ptr<State>>& StatesStack() const {
        return _statesStack;
    }

    // Throws std::invalid_argument for a key already registered or a null state.
    void RegisterState(const std::string& key, std::shared_ptr<State> newState);

    // Activates the state registered under the key. Throws std::out_of_range with
    // "State <key> not found" for a key that is not registered.
    bool SetState(const std::string& stateKey, bool clearStack);
    // False, with nothing changed, when the state is already active. Else it becomes active:
    // the back stack is emptied first when clearStack is true, the state is pushed onto it and
    // its Initialize() runs. Throws std::invalid_argument for a null state.
    bool SetState(const std::shared_ptr<State>& newState, bool clearStack);
    // Back to the state below the top of the stack (pushed again, Initialize() run again);
    // false when there is none.
    bool SetToPreviousState();

    // Whether the active state is the one registered under the key. Throws std::out_of_range
    // for a key that is not registered.
    [[nodiscard]] bool IsState(const std::string& state) const;

    // OnDraw() of the active state, when there is one.
    void OnDraw();

    // Adds or replaces a shared value.
    void StoreData(const std::string& key, std::any data);
    void RemoveData(const std::string& key);
    // The shared value, or an empty value when absent.
    [[nodiscard]] std::any GetData(const std::string& key) const;
    // The shared keys in the order they were first stored; also logs them ("DataKeys : " and
    // a blank before each key).
    std::vector<std::string> GetDataKeys() const;

  private:
    std::shared_ptr<State> _activeState;
    std::map<std::string, std::shared_ptr<State>> _states;
    std::vector<std::shared_ptr<State>> _statesStack;
    // In the order of first storing.
    std::vector<std::pair<std::string, std::any>> _sharedData;
};

}  // namespace Vorlin::Services::DevTools::StateMachine

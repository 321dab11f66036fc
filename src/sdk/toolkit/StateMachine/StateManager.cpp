/*
 * Runs the switching, the back stack and the shared data of the state machine. Switching by key
 * and going back both end in the SetState overload that takes a pointer, the one place that pushes
 * a state and runs its Initialize(). That keeps the active state and the top of the stack the
 * same. Shared values sit in a vector searched from the front, which preserves their order.
 */
#include "sdk/toolkit/StateMachine/StateManager.h"

#include <algorithm>
#include <stdexcept>

#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::DevTools::StateMachine {

namespace {

// A template so that the const GetData gets a const iterator and StoreData one it can write
// through.
template <class Data>
auto FindData(Data& data, const std::string& key) {
    return std::find_if(data.begin(), data.end(),
                        [&key](const auto& entry) { return entry.first == key; });
}

}  // namespace

void StateManager::RegisterState(const std::string& key, std::shared_ptr<State> newState) {
    if (!newState) {
        throw std::invalid_argument("State " + key + " is null");
    }
    // emplace inserts nothing when the key is taken, so the first registration stays.
    if (!_states.emplace(key, std::move(newState)).second) {
        throw std::invalid_argument("State " + key + " is already registered");
    }
}

bool StateManager::SetState(const std::string& stateKey, bool clearStack) {
    const auto found = _states.find(stateKey);
    if (found == _states.end()) {
        throw std::out_of_range("State " + stateKey + " not found");
    }
    // A copy: the state stays alive through its Initialize() whatever that does to the maps.
    const std::shared_ptr<State> state = found->second;
    return SetState(state, clearStack);
}

bool StateManager::SetState(const std::shared_ptr<State>& newState, bool clearStack) {
    if (!newState) {
        throw std::invalid_argument("Cannot activate a null state");
    }
    if (newState == _activeState) {
        return false;
    }
    if (clearStack) {
        _statesStack.clear();
    }
    // Both are updated before Initialize(), which may itself switch states: the nested switch then
    // lands on top of this one.
    _activeState = newState;
    _statesStack.push_back(newState);
    newState->Initialize();
    return true;
}

bool StateManager::SetToPreviousState() {
    if (!CanGoBack()) {
        return false;
    }
    // With [menu, shop], menu is copied out, both entries are dropped and SetState pushes menu,
    // leaving [menu]; the copy keeps it alive while the stack shrinks.
    const std::shared_ptr<State> previous = _statesStack[_statesStack.size() - 2];
    _statesStack.resize(_statesStack.size() - 2);
    // Whatever the stack held, the previous state is pushed again and initialised again.
    _activeState.reset();
    SetState(previous, false);
    return true;
}

bool StateManager::IsState(const std::string& state) const {
    const auto found = _states.find(state);
    if (found == _states.end()) {
        throw std::out_of_range("State " + state + " not found");
    }
    return found->second == _activeState;
}

void StateManager::OnDraw() {
    if (_activeState) {
        // A copy: drawing may switch states.
        const std::shared_ptr<State> active = _activeState;
        active->OnDraw();
    }
}

void StateManager::StoreData(const std::string& key, std::any data) {
    const auto found = FindData(_sharedData, key);
    if (found != _sharedData.end()) {
        found->second = std::move(data);
    } else {
        _sharedData.emplace_back(key, std::move(data));
    }
}

void StateManager::RemoveData(const std::string& key) {
    const auto found = FindData(_sharedData, key);
    if (found != _sharedData.end()) {
        _sharedData.erase(found);
    }
}

std::any StateManager::GetData(const std::string& key) const {
    const auto found = FindData(_sharedData, key);
    // An absent key and a stored empty value look the same to the caller.
    return found != _sharedData.end() ? found->second : std::any();
}

std::vector<std::string> StateManager::GetDataKeys() const {
    std::vector<std::string> keys;
    keys.reserve(_sharedData.size());
    std::string line = "DataKeys : ";
    for (const auto& [key, value] : _sharedData) {
        keys.push_back(key);
        line += ' ';
        line += key;
    }
    Tools::ShellLog::Log(line);
    return keys;
}

}  // namespace Vorlin::Services::DevTools::StateMachine

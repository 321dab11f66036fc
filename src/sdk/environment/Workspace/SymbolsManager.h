#pragma once
// SymbolsManager: the define symbols of the build, kept in step with the chosen environment.
// Independent symbols are switched on one by one (the workspace's custom symbols); dependent
// symbols stand for a choice, such as "ENVIRONMENT" -> "QX_PRODUCTION". Each Save stores the set
// (cache entry "SYMBOLS", no expiry, kept on logout) and composes the define-symbol line that the
// build tooling applies.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/promise/Promise.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::DevTools {

class SymbolsManager;
using SymbolsManagerRef = Libs::JSON::JSONRef<SymbolsManager>;

class SymbolsManager final : public Libs::JSON::JSONBasedClass {
  public:
    static constexpr const char* CACHE_KEY = "SYMBOLS";
    static constexpr const char* FILE_PATH = "symbols.json";

    // Symbol name and whether it is to be on, applied in order.
    using SymbolSwitches = std::vector<std::pair<std::string, bool>>;

    SymbolsManager() = default;
    // A new set read from json (which ends with a save).
    [[nodiscard]] static SymbolsManagerRef Create(const Libs::JSON::JSONObjectRef& json);

    // The stored set, else the one of "symbols.json", else a new empty set (stored at once).
    [[nodiscard]] static Platform::Promise<SymbolsManagerRef> Get();

    using JSONBasedClass::Init;
    // "independentSymbols" (an array) and "dependentSymbols" (an object) replace what they name;
    // then saves.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // {"independentSymbols": [...], "dependentSymbols": {...}}.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    void Save();

    // On adds the symbol when absent, off removes it; does not save.
    void AffectIndependentSymbol(std::string_view symbol, bool isActive);
    void AddIndependentSymbol(std::string_view symbol) { AffectIndependentSymbol(symbol, true); }
    void RemoveIndependentSymbol(std::string_view symbol) {
        AffectIndependentSymbol(symbol, false);
    }
    // Applies each switch in turn, then saves once.
    void AffectIndependentSymbols(const SymbolSwitches& symbols);
    // Throw std::invalid_argument, changing nothing, when a symbol is given twice.
    void AddIndependentSymbols(const std::vector<std::string>& symbols);
    void RemoveIndependentSymbols(const std::vector<std::string>& symbols);
    [[nodiscard]] bool ContainsIndependentSymbol(std::string_view symbol) const;

    // An empty symbol removes the key; otherwise sets it. Saves.
    void SetDependentSymbol(std::string_view key, std::string_view symbol);
    // Removes the key, then saves.
    void RemoveDependentSymbol(std::string_view key);
    // The symbol, or "" when the key is absent.
    [[nodiscard]] std::string GetDependentSymbol(std::string_view key) const;

    [[nodiscard]] const std::vector<std::string>& IndependentSymbols() const {
        return _independentSymbols;
    }
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& DependentSymbols() const {
        return _dependentSymbols;
    }
    // The independent symbols, then the dependent ones, joined by ";"; none when both are empty.
    [[nodiscard]] std::optional<std::string> DefineSymbols() const;

  private:
    static SymbolSwitches Switches(const std::vector<std::string>& symbols, bool isActive);

    std::vector<std::string> _independentSymbols;
    // In insertion order.
    std::vector<std::pair<std::string, std::string>> _dependentSymbols;
};

}  // namespace Vorlin::Services::DevTools

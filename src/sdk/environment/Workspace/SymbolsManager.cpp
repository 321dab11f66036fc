/*
 * Keeps two ordered lists of build symbols, plain ones and ones filed under a key, and joins them
 * into one line separated by semicolons. Get looks in the data cache first, then in the shipped
 * file, and falls back to an empty set; sets made by Create or by that fallback are stored at
 * once. The batch and keyed changes end in Save, whereas AffectIndependentSymbol changes only the
 * object in memory, so its callers must save afterwards. Save works only on an object owned by a
 * shared pointer, which is why sets are made with std::make_shared.
 */
#include "sdk/environment/Workspace/SymbolsManager.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/StreamingAssets/StreamingAssets.h"

namespace Vorlin::Services::DevTools {
namespace {

using Cache::DataCache;
using Cache::TIME_UNIT;
using Libs::JSON::JSONArray;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Tools::Runtime::StreamingAssets;

SymbolsManagerRef EmptySaved() {
    SymbolsManagerRef symbols(std::make_shared<SymbolsManager>());
    symbols->Save();
    return symbols;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string line;
    for (const std::string& part : parts) {
        if (!line.empty()) {
            line += ';';
        }
        line += part;
    }
    return line;
}

}  // namespace

SymbolsManagerRef SymbolsManager::Create(const JSONObjectRef& json) {
    SymbolsManagerRef symbols(std::make_shared<SymbolsManager>());
    symbols->Init(json);
    return symbols;
}

Platform::Promise<SymbolsManagerRef> SymbolsManager::Get() {
    SymbolsManagerRef cached;
    // A cache lookup that throws becomes a rejected promise, so callers of Get need no try block.
    // This failure does not fall through to the file; only an empty result does.
    try {
        cached = DataCache::GetOne<SymbolsManager>(CACHE_KEY);
    } catch (...) {
        return Platform::Promise<SymbolsManagerRef>::Rejected(std::current_exception());
    }
    if (cached) {
        return Platform::Promise<SymbolsManagerRef>::Resolved(cached);
    }
    // A file without a usable object and a failed load, for instance with no engine running, both
    // end in an empty set that is saved. The next Get can then be answered from the cache.
    return StreamingAssets::GetObject(FILE_PATH).Then(
        [](const JSONObjectRef& json) { return json ? Create(json) : EmptySaved(); },
        [](const std::exception_ptr&) { return EmptySaved(); });
}

void SymbolsManager::Init(const JSONObjectRef& json) {
    if (json) {
        // Each list is cleared only when the JSON holds a value of the right kind for it;
        // otherwise the present entries stay. With only "dependentSymbols" given, the independent
        // list is untouched.
        if (auto independent = json["independentSymbols"].Get().As<JSONArray>()) {
            _independentSymbols.clear();
            for (const JSONNodeRef& symbol : independent->Elements()) {
                // Going through the switch drops repeats: "A", "B", "A" is read as "A", "B".
                AffectIndependentSymbol(symbol.ToText(), true);
            }
        }
        if (auto dependent = json["dependentSymbols"].Get().As<JSONObject>()) {
            _dependentSymbols.clear();
            for (const auto& [key, symbol] : dependent->Members()) {
                _dependentSymbols.emplace_back(key, symbol.ToText());
            }
        }
    }
    // Runs for null JSON too, so Init stores the set in every case.
    Save();
}

// Uses the same two names and shapes that Init reads, so a set written here can be read back;
// change both together.
JSONObjectRef SymbolsManager::ToJSON() const {
    auto independent = JSONArray::Create();
    for (const std::string& symbol : _independentSymbols) {
        independent->Add(JSONNodeRef(symbol));
    }
    auto dependent = JSONObject::Create();
    for (const auto& [key, symbol] : _dependentSymbols) {
        dependent->Set(key, JSONNodeRef(symbol));
    }
    auto json = JSONObject::Create();
    json->Set("independentSymbols", independent);
    json->Set("dependentSymbols", dependent);
    return json;
}

void SymbolsManager::Save() {
    // The cache is given a shared reference to this very object, which exists only if a shared
    // pointer owns it. A set on the stack is refused with logic_error before anything is stored.
    auto self = Self().As<SymbolsManager>();
    if (!self) {
        throw std::logic_error("SymbolsManager::Save needs a set made with std::make_shared");
    }
    // The -1 stands for no expiry, and the final true keeps the entry on logout.
    DataCache::CacheOne(CACHE_KEY, self, -1, TIME_UNIT::Milliseconds, true);
    StreamingAssets::SaveObject(FILE_PATH, ToJSON());
}

// A symbol already in the wanted state is left alone, so the list holds no duplicates and a
// repeated switch keeps its position.
void SymbolsManager::AffectIndependentSymbol(std::string_view symbol, bool isActive) {
    const auto found = std::find(_independentSymbols.begin(), _independentSymbols.end(), symbol);
    if (isActive && found == _independentSymbols.end()) {
        _independentSymbols.emplace_back(symbol);
    } else if (!isActive && found != _independentSymbols.end()) {
        _independentSymbols.erase(found);
    }
}

void SymbolsManager::AffectIndependentSymbols(const SymbolSwitches& symbols) {
    // Order counts when a symbol appears twice: on and then off leaves it off. Saving after the
    // loop stores the batch once and not after each symbol.
    for (const auto& [symbol, isActive] : symbols) {
        AffectIndependentSymbol(symbol, isActive);
    }
    Save();
}

SymbolsManager::SymbolSwitches SymbolsManager::Switches(const std::vector<std::string>& symbols,
                                                        bool isActive) {
    SymbolSwitches switches;
    std::set<std::string, std::less<>> seen;
    for (const std::string& symbol : symbols) {
        // insert reports false for a symbol seen before. The whole list is checked before
        // AffectIndependentSymbols receives it, so "A", "B", "A" throws at the third item with the
        // set still unchanged.
        if (!seen.insert(symbol).second) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        symbol);
        }
        switches.emplace_back(symbol, isActive);
    }
    return switches;
}

void SymbolsManager::AddIndependentSymbols(const std::vector<std::string>& symbols) {
    AffectIndependentSymbols(Switches(symbols, true));
}

void SymbolsManager::RemoveIndependentSymbols(const std::vector<std::string>& symbols) {
    AffectIndependentSymbols(Switches(symbols, false));
}

bool SymbolsManager::ContainsIndependentSymbol(std::string_view symbol) const {
    return std::find(_independentSymbols.begin(), _independentSymbols.end(), symbol) !=
           _independentSymbols.end();
}

void SymbolsManager::SetDependentSymbol(std::string_view key, std::string_view symbol) {
    if (symbol.empty()) {
        RemoveDependentSymbol(key);
    } else {
        const auto found = std::find_if(_dependentSymbols.begin(), _dependentSymbols.end(),
                                        [key](const auto& entry) { return entry.first == key; });
        if (found != _dependentSymbols.end()) {
            // Overwriting in place keeps the key's position, and with it the order of symbols in
            // the line from DefineSymbols.
            found->second = symbol;
        } else {
            _dependentSymbols.emplace_back(key, symbol);
        }
    }
    Save();
}

void SymbolsManager::RemoveDependentSymbol(std::string_view key) {
    std::erase_if(_dependentSymbols, [key](const auto& entry) { return entry.first == key; });
    Save();
}

std::string SymbolsManager::GetDependentSymbol(std::string_view key) const {
    for (const auto& [name, symbol] : _dependentSymbols) {
        if (name == key) {
            return symbol;
        }
    }
    return "";
}

std::optional<std::string> SymbolsManager::DefineSymbols() const {
    std::vector<std::string> dependent;
    for (const auto& entry : _dependentSymbols) {
        dependent.push_back(entry.second);
    }
    std::vector<std::string> parts;
    // Only the symbols of the dependent entries go in, not their keys. Independent "A" and "B"
    // with "ENVIRONMENT" set to "QX_PRODUCTION" give "A;B;QX_PRODUCTION". An empty half is left
    // out, so no stray semicolon appears when one list is empty.
    for (const std::string& part : {Join(_independentSymbols), Join(dependent)}) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    if (parts.empty()) {
        return std::nullopt;
    }
    return Join(parts);
}

}  // namespace Vorlin::Services::DevTools

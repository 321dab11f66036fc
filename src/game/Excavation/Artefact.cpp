/*
 * Keeps an artefact's level and effect value in step and stores the level in the data cache. Init
 * reads the cached level and passes it through SetCurrentLevel, which filters out impossible
 * levels; LevelUp moves one step, announces it and stores it. Both rely on LevelMax being equal to
 * the number of Values, which OnValidate derives and OnAfterLoad enforces.
 */
#include "game/Excavation/Artefact.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <system_error>

#include "platform/engine/AssetError.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/toolkit/Events/EventDispatcher.h"

namespace Dunmere {

namespace {

using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;

}  // namespace

std::string Artefact::SaveStringOf(ArtefactType type) {
    for (const auto& [candidate, name] : Engine::EnumNames<ArtefactType>::Names()) {
        if (candidate == type) {
            std::string key = SavePrefix;
            for (const char* c = name; *c != '\0'; ++c) {
                // std::tolower is undefined for negative values other than EOF, and a plain char
                // may be negative, hence the cast to unsigned char first.
                key += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            }
            return key;
        }
    }
    throw std::out_of_range("Type: " + std::to_string(static_cast<int>(type)) +
                            " is not an artefact type");
}

void Artefact::Init() {
    SetCurrentLevel(DataCache::GetValue(SaveString, 0).ToInt());
}

void Artefact::SetCurrentLevel(int level) {
    // A level the table cannot hold (a cache written by another build, or edited by hand) would
    // read past Values: the artefact keeps what it has.
    if (level < 0 || level > LevelMax) {
        return;
    }
    _currentLevel = level;
    SetCurrentValue();
}

void Artefact::SetCurrentValue() {
    // Levels count from 1 and Values from 0, so level 3 reads Values[2]. Level 0 has no entry and
    // leaves the value as it was.
    if (_currentLevel > 0 && _currentLevel <= static_cast<int>(Values.size())) {
        _currentValue = Values[static_cast<std::size_t>(_currentLevel - 1)];
    }
}

void Artefact::LevelUp() {
    // With 5 levels, level 4 passes (5 > 5 is false) and level 5 returns, so nothing is raised or
    // stored at the top.
    if (_currentLevel + 1 > LevelMax) {
        return;
    }
    _currentLevel += 1;
    // Must precede the event, whose listeners read the value from the artefact.
    SetCurrentValue();
    Vorlin::Tools::EventDispatcher::Trigger(UpdateEvent, this);
    DataCache::CacheValue(SaveString, _currentLevel, -1, TIME_UNIT::Milliseconds, false);
}

void Artefact::OnValidate() {
    LevelMax = static_cast<int>(Values.size());
    SaveString = SaveStringOf(Type);
}

void Artefact::OnAfterLoad(const Engine::ResourceStore& /*store*/) {
    const std::string file = "Resources/" + assetPath() + ".json";
    std::string expectedKey;
    try {
        expectedKey = SaveStringOf(Type);
    } catch (const std::out_of_range& error) {
        // Turned into an asset error so that the failed load names the file and field, not only
        // the bad value.
        throw Engine::AssetError(file, "/fields/Type", error.what());
    }
    // A larger LevelMax would let a level pass the range checks with no entry in Values; a smaller
    // one would make the last values unreachable.
    if (LevelMax != static_cast<int>(Values.size())) {
        throw Engine::AssetError(
            file, "/fields/LevelMax",
            "is " + std::to_string(LevelMax) + " for " + std::to_string(Values.size()) + " values");
    }
    if (SaveString != expectedKey) {
        throw Engine::AssetError(
            file, "/fields/SaveString",
            "is \"" + SaveString + "\", the type's key is \"" + expectedKey + "\"");
    }
}

std::string ShortestDecimal(float value) {
    std::array<char, 32> text{};
    // to_chars writes no terminating zero, so the string is built from the start of the buffer up
    // to the returned end.
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) {
        return "0";
    }
    return {text.data(), end};
}

void RegisterArtefactTypes() {
    Engine::TypeRegistry::Global()
        .Add<Artefact, Engine::ScriptableObject>("Artefact")
        .Field("Type", &Artefact::Type)
        .Field("Values", &Artefact::Values)
        .Field("Title", &Artefact::Title)
        .Field("Description", &Artefact::Description)
        .Field("Sign", &Artefact::Sign)
        .Field("Unite", &Artefact::Unite)
        .Field("Sprite", &Artefact::Sprite)
        .Field("LevelMax", &Artefact::LevelMax)
        .Field("SaveString", &Artefact::SaveString)
        .Field("_currentLevel", &Artefact::_currentLevel)
        .Field("_currentValue", &Artefact::_currentValue);
}

}  // namespace Dunmere

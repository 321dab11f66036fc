/*
 * Decides which pattern is laid next, either from fixed lists or by asking the host's picker for
 * one out of a deck. Init stores the host that leads to the picker, so it has to run before a
 * choice that needs one. The debug and infinite choosers keep their progress in a counter that
 * Init resets, while the stage chooser takes level and index from the caller and keeps its
 * procedural draws in a cached JSON tree.
 */
#include "game/GameTools/LevelGenerator/PatternChooser.h"

#include <algorithm>
#include <limits>

#include "game/GameTools/LevelGenerator/LevelGeneratorBehaviour.h"
#include "game/GameTools/LevelGenerator/PatternPicker.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "sdk/environment/Cache/DataCache.h"

namespace Vorlin::Services::GameTools::LevelGenerator {
namespace {

using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

int ClampIndex(int index, std::size_t count) {
    // The count must be at least 1: with 0 the upper bound would be -1, below the lower one, which
    // std::clamp does not allow. Callers rule out an empty list first. With 5 items, index 7 gives
    // 4 and -2 gives 0.
    return std::clamp(index, 0, static_cast<int>(count) - 1);
}

void CountSpawn(int& nbSpawned) {
    if (nbSpawned < std::numeric_limits<int>::max()) {
        ++nbSpawned;
    }
}

// The member under key when it is an object, else null.
JSONObjectRef ObjectMember(const JSONObjectRef& parent, const std::string& key) {
    if (!parent || !parent->Has(key)) {
        return nullptr;
    }
    return parent->Get(key).As<JSONObject>();
}

}  // namespace

void PatternChooser::Init(LevelGeneratorBehaviour& instance) {
    levelGeneratorInstance = &instance;
}

PatternPicker& PatternChooser::Picker() const {
    LevelGeneratorBehaviour* host = levelGeneratorInstance.get();
    PatternPicker* picker = host != nullptr ? host->GetPicker() : nullptr;
    if (picker == nullptr) {
        throw LevelGeneratorError("PatternChooser", *this, "the generator has no picker");
    }
    return *picker;
}

// --- DebugChooser ---

void DebugChooser::Init(LevelGeneratorBehaviour& instance) {
    nbSpawned = 0;
    PatternChooser::Init(instance);
}

PatternDescriptor* DebugChooser::GetPattern(const Data& data) {
    (void)data;
    if (DebugMode == DEBUG_MODE::PATTERN) {
        return DebugPattern.get();
    }
    if (DebugLevel.empty()) {
        return nullptr;
    }
    const int count = static_cast<int>(DebugLevel.size());
    // The second modulo keeps the position in range even for a negative counter, which a public
    // field allows: with 3 patterns, -1 gives 2 and 4 gives 1.
    const int at = ((nbSpawned % count) + count) % count;
    CountSpawn(nbSpawned);
    return DebugLevel[static_cast<std::size_t>(at)].get();
}

// --- InfiniteChooser ---

std::string ProceduralInfiniteConfig::RandomDeckName() const {
    float total = 0.0f;
    for (const ProceduralInfiniteWeight& entry : Probabilities) {
        total += entry.Weight;
    }
    return DeckNameAt(Engine::Random::Range(0.0f, total));
}

std::string ProceduralInfiniteConfig::DeckNameAt(float r) const {
    float total = 0.0f;
    for (const ProceduralInfiniteWeight& entry : Probabilities) {
        total += entry.Weight;
        // With weights 1 and 3, r = 0.5 and r = 1 give the first deck; r = 2.5 is past 1 but not
        // past 4, so it gives the second.
        if (r <= total) {
            return entry.DeckName;
        }
    }
    return Probabilities.empty() ? std::string() : Probabilities.back().DeckName;
}

void InfiniteChooser::Init(LevelGeneratorBehaviour& instance) {
    nbSpawned = 0;
    PatternChooser::Init(instance);
}

PatternDescriptor* InfiniteChooser::GetPattern(const Data& data) {
    if (ScriptedPatterns.empty() && ProceduralConfigs.empty()) {
        throw LevelGeneratorError("InfiniteChooser", *this,
                                  "has neither a scripted pattern nor a procedural configuration");
    }
    const auto scripted = ScriptedPatterns.size();
    // Only this branch advances the counter, so with procedural configurations it stops at the
    // size of the scripted list. Without them the branch is always taken and the clamp repeats the
    // last pattern: with 3 scripted ones, the fourth call and later ones give the third.
    if (static_cast<std::size_t>(std::max(nbSpawned, 0)) < scripted || ProceduralConfigs.empty()) {
        PatternDescriptor* pattern =
            ScriptedPatterns[static_cast<std::size_t>(ClampIndex(nbSpawned, scripted))].get();
        CountSpawn(nbSpawned);
        return pattern;
    }
    const int score = IntOf(data, "score");
    // The first match wins, so the list has to be in rising order of UntilScore. With limits 100
    // and 500, score 100 takes the first, 101 the second, and 900 is past both and falls back to
    // the last.
    const auto found = std::find_if(
        ProceduralConfigs.begin(), ProceduralConfigs.end(),
        [score](const ProceduralInfiniteConfig& config) { return config.UntilScore >= score; });
    const ProceduralInfiniteConfig& config =
        found != ProceduralConfigs.end() ? *found : ProceduralConfigs.back();
    if (config.Probabilities.empty()) {
        throw LevelGeneratorError("InfiniteChooser", *this,
                                  "configuration \"" + config.Description + "\" has no deck");
    }
    return Picker().GetPattern(Data{{"name", config.RandomDeckName()}});
}

// --- StageChooser ---

void StageChooser::Init(LevelGeneratorBehaviour& instance) {
    PatternChooser::Init(instance);
    savedPattern = DevTools::Cache::DataCache::GetJSONObject(CACHE_KEY);
    if (!savedPattern) {
        savedPattern = JSONObject::Create();
        return;
    }
    // Saved data is outside our control: keep only the {level: {index: {...}}} shape.
    for (const std::string& levelKey : savedPattern->Keys()) {
        const JSONObjectRef level = ObjectMember(savedPattern, levelKey);
        if (!level) {
            Engine::Debug::LogWarning(std::string("StageChooser: dropped saved level \"") +
                                      levelKey + "\", not an object");
            (void)savedPattern->Remove(levelKey);
            continue;
        }
        for (const std::string& indexKey : level->Keys()) {
            if (!ObjectMember(level, indexKey)) {
                Engine::Debug::LogWarning(std::string("StageChooser: dropped saved pattern \"") +
                                          indexKey + "\" of level \"" + levelKey +
                                          "\", not an object");
                (void)level->Remove(indexKey);
            }
        }
    }
}

const ScriptedStageLevel& StageChooser::ScriptedLevel(int level) const {
    if (ScriptedLevels.empty()) {
        throw LevelGeneratorError("StageChooser", *this, "has no scripted level");
    }
    return ScriptedLevels[static_cast<std::size_t>(ClampIndex(level, ScriptedLevels.size()))];
}

const ProceduralStageLevel& StageChooser::GetProceduralLevel(int level) const {
    if (ProceduralLevels.empty()) {
        throw LevelGeneratorError("StageChooser", *this, "has no procedural level");
    }
    // Makes the ranges count from the end of the scripted levels: with 3 of them, level 5 is
    // looked up as 2. The shift is local, so saved choices still use the full level number.
    if (ResetCounterForProceduralLevels) {
        level -= static_cast<int>(ScriptedLevels.size());
    }
    // Where ranges overlap the earlier one wins, and a level outside all of them, below as well as
    // above, gets the last one.
    const auto found = std::find_if(
        ProceduralLevels.begin(), ProceduralLevels.end(),
        [level](const ProceduralStageLevel& candidate) { return candidate.isInThisRange(level); });
    return found != ProceduralLevels.end() ? *found : ProceduralLevels.back();
}

int StageChooser::GetLevelLength(int level) const {
    // The same test as in GetPattern, so the length belongs to the level that would really be
    // played.
    if (level >= static_cast<int>(ScriptedLevels.size()) && !ProceduralLevels.empty()) {
        return static_cast<int>(GetProceduralLevel(level).Patterns.size());
    }
    return static_cast<int>(ScriptedLevel(level).Patterns.size());
}

PatternDescriptor* StageChooser::GetProceduralPattern(const ProceduralStageLevel& level, int index,
                                                      Data& output) const {
    if (level.Patterns.empty()) {
        throw LevelGeneratorError(
            "StageChooser", *this,
            "procedural level \"" + level.LevelDescription + "\" has no pattern");
    }
    const ProceduralStagePattern& slot =
        level.Patterns[static_cast<std::size_t>(ClampIndex(index, level.Patterns.size()))];
    Data request{{"name", slot.DeckName}};
    // A fixed slot names its position; a random one leaves index out, so the picker draws it.
    if (!slot.isRandom) {
        request["index"] = slot.index;
    }
    return Picker().GetPattern(request, output);
}

PatternDescriptor* StageChooser::GetProceduralPattern(const ProceduralStageLevel& level,
                                                      int index) const {
    Data output;
    return GetProceduralPattern(level, index, output);
}

PatternDescriptor* StageChooser::GetPattern(const Data& data) {
    const int level = IntOf(data, "level");
    const int index = IntOf(data, "index");
    // Scripted levels need neither the picker nor the saved choices, so they return before both.
    // Without procedural levels, a level past the end repeats the last scripted one.
    if (level < static_cast<int>(ScriptedLevels.size()) || ProceduralLevels.empty()) {
        const ScriptedStageLevel& scripted = ScriptedLevel(level);
        if (scripted.Patterns.empty()) {
            throw LevelGeneratorError(
                "StageChooser", *this,
                "scripted level \"" + scripted.LevelDescription + "\" has no pattern");
        }
        return scripted
            .Patterns[static_cast<std::size_t>(ClampIndex(index, scripted.Patterns.size()))]
            .get();
    }
    if (!savedPattern) {
        savedPattern = JSONObject::Create();
    }
    const std::string levelKey = std::to_string(level);
    const std::string indexKey = std::to_string(index);
    // ObjectMember accepts a null parent, so a level without an entry and one lacking this index
    // both fall through to a new draw.
    if (const JSONObjectRef saved = ObjectMember(ObjectMember(savedPattern, levelKey), indexKey)) {
        return Picker().GetPattern(
            Data{{"name", saved["name"].ToText()}, {"index", saved["index"].ToInt()}});
    }
    Data output;
    // A failed draw throws before any entry is added, so nothing is saved for it.
    PatternDescriptor* pattern = GetProceduralPattern(GetProceduralLevel(level), index, output);
    JSONObjectRef levelEntry = ObjectMember(savedPattern, levelKey);
    if (!levelEntry) {
        levelEntry = JSONObject::Create();
        savedPattern->Add(levelKey, levelEntry);
    }
    JSONObjectRef choice = JSONObject::Create();
    // The picker's answer is stored and not the slot's request, as a random slot or a list of deck
    // names would be drawn anew on replay.
    choice->Add("name", TextOf(output, "name"));
    choice->Add("index", IntOf(output, "index"));
    // The key is the index as asked, not the clamped one: in a level of 4 slots, indexes 3 and 6
    // use the same slot but keep separate draws.
    levelEntry->Add(indexKey, choice);
    Save();
    return pattern;
}

void StageChooser::Save() const {
    DevTools::Cache::DataCache::CacheJSONObject(CACHE_KEY, savedPattern, -1,
                                                DevTools::Cache::TIME_UNIT::Milliseconds, false);
}

}  // namespace Vorlin::Services::GameTools::LevelGenerator

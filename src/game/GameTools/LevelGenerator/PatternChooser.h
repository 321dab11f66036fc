#pragma once
// Choosers: the role that decides which pattern comes next, given data about the game's
// progress; it may decide itself (scripted lists) or ask the host's picker. Settings assets, so
// that a game can swap them.
//   DebugChooser: one pattern for ever, or one list in a cycle.
//   InfiniteChooser: scripted patterns first, then decks weighted by the score ("score").
//   StageChooser: scripted levels, then procedural ranges whose draws are saved, so that a level
//       looks the same every time it is played ("level", "index").
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/GameTools/LevelGenerator/LevelGeneratorData.h"
#include "game/GameTools/LevelGenerator/PatternDescriptor.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Object.h"
#include "platform/engine/ScriptableObject.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::GameTools::LevelGenerator {

class LevelGeneratorBehaviour;
class PatternPicker;

class PatternChooser : public Engine::ScriptableObject {
  public:
    Engine::Ref<LevelGeneratorBehaviour> levelGeneratorInstance;

    virtual void Init(LevelGeneratorBehaviour& instance);
    // Null when the chooser has nothing to give (an empty debug level).
    virtual PatternDescriptor* GetPattern(const Data& data) = 0;

  protected:
    PatternChooser() = default;
    // The host's picker; a LevelGeneratorError when there is none.
    [[nodiscard]] PatternPicker& Picker() const;
};

class DebugChooser : public PatternChooser {
  public:
    enum class DEBUG_MODE { PATTERN = 0, LEVEL = 1 };

    DEBUG_MODE DebugMode = DEBUG_MODE::PATTERN;
    Engine::Ref<PatternDescriptor> DebugPattern;
    std::vector<Engine::Ref<PatternDescriptor>> DebugLevel;
    int nbSpawned = 0;

    void Init(LevelGeneratorBehaviour& instance) override;
    PatternDescriptor* GetPattern(const Data& data) override;
};

struct ProceduralInfiniteWeight {
    std::string DeckName;
    float Weight = 0.0f;
};

struct ProceduralInfiniteConfig {
    std::string Description;
    int UntilScore = 0;
    std::vector<ProceduralInfiniteWeight> Probabilities;

    // A deck drawn by weight: r uniform in [0, sum of the weights], then DeckNameAt(r).
    [[nodiscard]] std::string RandomDeckName() const;
    // The first entry whose running total of weights reaches r, else the last entry's; empty
    // text for no entry.
    [[nodiscard]] std::string DeckNameAt(float r) const;
};

class InfiniteChooser : public PatternChooser {
  public:
    std::vector<Engine::Ref<PatternDescriptor>> ScriptedPatterns;
    std::vector<ProceduralInfiniteConfig> ProceduralConfigs;
    int nbSpawned = 0;

    void Init(LevelGeneratorBehaviour& instance) override;
    PatternDescriptor* GetPattern(const Data& data) override;
};

struct ScriptedStageLevel {
    std::string LevelDescription;
    std::vector<Engine::Ref<PatternDescriptor>> Patterns;
};

struct ProceduralStagePattern {
    std::string DeckName;
    bool isRandom = false;
    int index = 0;
};

struct ProceduralStageLevel {
    std::string LevelDescription;
    int FromLevel = 0;
    int ToLevel = 0;
    std::vector<ProceduralStagePattern> Patterns;

    [[nodiscard]] bool isInThisRange(int level) const {
        return FromLevel <= level && level <= ToLevel;
    }
};

class StageChooser : public PatternChooser {
  public:
    static constexpr const char* CACHE_KEY = "LEVEL_GENERATOR_STAGE_SAVED";

    bool ResetCounterForProceduralLevels = false;
    std::vector<ScriptedStageLevel> ScriptedLevels;
    std::vector<ProceduralStageLevel> ProceduralLevels;
    // {level: {index: {"name": deck, "index": position}}}, keys in decimal.
    Libs::JSON::JSONObjectRef savedPattern;

    // Reads the saved choices; an entry that is not an object is dropped with a warning.
    void Init(LevelGeneratorBehaviour& instance) override;
    PatternDescriptor* GetPattern(const Data& data) override;

    [[nodiscard]] const ProceduralStageLevel& GetProceduralLevel(int level) const;
    [[nodiscard]] int GetLevelLength(int level) const;
    PatternDescriptor* GetProceduralPattern(const ProceduralStageLevel& level, int index,
                                            Data& output) const;
    PatternDescriptor* GetProceduralPattern(const ProceduralStageLevel& level, int index) const;

  private:
    [[nodiscard]] const ScriptedStageLevel& ScriptedLevel(int level) const;
    void Save() const;
};

}  // namespace Vorlin::Services::GameTools::LevelGenerator

namespace Engine {

template <>
struct EnumNames<Vorlin::Services::GameTools::LevelGenerator::DebugChooser::DEBUG_MODE> {
    using Mode = Vorlin::Services::GameTools::LevelGenerator::DebugChooser::DEBUG_MODE;
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<Mode, const char*>, 2> Names() {
        return {{{Mode::PATTERN, "PATTERN"}, {Mode::LEVEL, "LEVEL"}}};
    }
};

}  // namespace Engine

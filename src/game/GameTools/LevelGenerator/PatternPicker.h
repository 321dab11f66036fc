#pragma once
// Pickers: the role that draws a pattern from named decks. A settings asset, so that a game can
// swap it. The deck picker reads "name" ("RANDOM", one deck name or several separated by commas,
// not trimmed) and, when present, "index" (the pattern's position in the deck), and answers in
// output with the deck's own "name" and the position it chose as "index".
#include <optional>
#include <string>
#include <vector>

#include "game/GameTools/LevelGenerator/LevelGeneratorData.h"
#include "game/GameTools/LevelGenerator/PatternDescriptor.h"
#include "platform/engine/Object.h"
#include "platform/engine/ScriptableObject.h"

namespace Vorlin::Services::GameTools::LevelGenerator {

class LevelGeneratorBehaviour;

class PatternPicker : public Engine::ScriptableObject {
  public:
    Engine::Ref<LevelGeneratorBehaviour> levelGeneratorInstance;

    void Init(LevelGeneratorBehaviour& instance);

    // output is replaced by a new dictionary telling what was chosen.
    virtual PatternDescriptor* GetPattern(const Data& data, Data& output) = 0;
    virtual PatternDescriptor* GetPattern(const Data& data) = 0;

  protected:
    PatternPicker() = default;
};

struct DeckDescritption {
    std::string Name;
    std::vector<Engine::Ref<PatternDescriptor>> Patterns;
};

class DeckPicker : public PatternPicker {
  public:
    std::vector<DeckDescritption> Decks;

    // Fails with std::runtime_error "Name doesn't exists" when no deck bears the requested name,
    // and with a LevelGeneratorError for an empty deck list or a deck without patterns.
    PatternDescriptor* GetPattern(const Data& data, Data& output) override;
    PatternDescriptor* GetPattern(const Data& data) override;

    // The first deck named requested (regardless of case), or, with none requested, one drawn at
    // random; null when no deck matches.
    [[nodiscard]] const DeckDescritption* GetDeck(
        const std::optional<std::string>& requested) const;
};

}  // namespace Vorlin::Services::GameTools::LevelGenerator

/*
 * Makes the level generator's types known to the engine's type registry, so that scenes and
 * settings assets can name them. Behaviours and assets are added with their base type, plain value
 * types as records, and each field ties a text name to a C++ member. The three roles follow one
 * pattern: the base role first, then the concrete types that derive from it. The host component
 * comes last.
 */
#include "game/GameTools/LevelGenerator/LevelGeneratorTypes.h"

#include "game/GameTools/LevelGenerator/LevelGeneratorBehaviour.h"
#include "platform/engine/TypeRegistry.h"

namespace Vorlin::Services::GameTools::LevelGenerator {

void RegisterLevelGeneratorTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    // Only endPoint is registered as a field of a pattern.
    registry.Add<PatternDescriptor, Engine::Behaviour>("PatternDescriptor")
        .Field("endPoint", &PatternDescriptor::endPoint);

    // The base is added before ClassicSpawner names it as its base; keep this order when adding
    // another spawner. Neither type has registered fields.
    registry.Add<PatternSpawner, Engine::ScriptableObject>("PatternSpawner");
    registry.Add<ClassicSpawner, PatternSpawner>("ClassicSpawner");

    // A record has no engine base type: it is a plain value rather than a component or an asset.
    // Its registered name matches the C++ name letter for letter, and data must use the same
    // spelling.
    registry.AddRecord<DeckDescritption>("DeckDescritption")
        .Field("Name", &DeckDescritption::Name)
        .Field("Patterns", &DeckDescritption::Patterns);
    registry.Add<PatternPicker, Engine::ScriptableObject>("PatternPicker");
    registry.Add<DeckPicker, PatternPicker>("DeckPicker").Field("Decks", &DeckPicker::Decks);

    registry.Add<PatternChooser, Engine::ScriptableObject>("PatternChooser");
    // Derives from PatternChooser like the other choosers, so an asset of this type fits the
    // host's chooser field and can replace them without a code change.
    registry.Add<DebugChooser, PatternChooser>("DebugChooser")
        .Field("DebugMode", &DebugChooser::DebugMode)
        .Field("DebugPattern", &DebugChooser::DebugPattern)
        .Field("DebugLevel", &DebugChooser::DebugLevel);
    registry.AddRecord<ProceduralInfiniteWeight>("ProceduralInfiniteWeight")
        .Field("DeckName", &ProceduralInfiniteWeight::DeckName)
        .Field("Weight", &ProceduralInfiniteWeight::Weight);
    registry.AddRecord<ProceduralInfiniteConfig>("ProceduralInfiniteConfig")
        .Field("Description", &ProceduralInfiniteConfig::Description)
        .Field("UntilScore", &ProceduralInfiniteConfig::UntilScore)
        .Field("Probabilities", &ProceduralInfiniteConfig::Probabilities);
    // The weight and config records are registered just above, ahead of the chooser they belong
    // with.
    registry.Add<InfiniteChooser, PatternChooser>("InfiniteChooser")
        .Field("ScriptedPatterns", &InfiniteChooser::ScriptedPatterns)
        .Field("ProceduralConfigs", &InfiniteChooser::ProceduralConfigs);
    registry.AddRecord<ScriptedStageLevel>("ScriptedStageLevel")
        .Field("LevelDescription", &ScriptedStageLevel::LevelDescription)
        .Field("Patterns", &ScriptedStageLevel::Patterns);
    // The text names follow the members' own capitals, so data writes "DeckName" but "isRandom"
    // and "index".
    registry.AddRecord<ProceduralStagePattern>("ProceduralStagePattern")
        .Field("DeckName", &ProceduralStagePattern::DeckName)
        .Field("isRandom", &ProceduralStagePattern::isRandom)
        .Field("index", &ProceduralStagePattern::index);
    registry.AddRecord<ProceduralStageLevel>("ProceduralStageLevel")
        .Field("LevelDescription", &ProceduralStageLevel::LevelDescription)
        .Field("FromLevel", &ProceduralStageLevel::FromLevel)
        .Field("ToLevel", &ProceduralStageLevel::ToLevel)
        .Field("Patterns", &ProceduralStageLevel::Patterns);
    registry.Add<StageChooser, PatternChooser>("StageChooser")
        .Field("ResetCounterForProceduralLevels", &StageChooser::ResetCounterForProceduralLevels)
        .Field("ScriptedLevels", &StageChooser::ScriptedLevels)
        .Field("ProceduralLevels", &StageChooser::ProceduralLevels);

    // Here the text names differ from the members: scenes write "PatternPicker" with a capital,
    // the member is patternPicker. The names also equal those of the role types, but these are
    // fields that refer to an asset of that role.
    registry.Add<LevelGeneratorBehaviour, Engine::Behaviour>("LevelGeneratorBehaviour")
        .Field("PatternPicker", &LevelGeneratorBehaviour::patternPicker)
        .Field("PatternChooser", &LevelGeneratorBehaviour::patternChooser)
        .Field("PatternSpawner", &LevelGeneratorBehaviour::patternSpawner);
}

}  // namespace Vorlin::Services::GameTools::LevelGenerator

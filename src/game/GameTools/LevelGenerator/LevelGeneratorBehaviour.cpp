/*
 * Takes a request through the generator: the chooser answers it with a pattern, which the spawner
 * then lays. Init first introduces this component to each role.
 */
#include "game/GameTools/LevelGenerator/LevelGeneratorBehaviour.h"

namespace Vorlin::Services::GameTools::LevelGenerator {

// Roles not set are skipped without an error; a missing chooser or spawner shows only in Spawn.
void LevelGeneratorBehaviour::Init() {
    if (PatternPicker* picker = GetPicker()) {
        picker->Init(*this);
    }
    if (PatternChooser* chooser = GetChooser()) {
        chooser->Init(*this);
    }
    if (PatternSpawner* spawner = GetSpawner()) {
        spawner->Init(*this);
    }
}

PatternDescriptor* LevelGeneratorBehaviour::Spawn(const Data& data) {
    PatternChooser* chooser = GetChooser();
    PatternSpawner* spawner = GetSpawner();
    // Checked before the chooser is asked, so a missing spawner does not use up a choice.
    if (chooser == nullptr || spawner == nullptr) {
        throw LevelGeneratorError("LevelGeneratorBehaviour", *this,
                                  "needs a PatternChooser and a PatternSpawner");
    }
    PatternDescriptor* pattern = chooser->GetPattern(data);
    if (pattern == nullptr) {
        return nullptr;
    }
    return spawner->SpawnPattern(*pattern);
}

}  // namespace Vorlin::Services::GameTools::LevelGenerator

/*
 * Runs the generators in rounds on game time: each elapsed interval either spawns one pattern per
 * generator or, once the level is full, clears them all and moves to the next level. Start and the
 * level change share Restart, which also resets the pattern index.
 */
#include "devtools/GameToolsCheck/GeneratorsCheck.h"

#include <exception>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"

namespace Vorlin::DevTools::GameToolsCheck {

namespace LG = Services::GameTools::LevelGenerator;

void CheckPattern::BeforeDespawn() {
    Engine::Destroy(gameObject());
}

void GeneratorsCheckDriver::Start() {
    Restart();
}

// Every generator back to its start spot with nothing laid.
void GeneratorsCheckDriver::Restart() {
    for (const auto& entry : generators) {
        LG::LevelGeneratorBehaviour* generator = entry.get();
        if (generator == nullptr) {
            continue;
        }
        // Clear the laid patterns first, then move the classic spawner's end point back to the
        // generator, so the next pattern starts there.
        if (LG::PatternSpawner* spawner = generator->GetSpawner()) {
            spawner->DespawnAll();
        }
        try {
            if (auto* classic = generator->GetSpawner<LG::ClassicSpawner>()) {
                classic->SetPreviousEndTransform(generator->transform());
            }
        } catch (const std::bad_cast&) {
            // another kind of spawner places patterns its own way
        }
    }
    index = 0;
}

void GeneratorsCheckDriver::Update() {
    elapsed_ += Engine::Time::deltaTime();
    if (elapsed_ < interval) {
        return;
    }
    // Time beyond the interval is dropped, so a long frame gives one step, not several.
    elapsed_ = 0.0f;
    // With 5 patterns, indexes 0 to 4 spawn and the sixth step only restarts, so a level lasts six
    // intervals.
    if (index >= patternsPerLevel) {
        Restart();
        ++level;
        return;
    }
    const LG::Data data{{"level", level}, {"index", index}, {"score", score}};
    for (const auto& entry : generators) {
        LG::LevelGeneratorBehaviour* generator = entry.get();
        if (generator == nullptr) {
            continue;
        }
        // Caught per generator, so one that fails doesn't keep the others from spawning.
        try {
            (void)generator->Spawn(data);
        } catch (const std::exception& error) {
            Engine::Debug::LogError("GeneratorsCheck: " + generator->gameObject()->name() + ": " +
                                    error.what());
        }
    }
    ++index;
    // Restart leaves the score alone, so it keeps growing across levels.
    score += 40;
}

}  // namespace Vorlin::DevTools::GameToolsCheck

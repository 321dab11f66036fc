#pragma once
// The level generator's host on a scene object: it asks its chooser which pattern comes next
// and has its spawner lay it at the previous pattern's end. The three roles (picker, chooser,
// spawner) are settings assets named in the scene, so that a game can swap any of them.
//
//   {"type": "LevelGeneratorBehaviour", "fields": {
//       "PatternPicker": {"asset": "LevelGenerator/Decks"},
//       "PatternChooser": {"asset": "LevelGenerator/Stages"},
//       "PatternSpawner": {"asset": "LevelGenerator/Classic"}}}
//
//   PatternDescriptor* next = generator->Spawn({{"level", 4}, {"index", 0}});
#include <typeinfo>

#include "game/GameTools/LevelGenerator/LevelGeneratorData.h"
#include "game/GameTools/LevelGenerator/PatternChooser.h"
#include "game/GameTools/LevelGenerator/PatternPicker.h"
#include "game/GameTools/LevelGenerator/PatternSpawner.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace Vorlin::Services::GameTools::LevelGenerator {

class LevelGeneratorBehaviour final : public Engine::Behaviour {
  public:
    Engine::Ref<PatternPicker> patternPicker;
    Engine::Ref<PatternChooser> patternChooser;
    Engine::Ref<PatternSpawner> patternSpawner;

    // When the component is created: the picker's host, the chooser's Init, the spawner's host.
    void Awake() override { Init(); }
    void Init();

    // The chooser's pattern, spawned; null when the chooser gives none. A LevelGeneratorError
    // when the chooser or the spawner is not set.
    PatternDescriptor* Spawn(const Data& data);

    [[nodiscard]] PatternPicker* GetPicker() const { return patternPicker.get(); }
    [[nodiscard]] PatternChooser* GetChooser() const { return patternChooser.get(); }
    [[nodiscard]] PatternSpawner* GetSpawner() const { return patternSpawner.get(); }
    // The asset as a T: null when not set, std::bad_cast when it is not a T.
    template <class T>
    [[nodiscard]] T* GetPicker() const {
        return As<T>(GetPicker());
    }
    template <class T>
    [[nodiscard]] T* GetChooser() const {
        return As<T>(GetChooser());
    }
    template <class T>
    [[nodiscard]] T* GetSpawner() const {
        return As<T>(GetSpawner());
    }

  private:
    template <class T, class Base>
    static T* As(Base* asset) {
        if (asset == nullptr) {
            return nullptr;
        }
        return &dynamic_cast<T&>(*asset);
    }
};

}  // namespace Vorlin::Services::GameTools::LevelGenerator

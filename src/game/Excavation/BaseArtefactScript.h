#pragma once
// The map figures that show each artefact's level near the camp. A figure reads its type's level
// from the data cache at map start into its animator's integer "Level"; when the artefact gains
// a level the camera flies to the figure, which plays its level-up effect and shows the new
// level. A companion figure does the same without the camera's flight (a second figure of a
// type, so that the camera flies once).
//
//   figure->Init();                  // map start, through ArtefactManager::Init
//   figure->ApplyCurrentLevel(2);    // the artefact reached level 2
#include "game/Excavation/ArtefactType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/animation/Animator.h"

namespace Dunmere {

class BaseArtefactScript : public Engine::Behaviour {
  public:
    // The parameter id of "Level".
    inline static const int Level = Engine::Animator::StringToHash("Level");

    ArtefactType artefactType = ArtefactType::SPEED;
    // The figure's looks, by its integer parameter "Level".
    Engine::Ref<Engine::Animator> _animator;
    // Shown when a level is gained.
    Engine::Ref<Engine::GameObject> _fxLevelUp;
    int _currentLevel = 0;

    // Map start: the stored level of its type (0 when none). A type outside the enumeration is
    // an error of the map naming the field.
    void Init();
    void Start() override;
    // The artefact reached this level: the camera flies here, the effect shows and "Level" is set.
    virtual void ApplyCurrentLevel(int index);

  protected:
    // The effect and the level, without the camera.
    void ShowLevel(int index);

  private:
    void ShowStoredLevel();
};

class CompanionArtefactScript final : public BaseArtefactScript {
  public:
    void ApplyCurrentLevel(int index) override;
};

// Registers the figures and their looks (idempotent).
void RegisterArtefactFigureTypes();

}  // namespace Dunmere

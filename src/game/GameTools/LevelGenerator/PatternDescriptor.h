#pragma once
// The base of every pattern: a hand-made piece of level, laid where the previous one ends, that
// tells where the next one starts (its endPoint, a transform inside the pattern, may be unset).
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Vorlin::Services::GameTools::LevelGenerator {

class PatternDescriptor : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::Transform> endPoint;

    [[nodiscard]] Engine::Transform* EndPoint() const { return endPoint.get(); }

    // Called on the new instance once it is placed and listed.
    virtual void AfterSpawn() = 0;
    // Called on each live instance when the spawner lets them all go.
    virtual void BeforeDespawn() = 0;

  protected:
    PatternDescriptor() = default;
};

}  // namespace Vorlin::Services::GameTools::LevelGenerator

#pragma once
// The runtime's animation system: advances every enabled animator once per frame in the
// animation phase, by the scaled frame time, in the order they were enabled. One per runtime,
// in its context; an animator joins when it is enabled and leaves when disabled or destroyed.
#include "platform/engine/ComponentSystem.h"

namespace Engine {

class Animator;

class AnimationSystem final : public ComponentSystem<Animator> {
  public:
    explicit AnimationSystem(Runtime& runtime);

  private:
    void Run() override;
};

}  // namespace Engine

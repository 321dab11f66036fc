#pragma once
// The fog over a map's undiscovered part. Its animator's integer parameter "Level" selects how
// much of the map is clear: -1 all fog, then one step more for each discovered point, up to the
// map's _maxLevel. The level is not stored: each start takes it from the number of discovered
// points (a point whose explorer was still walking when the game ended counts).
#include "platform/engine/Behaviour.h"
#include "platform/engine/animation/Animator.h"

namespace Dunmere {

// One more discovery: the new index, and whether the fog shows it (only up to maxLevel; past it
// the count goes on and the fog stays).
struct FogStep {
    int index = 0;
    bool changes = false;
};
[[nodiscard]] FogStep NextFogStep(int index, int maxLevel);

class FogManager final : public Engine::Behaviour {
  public:
    static constexpr const char* LevelParameter = "Level";

    // The highest level the map's fog animation has; set on the map.
    int _maxLevel = 0;
    Engine::Ref<Engine::Animator> _fogAnimator;
    // The fog level (discovered points - 1); counts on past _maxLevel.
    int _index = -1;
    // Not read or written by the game.
    bool _hasSaved = false;

    // Map start (eighth in the map's order, after the resources).
    void Init();
    // A point was discovered (a mine or a site alike).
    void OnNewMineDiscovered();

    // The level the animator shows (it may lag _index past _maxLevel).
    [[nodiscard]] int shownLevel() const { return shown_; }

    void Start() override;

  private:
    void Show(int level);

    int shown_ = -1;
};

void RegisterFogTypes();

}  // namespace Dunmere

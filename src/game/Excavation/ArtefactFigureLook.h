#pragma once
// How a map figure looks at each level, driven by its "Level" animator: each level's state calls
// ShowLevel(n) as it starts, which shows the first n pieces of the figure and hides the others.
// The level-up effect hides itself when its one clip ends (LevelUpFX.Hide), so that the figure
// can show it again at the next level.
//
//   states "Level0".."Level3", clip events {"time": 0, "function": "ShowLevel", "parameter": n}
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Dunmere {

class ArtefactFigureLook final : public Engine::Behaviour {
  public:
    // Piece i is shown from level i + 1.
    std::vector<Engine::Ref<Engine::GameObject>> _levelPieces;
    int shownLevel = 0;

    void ShowLevel(int level);
};

class LevelUpFX final : public Engine::Behaviour {
  public:
    void Hide();
};

}  // namespace Dunmere

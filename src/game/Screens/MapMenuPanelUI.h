#pragma once
// The map menu: a panel with one button per map of the build, each showing whether its map is
// the current one ("CURRENT"), reachable ("LET'S GO!") or still locked ("LOCKED"); a reachable
// one loads its map. Reachable means a build index up to the highest one reached
// (lastUnlockedMapIndex), which never falls.
//
//   map button onClick (scene data): {"target": {"ref": <menu>}, "method": "ShowPanel"}
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Dunmere {

// The three looks of a map button.
enum class MapButtonState { Selected, Unlocked, Locked };

// Which look the button of the map at sceneIndex takes on the map at currentIndex.
[[nodiscard]] MapButtonState MapButtonStateFor(int sceneIndex, int currentIndex,
                                               int lastUnlockedMapIndex);

// One map's button in the menu.
class MapButtonUI final : public Engine::Behaviour {
  public:
    static constexpr const char* CurrentText = "CURRENT";
    static constexpr const char* UnlockedText = "LET'S GO!";
    static constexpr const char* LockedText = "LOCKED";

    Engine::Ref<Engine::UI::Button> _button;
    Engine::Ref<Engine::GameObject> _locked;
    Engine::Ref<Engine::GameObject> _unlocked;
    Engine::Ref<Engine::UI::Image> _contour;
    Engine::Ref<Engine::UI::Text> _buttonText;
    Engine::Color _lockedColor{0.4f, 0.4f, 0.4f, 1.0f};
    Engine::Color _unlockedColor{0.3f, 0.75f, 0.3f, 1.0f};
    Engine::Color _selectedColor{0.95f, 0.75f, 0.2f, 1.0f};
    // Build index of the button's map; set in the scene.
    int sceneIndex = 0;

    void OnSelected();
    void OnUnlocked();
    void OnLocked();
    void Apply(MapButtonState state);
    // The button's click: reports the switch and loads the map.
    void LoadAssignedMap();

  private:
    void Look(bool interactable, bool locked, const Engine::Color& colour, const char* caption);
};

class MapMenuPanelUI final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::GameObject> _mapPanel;
    std::vector<Engine::Ref<MapButtonUI>> _mapButtons;

    void ShowPanel();
    void HidePanel();
    void UpdateUI();
};

}  // namespace Dunmere

#pragma once
// The visiting VIP's button (shown while a VIP is on the map) and its offer panel with the
// offered amount, a watch button and a decline button. The buttons' handlers reach the map's
// VIPController.
//
//   vip button onClick:     {"target": {"ref": <panel ui>}, "method": "OpenVIPPanel"}
//   watch / decline:        "WatchReward" / "LoseReward"
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

namespace Dunmere {

class VIPPanelUI final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Text> _coinsText;
    Engine::Ref<Engine::GameObject> _vipUIButton;
    Engine::Ref<Engine::GameObject> _vipPanel;

    void ShowVIPButton();
    void HideVIPButton();
    void ShowVIPPanel();
    void HideVIPPanel();
    // Shows the short form of the decimal amount.
    void UpdateCoinText(const std::string& value);

    // The buttons' handlers.
    void OpenVIPPanel();
    void WatchReward();
    void LoseReward();
};

}  // namespace Dunmere

#pragma once
// The game's shop panel: sells the nine packs (instant excavations and pop-up boost time) for
// real money through the monetization front. Each pack button calls the buy operation of its kind
// with the pack's name, which is also the product's configuration name in the purchase flow.
//
//   shop->GetInstantArtifact("Large chest delivery");   // bound to the pack's button
//   ShopPanelUI::GetNumInstantExcavation("Large chest delivery") == 20
//
// A buy shows the purchase wait screen until the store answers; a name that is no pack of that
// kind is refused before anything is asked of the store. A bought pack is granted on the active
// map and closes the panel. While it is on a map, the panel also grants the packs owed from a
// purchase the store delivered again at start (see ShopPacks.h).
#include <string>

#include "game/Screens/ShopPacks.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Dunmere {

class ShopPanelUI final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::GameObject> _panel;

    void Start() override;
    void Update() override;

    void ShowPanel();
    void HidePanel();
    void GetInstantArtifact(const std::string& packName);
    void GetSpeedBoost(const std::string& packName);
    void GetProfitBoost(const std::string& packName);

    // The pack table: 0 for a name that is no pack of that kind.
    [[nodiscard]] static int GetNumInstantExcavation(const std::string& value);
    [[nodiscard]] static float GetTimeSpeedBoost(const std::string& value);
    [[nodiscard]] static float GetTimeProfitBoost(const std::string& value);

  private:
    static constexpr float OwedCheckSeconds = 1.0f;

    void Buy(const std::string& packName, ShopPacks::PackKind kind);

    float nextOwedCheck_ = OwedCheckSeconds;
};

}  // namespace Dunmere

#pragma once
// The explorer upgrader, the fourth of the upgrade bar. Each purchase sends an explorer from the
// camp to the map's next undiscovered point (the resources manager counts it at once through
// UpgradeExplorer); while it walks the button shows its exploring indicator and cannot be used.
// At the map's leave level the button gives way to the leave-map button, which shows that
// level's price and can be used once every map piece of the map is collected and the coins
// cover it. It takes no part in the free-upgrade offer.
//
// Saved: "<map>_explorer_upgrade_level" (0), "<map>_has_patched" (false), game-wide
// "first_ascend" (false, shared with the tutorials). Players whose first version is not "1.6.0"
// get, once per map, one explorer level for every excavation site already discovered.
//
// An explorer is sent only when one can be: below the top level, the price covered, a point left
// and no explorer on its way. Otherwise a tap does nothing (no payment, event, store or report).
#include <string>

#include "game/Upgrades/BaseUpgrader.h"
#include "game/Upgrades/BaseUpgraderButtonUI.h"
#include "platform/engine/Signal.h"

namespace Dunmere {

class ExcavationController;
class WorkersController;

// The first-played version at or after which no correction is made.
inline constexpr const char* kPatchFreeVersion = "1.6.0";

// The explorer level a map starts at: the stored one, plus (once, for a player whose first
// version is not "1.6.0") one level per excavation site already discovered.
struct PatchedLevel {
    int level = 0;
    // The correction ran now: the level and the flag are to be stored.
    bool patchedNow = false;
};
[[nodiscard]] PatchedLevel PatchExplorerLevel(const std::string& firstVersion, bool hasPatched,
                                              int storedLevel, int enabledSites);

class ScoutUpgrader final : public BaseUpgrader {
  public:
    static constexpr const char* LevelSuffix = "_explorer_upgrade_level";
    static constexpr const char* PatchedSuffix = "_has_patched";
    static constexpr const char* FirstAscendKey = "first_ascend";
    static constexpr const char* FirstVersionKey = "FIRST_VERSION_PLAYED_BY_USER";

    // The explorer level at which the button becomes the leave-map button; set on the map.
    int _canLeaveLevel = 0;
    int _framesCounter = 0;
    // The leave-map button is shown.
    bool _canLeave = false;
    // An explorer was sent; the resources manager counts the point at once.
    Engine::Signal<> UpgradeExplorer;
    // An explorer is on its way.
    bool _isExploring = false;
    // This map's explorer level has been corrected once.
    bool _hasPatched = false;

    void Start() override;
    void Update() override;
    void OnUpgrade() override;
    void UpdateUI() override;
    void CheckUpgrade() override;
    // Also: no explorer on its way, a point left, and below the leave level.
    [[nodiscard]] bool CanBuy() const override;

    // The leave-map step: pays the leave price and raises the level (called once the next map
    // is on its way).
    void OnLeaveMap();
    // Sets the exploring state and the view's indicator.
    void IsExploring(bool status);
    // Starts the ascend tutorial on the first map.
    static void CheckAscend();
    // At start on the first map: the ascend tutorial goes on when the leave price is covered,
    // else it is cleared.
    void CheckAscendOnLoad();
    // Tutorial listeners: the explorer step enables the button; the tutorial's end stores the
    // level and reports it.
    void TutorialStep1();
    void EndTutoSave();

  private:
    void PatchData();
    void CheckCanLeaveMapUI();
    void Save();
    void StoreAndReport();
    [[nodiscard]] bool HasPointLeft() const;
    [[nodiscard]] bool CanLeaveMap() const;
    [[nodiscard]] std::string Key(const char* suffix) const { return prefix_ + suffix; }

    std::string prefix_;
    Engine::Connection tutoBegin_;
    Engine::Connection tutoEnd_;
};

// The explorer's button, its exploring indicator and the leave-map button with its price.
//
//   leave-map button onClick (scene data): {"target": {"ref": <view>}, "method": "OnLeaveMap"}
class ScoutUpgraderButtonUI final : public BaseUpgraderButtonUI {
  public:
    Engine::Ref<Engine::UI::Button> _exploreNewMapButton;
    Engine::Ref<Engine::UI::Text> _newPriceText;
    Engine::Ref<Engine::GameObject> _exploringButton;

    void OnUpgrade() override;
    void IsNewMapButtonInteractable(bool value) override;
    void IsNewMapButtonShown(bool value) override;
    void UpdateNewMapPriceText(std::string value) override;
    void IsScouting(bool value) override;

    // The leave-map button's click.
    void OnLeaveMap();
};

void RegisterScoutUpgraderTypes();

}  // namespace Dunmere

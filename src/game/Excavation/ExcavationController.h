#pragma once
// What an opened excavation yields (a map piece, an artefact level or coins), the instant
// excavations bought in the shop, the map pieces of the map and the rating prompt. A result is
// chosen when a site's loot is opened or an instant excavation is taken, shown in its panel
// (ExcavationPanelUI) and handed out only when the panel's button collects it.
//
// Saved: "show_rating", "num_artefact_try", "num_iap_excavation", "has_artifact", and per map
// <map>_num_map_to_collect, <map>_num_map_collected. The result being shown is kept under
// <map>_excavation_shown_result from the moment it is chosen until it is collected, so a killed
// game shows it again at its next start; a quit collects it.
//
// An artefact's new level reaches it as the event "UpdateArtefact" with the Artefact* as payload
// (EventDispatcher::Trigger("UpdateArtefact", artefact)); OnArtefactLevelUp applies its effect.
//
//   controller->OnExcavationEnd();                 // a site's loot was opened
//   controller->ActivateInstantExcavation(8);      // bought in the shop
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Economy/BigInteger.h"
#include "game/Excavation/Artefact.h"
#include "game/Excavation/ArtefactController.h"
#include "game/Excavation/ArtefactManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

namespace Dunmere {

class ExcavationPanelUI;

// A result on show: what it is, and whether an instant excavation gave it.
struct ShownResult {
    enum class Kind { Artefact, Coins, Map };
    Kind kind = Kind::Coins;
    int artefactIndex = -1;
    BigInteger coins;
    bool instant = false;

    friend bool operator==(const ShownResult&, const ShownResult&) = default;
};
// Its saved text ("artefact 6 site", "coins 12600 instant", "map site"), and back; none for a
// text that is not one.
[[nodiscard]] std::string EncodeShownResult(const ShownResult& result);
[[nodiscard]] std::optional<ShownResult> DecodeShownResult(std::string_view text);

// What is wrong with a map's pieces (empty when nothing): a `mapIndex` entry no mine count of
// the map reaches (1 to mineCount), or more pieces (`_numMap`) than entries that can be reached.
[[nodiscard]] std::string CheckMapPieces(const std::vector<int>& mapIndex, int numMap,
                                         int mineCount, std::string& field);

class ExcavationController final : public Engine::Behaviour {
  public:
    static constexpr const char* UPDATE_ARTEFACT_KEY = "UpdateArtefact";
    static constexpr const char* ShowRatingKey = "show_rating";
    static constexpr const char* NumTryKey = "num_artefact_try";
    static constexpr const char* NumMapToCollectSuffix = "_num_map_to_collect";
    static constexpr const char* NumMapCollectedSuffix = "_num_map_collected";
    static constexpr const char* NumInstantKey = "num_iap_excavation";
    static constexpr const char* HasArtifactKey = "has_artifact";
    static constexpr const char* ShownResultSuffix = "_excavation_shown_result";
    static constexpr const char* RatingTitle = "Enjoying Dunmere?";
    static constexpr const char* RatingMessage =
        "Please, let us know and rate it on the store! This would really help us in making "
        "Dunmere even better!";
    static constexpr const char* RatingLocation = "Artefact Loot";
    static constexpr float _artifactLuck = 0.35f;
    static constexpr int _numForcedTry = 6;
    static constexpr std::array<int, 6> _forcedArtefactIds{-1, 6, 8, -1, -1, 0};

    // --- fields, in declared order (the scene sets mapIndex, the panels and _numMap) ---
    std::vector<int> mapIndex;
    Engine::Ref<ArtefactController> _artefactController;
    Engine::Ref<ArtefactManager> _artefactManager;
    Engine::Ref<ExcavationPanelUI> _excavationPanelUI;
    BigInteger _coinsToAdd;
    int _numMap = 0;
    int _numTry = 0;
    int _numMapCollected = 0;
    int _numMapToCollect = 0;
    int _artefactIndex = 0;
    int numInstantExcavation = 0;
    // Every map piece of this map is collected: the boat may leave.
    bool canLeaveMap = false;
    bool _canShowRating = true;
    std::int32_t _listenerID = 0;

    // The draws of the results: the luck roll (uniform in [0, 1]) and the coin draw (0, 1 or 2).
    // The engine's random numbers unless a test scripts them.
    std::function<float()> luckRoll;
    std::function<int()> coinDraw;

    // Map start (last in the start-up order).
    void Init();
    // A site's loot was opened: choose and show its result.
    void OnExcavationEnd();
    // Instant excavations bought: count them and show the first result (while a result is on
    // show, they are only counted and follow it).
    void ActivateInstantExcavation(int value);
    // Chooses and shows the result of one instant excavation.
    void GetInstantExcavation();
    void CollectArtefact();
    void CollectCoins();
    void CollectMap();
    // Collects one result for every pending instant excavation, without panels.
    void CollectAllInstantArtifacts();
    // The "UpdateArtefact" handler: the effect of the artefact's new level.
    void OnArtefactLevelUp(Artefact* artefact);

    void UpdateNumInstantExcavation();
    void UpdateNumTry();
    void ShowRatingPopUp();
    void ShowArtefact();
    void GetCoins();
    void CheckCanCollectMap();
    void CheckMapComplete();
    void CheckCanLeaveMap();

    // The result on show, if any.
    [[nodiscard]] const std::optional<ShownResult>& shownResult() const { return shown_; }
    [[nodiscard]] int numMap() const { return _numMap; }
    [[nodiscard]] int numTry() const { return _numTry; }
    [[nodiscard]] int numMapCollected() const { return _numMapCollected; }
    [[nodiscard]] int numMapToCollect() const { return _numMapToCollect; }

    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    // The forced try of this index (below 0: coins), shown or collected at once.
    void GetForcedArtifact(int index);
    void GetForcedArtifactIAP(int index);
    // An artefact, or coins when the index names none.
    void ChooseArtefact(int index, bool collectNow);
    void ChooseCoins(bool collectNow);
    // The forced tries and the luck roll (steps 1.2 and 1.3).
    void ChooseTry(bool collectNow);
    void Show(ShownResult result);
    void ShowAgain(const ShownResult& result);
    void ForgetShown();
    [[nodiscard]] BigInteger DrawCoins();
    [[nodiscard]] float DrawLuck();
    [[nodiscard]] std::string Key(const char* suffix) const { return prefix_ + suffix; }
    void Unlisten();

    std::optional<ShownResult> shown_;
    // The result being handed out now came from an instant excavation.
    bool fromInstant_ = false;
    // Inside the quit: no rating prompt.
    bool quitting_ = false;
    std::string prefix_;
    Engine::Connection newMine_;
};

void RegisterExcavationControllerTypes();

}  // namespace Dunmere

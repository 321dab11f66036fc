#include "game/Boot/InitOrder.h"

#include <stdexcept>
#include <utility>

#include "game/Economy/CurrencyManager.h"
#include "game/Economy/LevelManager.h"
#include "game/Economy/OfflineEarnings.h"
#include "game/Economy/PermanentProfitBoost.h"
#include "game/Economy/PopUpBoostManager.h"
#include "game/Economy/PopUpBoosts.h"
#include "game/Excavation/ArtefactController.h"
#include "game/Excavation/ArtefactManager.h"
#include "game/Excavation/ExcavationController.h"
#include "game/Screens/UIManager.h"
#include "game/Tutorial/TutorialManager.h"
#include "game/Upgrades/CarteOfferManager.h"
#include "game/View/CameraController.h"
#include "game/World/BoatController.h"
#include "game/World/CampScript.h"
#include "game/World/DepositScript.h"
#include "game/World/FogManager.h"
#include "game/World/RessourcesManager.h"
#include "game/World/VIPController.h"
#include "game/World/WorkersController.h"
#include "platform/engine/Log.h"

namespace Dunmere {

InitOrder::InitOrder(std::vector<InitRow> rows) : rows_(std::move(rows)) {
    for (std::size_t i = 1; i < rows_.size(); ++i) {
        if (rows_[i].number <= rows_[i - 1].number) {
            throw std::invalid_argument("init rows out of order: " + rows_[i].manager + " (" +
                                        std::to_string(rows_[i].number) + ") after " +
                                        rows_[i - 1].manager);
        }
    }
}

bool InitOrder::Run(std::string_view mapName) const {
    std::vector<std::pair<const InitRow*, Engine::Component*>> found;
    std::string missing;
    for (const InitRow& row : rows_) {
        if (!row.built()) {
            continue;
        }
        Engine::Component* manager = row.find();
        if (manager == nullptr) {
            missing += (missing.empty() ? "" : ", ") + row.manager + " (" +
                       std::to_string(row.number) + ")";
            continue;
        }
        found.emplace_back(&row, manager);
    }
    if (!missing.empty()) {
        Engine::Debug::LogError("The map \"" + std::string(mapName) + "\" lacks its managers: " +
                                missing + "; none of its managers was initialised");
        return false;
    }
    for (const auto& [row, manager] : found) {
        try {
            row->init(*manager);
        } catch (const std::exception& error) {
            // A manager set up wrongly on its map: the managers after it read what it restores,
            // so none of them starts either.
            Engine::Debug::LogError("The map \"" + std::string(mapName) + "\" could not start " +
                                    row->manager + " (" + std::to_string(row->number) + "): " +
                                    error.what() + "; the managers after it were not initialised");
            return false;
        }
    }
    return true;
}

InitOrder MapInitOrder() {
    // Each row restores what later rows read (the tutorial flags before the coins, the coins
    // before the offline earnings). Later features turn their placeholder into a Row<T> here and
    // add their look-ups, ticks and boost bindings in GameManager.
    return InitOrder({
        Row<CameraController>(1, "CameraController"),  // + Tick, FixedTick
        Row<UIManager>(2, "UIManager"),
        Row<TutorialManager>(3, "TutorialManager"),  // + AfterInit at GameManager::Start
        Row<CurrencyManager>(4, "CurrencyManager"),
        Row<ArtefactManager>(5, "ArtefactManager"),
        Row<RessourcesManager>(6, "RessourcesManager"),  // + Tick
        Row<DepositScript>(7, "DepositScript"),
        Row<FogManager>(8, "FogManager"),
        Row<WorkersController>(9, "WorkersController"),  // + Tick
        Row<BoatController>(10, "BoatController"),
        Row<OfflineEarnings>(11, "OfflineEarnings"),
        Row<LevelManager>(12, "LevelManager"),
        Row<CampScript>(13, "CampScript"),
        Row<PermanentProfitBoost>(14, "PermanentProfitBoost"),  // + Tick, boost bindings
        Row<PopUpBoostManager>(15, "PopUpBoostManager"),
        Row<PopUpProfitBoost>(16, "PopUpProfitBoost"),  // + Tick, boost bindings
        Row<PopUpSpeedBoost>(17, "PopUpSpeedBoost"),    // + Tick, boost bindings
        Row<CarteOfferManager>(18, "CarteOfferManager"),
        Row<VIPController>(19, "VIPController"),
        Row<ArtefactController>(20, "ArtefactController"),
        Row<ExcavationController>(21, "ExcavationController"),
    });
}

}  // namespace Dunmere

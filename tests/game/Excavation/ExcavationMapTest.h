#pragma once
// Fixture for the excavations on the shipped first map, played through the game harness: points
// discovered as an arriving explorer would, sites tapped through the input queue, result panels
// clicked, and an artefact table of the test's own (nine artefacts in type order) for the results
// to draw from.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Boot/BootTest.h"
#include "game/Boot/GameState.h"
#include "game/Excavation/Artefact.h"
#include "game/Excavation/ArtefactController.h"
#include "game/Excavation/ExcavationController.h"
#include "game/Excavation/ExcavationScript.h"
#include "game/GameTools/Managers.h"
#include "game/View/CameraController.h"
#include "game/World/RessourcesManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "sdk/environment/Save/DataSave.h"

namespace ExcavationTests {

using Dunmere::ExcavationController;
using Dunmere::ExcavationScript;
using Dunmere::Find;
using Dunmere::RessourcesManager;
using Vorlin::Services::CustomUserData::DataSave;

class ExcavationMapTest : public BootTests::BootTest {
  protected:
    static constexpr const char* ArtifactPanel = "Canvas/ExcavationPanels/ArtifactPanel";
    static constexpr const char* MoneyPanel = "Canvas/ExcavationPanels/MoneyPanel";
    static constexpr const char* MapPanel = "Canvas/ExcavationPanels/MapPanel";
    static constexpr const char* DiscoverButton = "Canvas/DiscoverButton/Button";

    static RessourcesManager& Ressources() { return *Find<RessourcesManager>(); }
    static ExcavationController& Controller() { return *Find<ExcavationController>(); }
    static ExcavationScript& Site(int index) {
        return *Ressources()._enabledExcavations.at(static_cast<std::size_t>(index));
    }

    void BootMap0() {
        ReadyFront();
        Boot();
        ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load";
        Step(2);  // the loading screen goes
    }
    // Starts the program again on the same data (a quit first).
    void RestartMap0() {
        Step();
        ReadyFront();
        Restart();
        ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load again";
        Step(2);
    }
    // The process killed after its last frame: the data folder as it is on disk now, with no
    // quit after it; then the program starts again on it.
    void KillAndRestart() {
        Step();
        const std::filesystem::path folder = data().path() / "data";
        const std::filesystem::path snapshot = data().path() / "killed";
        std::filesystem::copy(folder, snapshot, std::filesystem::copy_options::recursive);
        StopRuntime();
        std::filesystem::remove_all(folder);
        std::filesystem::rename(snapshot, folder);
        ReadyFront();
        Restart();
        ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load after the kill";
        Step(2);
    }
    // An explorer sets out for the next point and reaches it.
    static void DiscoverNext(int points = 1) {
        for (int i = 0; i < points; ++i) {
            Ressources().OnStartExploration();
            Ressources().OnEndExploration();
            Ressources().NewRessourceEnabled.Emit();
        }
    }
    // Taps the site's tap target where the camera shows it.
    void TapSite(const ExcavationScript& site) {
        // A player taps a site they see: once a flight has ended, the camera looks at the site.
        if (auto* camera = Dunmere::TryFind<Dunmere::CameraController>()) {
            ASSERT_TRUE(StepUntil([camera] { return camera->hasControl; }, 10.0));
            camera->OnLootArtifactNoTransition(site.GetSuperScoutPosition());
        }
        ASSERT_TRUE(TapWorld(site.transform()->position() + glm::vec3(0.0f, 2.5f, 0.0f)));
    }
    // Runs the site's dig down to its end.
    void FinishDig(ExcavationScript& site) {
        site._excavationRemainingTimer = 0.01f;
        ASSERT_TRUE(StepUntil([&] { return site.canLoot(); }, 1.0)) << "the dig did not end";
    }

    // Nine artefacts, one of each type in type order, on an artefact table the map now has.
    Dunmere::ArtefactController& GiveArtefactTable() {
        auto* object = Engine::GameObject::Create("TestArtefacts");
        auto* table = object->AddComponent<Dunmere::ArtefactController>();
        for (int type = 0; type < 9; ++type) {
            auto artefact = std::make_unique<Dunmere::Artefact>();
            artefact->Type = static_cast<Dunmere::ArtefactType>(type);
            artefact->Values = {5.0f, 10.0f, 20.0f};
            artefact->LevelMax = 3;
            artefact->Title = "Artefact " + std::to_string(type);
            artefact->Description = "Found at " + std::to_string(type);
            table->_artefacts.emplace_back(artefact.get());
            artefacts_.push_back(std::move(artefact));
        }
        Controller()._artefactController = Engine::Ref<Dunmere::ArtefactController>(table);
        return *table;
    }

    void TearDown() override {
        BootTests::BootTest::TearDown();
        artefacts_.clear();
    }

  private:
    std::vector<std::unique_ptr<Dunmere::Artefact>> artefacts_;
};

}  // namespace ExcavationTests

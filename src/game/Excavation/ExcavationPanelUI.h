#pragma once
// The three result panels of an excavation (artefact, coins, map piece) and their buttons: a
// panel's collect button hands its result out and shows the next pending instant result; its
// skip button (shown while instant excavations are pending) collects all of them at once.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Dunmere {

class Artefact;

class ExcavationPanelUI final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::GameObject> _artifactPanel;
    Engine::Ref<Engine::UI::Text> _artifactName;
    Engine::Ref<Engine::UI::Text> _artifactDescription;
    Engine::Ref<Engine::UI::Image> _artifactImage;
    Engine::Ref<Engine::GameObject> _artifactSkipButton;
    Engine::Ref<Engine::GameObject> _mapPanel;
    Engine::Ref<Engine::UI::Text> _mapNumberText;
    Engine::Ref<Engine::GameObject> _moneyPanel;
    Engine::Ref<Engine::UI::Text> _coinsText;
    Engine::Ref<Engine::GameObject> _coinsSkipButton;

    void ShowArtifactPanel();
    void ShowMoneyPanel();
    void ShowMapPanel();
    void UpdateArtifactPanel(const Artefact& artefact);
    void UpdateMapPanel(int mapNumber, int maxMapNumber);
    void UpdateMoneyPanel(const std::string& value);
    // Hides every panel and skip button (the result is handed out elsewhere).
    void HideAll();

    // Bound to the panels' buttons.
    void CloseArtifactPanel();
    void CloseMoneyPanel();
    void CloseMapPanel();
    void CollectArtifactAndAll();
    void CollectMoneyAndAll();

    [[nodiscard]] bool HasInstantExcavation() const;
};

void RegisterExcavationPanelTypes();

}  // namespace Dunmere

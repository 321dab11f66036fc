#pragma once
// One artefact: a settings asset with the effect value of each of its levels and the texts the
// panels show, and the level the player has reached. The level is game-wide: it is kept in the
// data cache under SaveString ("artefact_" + the type's name in lower case, a JSON number, no
// expiry, wiped at logout), not per map. The assets live under "Resources/Artefacts/" and are
// shared by every map.
//
// A level-up raises "UpdateArtefact" through the SDK's event dispatcher with the artefact itself
// as an `Artefact*` (never null); the listener applies the level's effect:
//
//   using Vorlin::Tools::EventDispatcher;
//   id = EventDispatcher::Listen<Artefact*>(ref, Artefact::UpdateEvent, [](Artefact* artefact) {
//       Apply(artefact->Type, artefact->GetCurrentValue(), artefact->GetCurrentLevel());
//   });
//   EventDispatcher::Unlisten(Artefact::UpdateEvent, id);
//
// The event comes after the new level and value are set and before the level is stored.
#include <string>
#include <vector>

#include "game/Excavation/ArtefactType.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/graphics/Sprite.h"

namespace Dunmere {

class Artefact final : public Engine::ScriptableObject {
  public:
    static constexpr const char* UpdateEvent = "UpdateArtefact";
    static constexpr const char* SavePrefix = "artefact_";

    ArtefactType Type = ArtefactType::SPEED;
    // The effect value of each level: Values[level - 1].
    std::vector<float> Values;
    std::string Title;
    std::string Description;
    // Written before and after the value on the artefact screen ("+", "%").
    std::string Sign;
    std::string Unite;
    // Null: the screen shows the row's own coloured stand-in.
    Engine::Ref<Engine::Sprite> Sprite;
    // Derived from Values and Type (OnValidate) and checked when the asset loads.
    int LevelMax = 0;
    std::string SaveString;
    // 0: not found yet.
    int _currentLevel = 0;
    float _currentValue = 0.0f;

    // The cache key of a type's level; std::out_of_range naming "Type" for a value outside the
    // enumeration.
    [[nodiscard]] static std::string SaveStringOf(ArtefactType type);

    // Reads the level from the data cache (0 when absent); a stored level outside 0..LevelMax
    // is ignored and the artefact keeps the level it has.
    void Init();
    // One level more (nothing at the top level): the value follows, "UpdateArtefact" is raised
    // and the level stored.
    void LevelUp();
    // Ignores levels outside 0..LevelMax.
    void SetCurrentLevel(int level);
    [[nodiscard]] int GetCurrentLevel() const { return _currentLevel; }
    // Values[level - 1] once the level is above 0; otherwise the value is left as it is.
    void SetCurrentValue();
    [[nodiscard]] float GetCurrentValue() const { return _currentValue; }
    [[nodiscard]] bool IsLevelMax() const { return _currentLevel >= LevelMax; }

    // What the editor derives whenever the asset is edited: LevelMax and SaveString.
    void OnValidate();
    // An asset whose LevelMax or SaveString does not match its Values and Type, or whose Type is
    // not an artefact type, fails its load naming the file and field.
    void OnAfterLoad(const Engine::ResourceStore& store) override;
};

// The value as the artefact screen writes it: the shortest decimal text that reads back as the
// same float ("5", "0.5", "12.25").
[[nodiscard]] std::string ShortestDecimal(float value);

// Registers the asset type (idempotent).
void RegisterArtefactTypes();

}  // namespace Dunmere

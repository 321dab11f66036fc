#pragma once
// LocalizedTextBehaviour: shows the translation of a key in the text component of its object (a
// user-interface Text, else a world TextMesh), optionally with one value put in place of "{0}"
// and in another case. Until the translation table exists the text keeps what the scene set.
//
//   {"type": "LocalizedTextBehaviour",
//    "fields": {"LocalizedKey": "menu_score", "UsesEndedValue": true, "DefaultValue": "0"}}
//   behaviour->SetValue(42);   // "Score: {0}" -> "Score: 42"
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextMesh.h"
#include "sdk/environment/Localisation/TextCase.h"
#include "sdk/toolkit/LogText.h"

namespace Vorlin::Services::Localization {

// The format text with every "{0}" replaced by the value; nothing else in it is read.
[[nodiscard]] std::string FillEndedValue(std::string_view format, std::string_view value);

class LocalizedTextBehaviour : public Engine::Behaviour {
  public:
    // --- set in the scene ---
    std::string LocalizedKey;
    TEXTCASE_TYPE CaseType = TEXTCASE_TYPE::ORIGINAL_CASE;
    // The translation holds "{0}", where the value goes.
    bool UsesEndedValue = false;
    // The value before any is set.
    std::string DefaultValue;
    // Sorting layer of a TextMesh target; empty keeps the target's own.
    std::string TextMeshSortingLayer;

    // Finds the target, takes DefaultValue as the value and shows the text. Without a Text or a
    // TextMesh on the object it logs an error and shows nothing.
    void Start() override;

    [[nodiscard]] const std::string& EndedValue() const { return _endedValue; }
    // Stores the value and shows the text again.
    void SetEndedValue(std::string value);
    // SetEndedValue with the text form of the value (numbers as written, flags "True"/"False").
    template <class T>
    void SetValue(const T& value) {
        SetEndedValue(Tools::ToLogText(value));
    }
    // Shows the translation on the target; does nothing before the table exists or without a
    // target.
    void UpdateText();

    // Whether the target is a user-interface Text (else a TextMesh).
    [[nodiscard]] bool IsText() const { return isText; }

  private:
    std::string _endedValue;
    bool isText = true;
    Engine::Ref<Engine::UI::Text> text_;
    Engine::Ref<Engine::UI::TextMesh> textMesh_;
};

// Registers LocalizedTextBehaviour for scene files (idempotent), as part of
// Vorlin::RegisterSdkTypes; the text components it drives are the engine's.
void RegisterLocalisationTypes();

}  // namespace Vorlin::Services::Localization

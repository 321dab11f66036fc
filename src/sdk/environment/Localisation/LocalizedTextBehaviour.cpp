/*
 * Puts a translated text on a scene object: Start picks the target component, and each update
 * looks up the key, fills in the value, changes the case and hands the result to that target. An
 * update that comes before the translations or the target exist does nothing, and nothing here
 * repeats it later. The registration at the end makes the class known to scene files by name.
 */
#include "sdk/environment/Localisation/LocalizedTextBehaviour.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/UI.h"
#include "sdk/environment/Localisation/LanguageConverter.h"
#include "sdk/environment/Localisation/LocalizedTranslate.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Localization {

std::string FillEndedValue(std::string_view format, std::string_view value) {
    constexpr std::string_view kPlaceholder = "{0}";
    std::string out;
    out.reserve(format.size() + value.size());
    std::size_t at = 0;
    for (std::size_t found = format.find(kPlaceholder); found != std::string_view::npos;
         found = format.find(kPlaceholder, at)) {
        out.append(format.substr(at, found - at));
        out.append(value);
        // The search goes on in the format, not in the output, so a value that itself contains
        // "{0}" is not expanded again. For "Score: {0}" and "42", found is 7 and at becomes 10,
        // the end, where substr gives an empty tail.
        at = found + kPlaceholder.size();
    }
    out.append(format.substr(at));
    return out;
}

void LocalizedTextBehaviour::Start() {
    text_ = gameObject()->GetComponent<Engine::UI::Text>();
    if (!text_) {
        textMesh_ = gameObject()->GetComponent<Engine::UI::TextMesh>();
        if (!textMesh_) {
            Tools::ShellLog::LogError("LocalizedTextBehaviour on \"" + gameObject()->name() +
                                      "\" needs a Text or a TextMesh component.");
            // isText is still true and text_ null here, which makes later UpdateText calls return
            // early.
            return;
        }
        isText = false;
        if (!TextMeshSortingLayer.empty()) {
            textMesh_->SetSortingLayerName(TextMeshSortingLayer);
        }
    }
    // This replaces a value set before Start.
    _endedValue = DefaultValue;
    UpdateText();
}

void LocalizedTextBehaviour::SetEndedValue(std::string value) {
    _endedValue = std::move(value);
    UpdateText();
}

void LocalizedTextBehaviour::UpdateText() {
    if (!LocalizedTranslate::IsInitialized()) {
        return;
    }
    if (isText ? !text_ : !textMesh_) {
        return;
    }
    std::string shown = LocalizedTranslate::GetLocalized(LocalizedKey);
    // Filling comes before the case change, so the inserted value passes through it too.
    if (UsesEndedValue) {
        shown = FillEndedValue(shown, _endedValue);
    }
    // The case changes by the rules of the language the texts are shown in.
    shown = ApplyTextCase(shown, CaseType, LanguageConverter::GetSystemLanguageFormated());
    if (isText) {
        text_->SetText(std::move(shown));
    } else {
        textMesh_->SetText(std::move(shown));
    }
}

void RegisterLocalisationTypes() {
    // Scene files refer to these strings, so renaming one breaks the scenes that use it.
    Engine::TypeRegistry::Global()
        .Add<LocalizedTextBehaviour, Engine::Behaviour>("LocalizedTextBehaviour")
        .Field("LocalizedKey", &LocalizedTextBehaviour::LocalizedKey)
        .Field("CaseType", &LocalizedTextBehaviour::CaseType)
        .Field("UsesEndedValue", &LocalizedTextBehaviour::UsesEndedValue)
        .Field("DefaultValue", &LocalizedTextBehaviour::DefaultValue)
        .Field("TextMeshSortingLayer", &LocalizedTextBehaviour::TextMeshSortingLayer)
        .Method("SetEndedValue", &LocalizedTextBehaviour::SetEndedValue)
        .Method("UpdateText", &LocalizedTextBehaviour::UpdateText);
}

}  // namespace Vorlin::Services::Localization

/*
 * Finds the consent settings in force: the record of the installed source, or a default one held
 * in process-wide state. The pop-up template is looked up through the same record.
 */
#include "sdk/services/GDPR/GDPRConfig.h"

#include <utility>

#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::ExternalServices::GDPR {
namespace {

struct SettingsState {
    GDPRSettings::Source source;
    Monetization::GDPRConfig defaults;
};

SettingsState& State() {
    return Tools::ProcessState<SettingsState, &GDPRSettings::Reset>::Get();
}

}  // namespace

void GDPRSettings::SetSource(Source source) {
    State().source = std::move(source);
}

const Monetization::GDPRConfig& GDPRSettings::Current() {
    auto& state = State();
    if (state.source) {
        // The source is asked at every call and its answer isn't kept, so the record it points to
        // must outlive the returned reference.
        if (const Monetization::GDPRConfig* config = state.source()) {
            return *config;
        }
    }
    return state.defaults;
}

Engine::GameObject* GDPRSettings::PopUpTemplate() {
    if (Engine::GameObject* prefab = Current().PopUpPrefab.get()) {
        return prefab;
    }
    // Without a running engine the shipped template isn't loaded.
    if (Engine::Runtime::Current() == nullptr) {
        return nullptr;
    }
    return Engine::Resources::LoadTemplate(DefaultPopUpTemplate);
}

void GDPRSettings::Reset() {
    State().source = nullptr;
}

}  // namespace Vorlin::Services::ExternalServices::GDPR

/*
 * Refreshes a coins label by polling: every third Update finds the Text if needed, asks the
 * service locator for the map's CurrencyManager and writes the shortened amount. It never changes
 * the coins.
 */
#include "game/Economy/CurrencyText.h"

#include "game/Economy/CurrencyManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/toolkit/Services/ServiceLocator.h"

namespace Dunmere {

void CurrencyText::Update() {
    _frameCounter += 1;
    // The counter is raised before the test, so the first write comes on the third Update.
    if (_frameCounter % 3 != 0) {
        return;
    }
    if (!_text) {
        _text = gameObject()->GetComponent<Engine::UI::Text>();
        if (!_text) {
            return;
        }
    }
    // The map's manager; a label on a map without one has nothing to show (said once).
    const CurrencyManager* currency = nullptr;
    try {
        currency = Vorlin::Tools::ServiceLocator::GetService<CurrencyManager>(false);
    } catch (const Vorlin::Tools::ServiceNotFoundError& error) {
        // The lookup is repeated every third frame, so without this flag the same error would fill
        // the log.
        if (!reportedMissing_) {
            reportedMissing_ = true;
            Engine::Debug::LogError("CurrencyText '" + name() + "': " + error.what());
        }
        return;
    }
    // Before Init the coins are not loaded yet; the label keeps its present text.
    if (currency->initialized()) {
        _text->SetText(CurrencyManager::GetSuffix(currency->coins.ToString()));
    }
}

void RegisterCurrencyTextType() {
    Engine::TypeRegistry::Global()
        .Add<CurrencyText, Engine::Behaviour>("CurrencyText")
        .Field("_text", &CurrencyText::_text);
}

}  // namespace Dunmere

/*
 * Writes a placeholder into a label, waits until purchases are ready and then replaces it with the
 * store's price. Both setters run the same template, ShowStorePrice, which needs only their
 * inAppBundle and SetText; they differ in the placeholder. Each way out before the final SetText
 * leaves the placeholder standing.
 */
#include "game/Screens/InAppPurchasePriceTextSetter.h"

#include <array>
#include <charconv>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextMesh.h"
#include "sdk/services/Monetization/IAP/IAPManager.h"
#include "sdk/services/Monetization/MonetizationManager.h"
#include "sdk/toolkit/Extensions/ComponentExtensions.h"

namespace Dunmere {

namespace {

using Vorlin::Services::Monetization::MonetizationManager;
using Vorlin::Services::Monetization::IAP::IAPManager;
namespace ComponentExtensions = Shell::Tools::Extensions::ComponentExtensions;

void WriteLabel(Engine::Behaviour& setter, const std::string& str) {
    Engine::GameObject* object = setter.gameObject();
    if (object == nullptr) {
        return;
    }
    if (auto* text = object->GetComponent<Engine::UI::Text>()) {
        text->SetText(str);
    } else if (auto* mesh = object->GetComponent<Engine::UI::TextMesh>()) {
        mesh->SetText(str);
    }
}

// The float in its shortest decimal form (1.99f gives "1.99").
std::string ShortestDecimal(float value) {
    // A float's shortest form is far below 32 characters; should the conversion fail, the text is
    // empty.
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

// Shows the store's price of the bundle once purchases have started correctly.
template <class Setter>
void ShowStorePrice(Setter& setter) {
    if (setter.inAppBundle.empty()) {
        return;
    }
    // The last step holds the setter by reference, so the setter must be alive when it runs.
    ComponentExtensions::Wait(
        &setter, [] { return MonetizationManager::Instance().IAPCorrectlyInit(); },
        [&setter] {
            IAPManager* purchases = IAPManager::Instance();
            if (purchases == nullptr) {
                return;
            }
            const auto infos = purchases->GetLocalizedInfos(setter.inAppBundle);
            if (!infos) {
                return;
            }
            for (const auto& [key, value] : *infos) {
                // The first entry with this key and a string value wins; one with the key but no
                // string is passed over.
                if (key == "localizedPriceString" && value && value->IsString()) {
                    setter.SetText(value.ToText());
                    return;
                }
            }
        });
}

}  // namespace

void InAppPurchasePriceTextSetter::OnEnable() {
    // Written before the wait starts, so that a price arriving at once is not overwritten by the
    // placeholder.
    SetText("$...");
    ShowStorePrice(*this);
}

void InAppPurchasePriceTextSetter::SetText(const std::string& str) {
    WriteLabel(*this, str);
}

void InAppPurchasePriceTextSetterPerso::OnEnable() {
    std::string placeholder = "$";
    // No zeros are padded: 1.99 gives "$1.99" and 5 gives "$5".
    placeholder += ShortestDecimal(_defaultPrice);
    SetText(placeholder);
    ShowStorePrice(*this);
}

void InAppPurchasePriceTextSetterPerso::SetText(const std::string& str) {
    WriteLabel(*this, str);
}

}  // namespace Dunmere

/*
 * Runs the pop-up as a small state machine: Init registers the pages under the states they report,
 * and UpdatePage hides them all before showing the one for ActualState. SwitchPage stores the new
 * state first and ignores a request for the current one, so asking twice for NONE raises the close
 * once. The frame rate is saved in Init and put back by a handler on OnPopUpClosed, so Init has to
 * run before the first close.
 */
#include "sdk/services/GDPR/VorlinGDPRPopUp.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Application.h"
#include "sdk/services/GDPR/GDPRConfig.h"
#include "sdk/services/GDPR/GDPRPopUpPage.h"
#include "sdk/services/SharedEnums.h"
#include "sdk/toolkit/Extensions/TextReplace.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::ExternalServices::GDPR {
namespace {

using Tools::LogSource;
using Tools::ShellLog;

// A value without a name is logged as its number, so 9 gives "9".
std::string StateName(VorlinGDPRPopUp::STATE state) {
    const std::string_view name = EnumName(state);
    return name.empty() ? std::to_string(static_cast<int>(state)) : std::string(name);
}

}  // namespace

std::string VorlinGDPRPopUp::FieldApplier::Value() const {
    std::string value;
    switch (KeytoReplace) {
        case KEY_TO_REPLACE::APP_NAME:
            value = Engine::Application::productName();
            break;
        case KEY_TO_REPLACE::ORGANISATION:
            value = Engine::Application::companyName();
            break;
        case KEY_TO_REPLACE::ACCOUNT_PRIVACY_LINK:
            value = GDPRSettings::Current().linkToPrivacy;
            break;
        default:
            value = "KEY NOT FOUND";
            break;
    }
    if (TextFormat == TEXT_FORMAT::FORCE_UPPER) {
        // The lambda takes unsigned char because toupper is undefined for the negative values a
        // plain char may hold.
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    } else if (TextFormat == TEXT_FORMAT::FORCE_LOWER) {
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return value;
}

void VorlinGDPRPopUp::FieldApplier::Replace() const {
    // Worked out once for all texts: with the product name "Foo", "Welcome to @%" becomes "Welcome
    // to Foo". The placeholder is used up, so a later call cannot fill in a different value.
    const std::string value = Value();
    const std::string_view placeholder = Placeholder;
    for (const auto& text : texts) {
        if (!text) {
            continue;
        }
        text->SetText(Tools::Extensions::ReplaceAll(text->text(), placeholder, value));
    }
}

void VorlinGDPRPopUp::Init() {
    // Must be read before the rate is changed, or the close handler would restore the pop-up's own
    // rate.
    oldFrameRate = Engine::Application::targetFrameRate();
    Engine::Application::SetTargetFrameRate(PopUpFrameRate);
    for (const auto& page : Pages) {
        if (!page) {
            continue;
        }
        const STATE state = page->Init(*this);
        // emplace leaves an existing entry alone. A second page for the same state stays in Pages,
        // so UpdatePage still hides it but never shows it.
        if (!pageDictionary.emplace(state, page).second) {
            ShellLog::LogError(LogSource::GDPR,
                               "Two pages for GDPR popup state :", StateName(state),
                               "- the first is kept");
        }
    }
    for (const auto& field : Fields) {
        field.Replace();
    }
    frameRateRestore_ =
        OnPopUpClosed.Connect([this] { Engine::Application::SetTargetFrameRate(oldFrameRate); });
    UpdatePage();
}

void VorlinGDPRPopUp::UpdatePage() {
    for (const auto& page : Pages) {
        if (page) {
            page->Hide();
        }
    }
    switch (ActualState) {
        case STATE::NONE:
            // Handlers run after the pages are hidden and before the background goes, with
            // ActualState already NONE.
            OnPopUpClosed.Invoke();
            SetBackgroundStatus(false);
            return;
        case STATE::ANYTHING:
            SetBackgroundStatus(false);
            return;
        default:
            break;
    }
    const auto found = pageDictionary.find(ActualState);
    if (found == pageDictionary.end() || !found->second) {
        ShellLog::LogError(LogSource::GDPR,
                           "No Page for GDPR popup state : " + StateName(ActualState));
        return;
    }
    found->second->Show();
}

void VorlinGDPRPopUp::SwitchPage(int stateIndex) {
    // A plain number is taken as the enum's value, so 2 means CONSENT_CHOICE; one outside the enum
    // ends in UpdatePage's logged branch for a state without a page.
    SwitchPage(static_cast<STATE>(stateIndex));
}

void VorlinGDPRPopUp::SwitchPage(STATE state) {
    if (state == ActualState) {
        return;
    }
    ActualState = state;
    UpdatePage();
}

void VorlinGDPRPopUp::SetBackgroundStatus(bool isActive) {
    if (Background) {
        Background->SetActive(isActive);
    }
}

void VorlinGDPRPopUp::SetUserConsentValue(CONSENT_TARGET key, CONSENT_TYPE type) {
    OnProviderChangedConsent.Invoke(key, type);
}

}  // namespace Vorlin::Services::ExternalServices::GDPR

/*
 * Registers the consent settings, the pop-up, its pages and their controls with the engine's
 * global type registry, under the names that templates use. Plain records are added without a
 * base, behaviours with theirs, and GDPRPopUpPage comes before the pages derived from it. Each
 * entry pairs a text name with a member pointer. The compiler checks the pointer but not the text,
 * so renaming a member doesn't rename its entry.
 */
#include "sdk/services/GDPR/GDPRTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "sdk/services/GDPR/GDPRChooseConsentPage.h"
#include "sdk/services/GDPR/GDPRConfig.h"
#include "sdk/services/GDPR/GDPRFirstPage.h"
#include "sdk/services/GDPR/GDPRFirstSurePage.h"
#include "sdk/services/GDPR/GDPRPopUpPage.h"
#include "sdk/services/GDPR/ToggleButton.h"
#include "sdk/services/GDPR/URLLinkBehaviour.h"
#include "sdk/services/GDPR/VorlinGDPRPopUp.h"

namespace Vorlin::Services::ExternalServices::GDPR {

void RegisterGDPRTypes() {
    auto& registry = Engine::TypeRegistry::Global();

    registry.AddRecord<Monetization::GDPRConfig>("GDPRConfig")
        .Field("PopUpPrefab", &Monetization::GDPRConfig::PopUpPrefab)
        .Field("linkToPrivacy", &Monetization::GDPRConfig::linkToPrivacy);

    using FieldApplier = VorlinGDPRPopUp::FieldApplier;
    registry.AddRecord<FieldApplier>("FieldApplier")
        .Field("texts", &FieldApplier::texts)
        .Field("KeytoReplace", &FieldApplier::KeytoReplace)
        .Field("TextFormat", &FieldApplier::TextFormat);

    // The methods are listed along with the fields so that they can be reached by name.
    registry.Add<ToggleButton, Engine::Behaviour>("ToggleButton")
        .Field("IsEnabled", &ToggleButton::IsEnabled)
        .Field("id", &ToggleButton::id)
        .Field("Text", &ToggleButton::Text)
        .Field("Image", &ToggleButton::Image)
        .Field("Label", &ToggleButton::Label)
        .Field("EnabledTexture", &ToggleButton::EnabledTexture)
        .Field("DisabledTexture", &ToggleButton::DisabledTexture)
        .Method("SwitchStatus", &ToggleButton::SwitchStatus)
        .Method("SetStatus", &ToggleButton::SetStatus)
        .Method("SetText", &ToggleButton::SetText);

    registry.Add<URLLinkBehaviour, Engine::Behaviour>("URLLinkBehaviour")
        .Field("url", &URLLinkBehaviour::url)
        .Field("Label", &URLLinkBehaviour::Label)
        .Method("GoToUrl", &URLLinkBehaviour::GoToUrl)
        .Method("SetText", &URLLinkBehaviour::SetText);

    // MainClick is virtual, so a call through this pointer runs the override of the actual page,
    // and the derived pages don't list it again. PopupManager is left out because Init sets it,
    // not the template.
    registry.Add<GDPRPopUpPage, Engine::Behaviour>("GDPRPopUpPage")
        .Field("needBackground", &GDPRPopUpPage::needBackground)
        .Field("PageState", &GDPRPopUpPage::PageState)
        .Field("MainClickState", &GDPRPopUpPage::MainClickState)
        .Field("SecondClickState", &GDPRPopUpPage::SecondClickState)
        .Method("MainClick", &GDPRPopUpPage::MainClick)
        .Method("SecondaryClick", &GDPRPopUpPage::SecondaryClick);

    // Only the page's own fields are listed, since its base is the entry above. The two
    // connections are private run-time state and stay out.
    registry.Add<GDPRFirstPage, GDPRPopUpPage>("GDPRFirstPage")
        .Field("YearOldToggle", &GDPRFirstPage::YearOldToggle)
        .Field("AgreeToggle", &GDPRFirstPage::AgreeToggle)
        .Field("AcceptButton", &GDPRFirstPage::AcceptButton)
        .Field("AdsToggle", &GDPRFirstPage::AdsToggle)
        .Field("AnalyticsToggle", &GDPRFirstPage::AnalyticsToggle);

    // These switches are separate members that merely share names with those of GDPRFirstPage, as
    // neither page derives from the other.
    registry.Add<GDPRFirstSurePage, GDPRPopUpPage>("GDPRFirstSurePage")
        .Field("YearOldToggle", &GDPRFirstSurePage::YearOldToggle)
        .Field("AgreeToggle", &GDPRFirstSurePage::AgreeToggle)
        .Field("AdsToggle", &GDPRFirstSurePage::AdsToggle)
        .Field("AnalyticsToggle", &GDPRFirstSurePage::AnalyticsToggle);

    registry.Add<GDPRChooseConsentPage, GDPRPopUpPage>("GDPRChooseConsentPage")
        .Field("AdsToggle", &GDPRChooseConsentPage::AdsToggle)
        .Field("AnalyticsToggle", &GDPRChooseConsentPage::AnalyticsToggle)
        .Field("YearOldToggle", &GDPRChooseConsentPage::YearOldToggle)
        .Field("AgreeToggle", &GDPRChooseConsentPage::AgreeToggle)
        .Field("BackButton", &GDPRChooseConsentPage::BackButton);

    // SwitchPage is overloaded, so the cast is needed to pick the version taking an int. The pages
    // call it with a STATE instead.
    registry.Add<VorlinGDPRPopUp, Engine::Behaviour>("VorlinGDPRPopUp")
        .Field("Background", &VorlinGDPRPopUp::Background)
        .Field("Pages", &VorlinGDPRPopUp::Pages)
        .Field("Fields", &VorlinGDPRPopUp::Fields)
        .Method("SwitchPage",
                static_cast<void (VorlinGDPRPopUp::*)(int)>(&VorlinGDPRPopUp::SwitchPage))
        .Method("UpdatePage", &VorlinGDPRPopUp::UpdatePage);
}

}  // namespace Vorlin::Services::ExternalServices::GDPR

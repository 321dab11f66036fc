#pragma once
// Registers the consent pop-up's types with the engine (idempotent): the pop-up and its pages, the
// consent switch, the link text, and the records FieldApplier and GDPRConfig, so that templates
// and settings assets can hold them. Vorlin::RegisterSdkTypes registers them with the rest of the
// SDK before the first scene loads.
//
// Names usable in template files (fields in brackets, methods callable from buttons after "|"):
//   VorlinGDPRPopUp   [Background, Pages, Fields]             | SwitchPage(int), UpdatePage
//   GDPRPopUpPage     [needBackground, PageState, MainClickState, SecondClickState]
//                                                             | MainClick, SecondaryClick
//   GDPRFirstPage     [YearOldToggle, AgreeToggle, AcceptButton, AdsToggle, AnalyticsToggle]
//   GDPRFirstSurePage [YearOldToggle, AgreeToggle, AdsToggle, AnalyticsToggle]
//   GDPRChooseConsentPage [AdsToggle, AnalyticsToggle, YearOldToggle, AgreeToggle, BackButton]
//   ToggleButton      [IsEnabled, id, Text, Image, Label, EnabledTexture, DisabledTexture]
//                                                             | SwitchStatus, SetStatus, SetText
//   URLLinkBehaviour  [url, Label]                            | GoToUrl, SetText
//   FieldApplier      [texts, KeytoReplace, TextFormat]
//   GDPRConfig        [PopUpPrefab, linkToPrivacy]
// States, kinds and formats are written by name ("CONSENT_CHOICE", "ADS", "FORCE_UPPER").
namespace Vorlin::Services::ExternalServices::GDPR {

void RegisterGDPRTypes();

}  // namespace Vorlin::Services::ExternalServices::GDPR

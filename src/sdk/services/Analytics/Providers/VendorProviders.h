#pragma once
// Puts the four vendor adapters (FACEBOOK, TENJIN, GAME_ANALYTICS, AMPLITUDE) into the analytics
// front's provider list. A provider that already has a factory keeps it (a test's recording
// provider, say). The SDK's start-up wiring (Vorlin::InstallSdkHooks) calls this.
namespace Vorlin::Services::ExternalServices::Analytics {

void RegisterVendorProviders();

}  // namespace Vorlin::Services::ExternalServices::Analytics

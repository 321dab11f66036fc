#pragma once
// The SDK's start-up wiring: fills the seams through which one SDK module calls another that it
// must not depend on, so that the calls the program needs are made in the program and not only in
// tests.
//
//   Vorlin::RegisterSdkTypes();
//   Vorlin::InstallSdkHooks();     // before the first scene loads
//
// It installs:
// - the analytics front's creation step: the player's first-session record (which stores the
//   first application version played when none is stored yet) is made before the front;
// - the vendor analytics adapters in the front's provider list;
// - the shop's reset of its stored catalogue when the application is deselected;
// - the build team's release files when an application is selected;
// - the rating prompt's pop-up analytics event;
// - the meta-game services' start-up steps that SDK::InitServices runs.
//
// The seams are process-wide state, so the process-wide reset (Tools::ResetServiceState) empties
// them; a simulated restart installs them again, as a new process would.
namespace Vorlin {

// Installs every hook; installing again replaces them with the same ones.
void InstallSdkHooks();

}  // namespace Vorlin

#pragma once
// AccountMode: whether the SDK runs in the offline account mode, the mode this build ships in.
//
// Offline (the default): the data loader refuses on the device every route that is neither
// public nor administrative ("OFFLINE SELECTED"), and the start-up with the player's account
// fails, since no account operation reaches the backend.
//
// Online: the data loader posts every route, and the start-up with the player's account takes a
// session that is already open as it is (nothing signs in again) before it reloads the profile
// and replays the pooled requests. Without an open session it still fails as offline. This is
// the mode in which the meta-game's player routes run against a local backend in tests; nothing
// in the shipped program turns it on.
//
//   AccountMode::SetOffline(false);   // a test with an open session and a loopback backend
namespace Vorlin::Services::DevTools {

class AccountMode {
  public:
    AccountMode() = delete;

    [[nodiscard]] static bool IsOffline();
    static void SetOffline(bool offline);
    // Back to the offline mode (also part of ResetServiceState()).
    static void Reset();
};

}  // namespace Vorlin::Services::DevTools

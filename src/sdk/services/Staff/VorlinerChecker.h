#pragma once
// VorlinerChecker: whether the running copy belongs to the maker's staff. Development, ad hoc
// and editor builds always do; store (and unknown) builds do when the game-account id is one of
// the staff's accounts, compared as exact text. Developer tools use it as an access lock.
//
//   if (VorlinerChecker::IsVorliner("")) { ShowConsole(); }
//
// The staff accounts are a setting: the list "accounts" of the settings asset
// "Staff/VorlinerGameAccounts", empty when there is no such asset. They are read once, at the
// first use with an engine running. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/ScriptableObject.h"

namespace Vorlin::Services::ExternalServices::VorlinerChecker {

// The settings asset holding the staff's game-account ids.
class VorlinerGameAccountsConfig : public Engine::ScriptableObject {
  public:
    static constexpr const char* ResourcePath = "Staff/VorlinerGameAccounts";
    std::vector<std::string> accounts;
};

class VorlinerChecker {
  public:
    enum class InstallSource : std::int32_t {
        Editor = -1,
        Debug = 0,
        Test = 1,
        Store = 2,
        Unknown = 9999
    };

    VorlinerChecker() = delete;

    [[nodiscard]] static bool IsVorliner(std::string_view GameAccountId);
    // From the install mode the engine reports for the running application.
    [[nodiscard]] static InstallSource GetInstallSource();
    [[nodiscard]] static InstallSource GetSourceFromEngine();
    // The staff's game-account ids.
    [[nodiscard]] static const std::vector<std::string>& VorlinerGameAccounts();

    // Forgets the accounts read (the next use reads the setting again). For tests.
    static void Reset();
};

// Registers the settings asset's type with the engine (idempotent).
void RegisterVorlinerCheckerTypes();

}  // namespace Vorlin::Services::ExternalServices::VorlinerChecker

template <>
struct Engine::EnumNames<
    Vorlin::Services::ExternalServices::VorlinerChecker::VorlinerChecker::InstallSource> {
    static constexpr bool defined = true;
    static std::vector<std::pair<
        Vorlin::Services::ExternalServices::VorlinerChecker::VorlinerChecker::InstallSource,
        const char*>>
    Names() {
        using enum Vorlin::Services::ExternalServices::VorlinerChecker::VorlinerChecker::
            InstallSource;
        return {{Editor, "Editor"},
                {Debug, "Debug"},
                {Test, "Test"},
                {Store, "Store"},
                {Unknown, "Unknown"}};
    }
};

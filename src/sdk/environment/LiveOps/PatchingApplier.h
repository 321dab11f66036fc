#pragma once
// PatchingApplier: data patches that run once when the installed application version changes.
// A game registers one action per version; on the first start of a newer version the actions of
// the versions above the last one patched, up to the installed version, run in ascending order.
//
//   PatchingApplier::RegisterPatch("1.3", [] { MigrateInventory(); });
//   PatchingApplier::Apply("1.0");   // on an installation that never patched: from 1.0
//
// The last version patched is kept in the cache entry "PATCH_VERSION" (no expiry, kept on logout),
// written after each patch that succeeds, so a patch that throws runs again on the next start
// and the patches after it wait for it. Versions are decimal integers separated by "."
// ("1.4.12"), each part a 32-bit integer. Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorlin::Services::GamingCloud {

class PatchingApplier {
  public:
    using Patch = std::function<void()>;
    using PatchTable = std::map<std::string, Patch, std::less<>>;

    static constexpr const char* PATCH_VERSION = "PATCH_VERSION";

    PatchingApplier() = delete;

    // Adds the patch of a version. A version that has one already keeps it ("A PATCHS ALREADY
    // EXIST FOR THIS VERSION" is logged as a warning); an empty patch or a version that is not a
    // version text is refused with an error.
    static void RegisterPatch(const std::string& version, Patch patch);
    // Runs the registered patches once per run (later calls log "PATCHS ALREADY APPLIED").
    // startingFromVersion stands for the last version patched when none is stored.
    static void Apply(const std::optional<std::string>& startingFromVersion = std::nullopt);
    // Runs, in ascending order, the patches of the versions above the last one patched (see
    // GetSavedVersion) and not above the installed version, storing each version once its patch
    // has run. Nothing runs when the last version patched is the installed version. A patch that
    // throws is logged and stops the ones after it. A version that cannot be read is logged: a
    // patch's is skipped, the starting or installed one stops everything.
    static void ApplyPatches(const PatchTable& patches,
                             const std::optional<std::string>& initialVersion);
    // The stored "PATCH_VERSION" when it has a text, else initialVersion, else the installed
    // version.
    [[nodiscard]] static std::string GetSavedVersion(
        const std::optional<std::string>& initialVersion);
    // Stores the installed version as the last one patched.
    static void SaveActualVersion();
    // The versions above actualVersion, in ascending order. Throws std::invalid_argument for a
    // text that is not a version.
    [[nodiscard]] static std::vector<std::string> GetNeededVersionsPatch(
        const std::vector<std::string>& registeredVersions, std::string_view actualVersion);

    // 1, 0 or -1 as the first version is greater than, equal to or smaller than the second,
    // part by part numerically ("1.10" > "1.9", "1.2" < "1.2.0"). An absent first is smaller
    // (two absent give -1), an absent second smaller than a present first. Throws
    // std::invalid_argument for a part that is not a 32-bit decimal integer.
    [[nodiscard]] static int CompareVersionString(std::optional<std::string_view> first,
                                                  std::optional<std::string_view> second);
    [[nodiscard]] static int CompareVersionArray(const std::vector<std::string>& first,
                                                 const std::vector<std::string>& second);
    [[nodiscard]] static int CompareVersionList(const std::vector<std::string>& first,
                                                const std::vector<std::string>& second);

    // Whether the text is a version (every part a 32-bit decimal integer).
    [[nodiscard]] static bool IsVersion(std::string_view version);
    [[nodiscard]] static const PatchTable& registeredPatches();
    [[nodiscard]] static bool applied();
    // No patches, not applied: as in a fresh process. The stored version stays.
    static void Reset();
};

}  // namespace Vorlin::Services::GamingCloud

/*
 * Runs versioned upgrade actions and records how far they got. RegisterPatch fills a process-wide
 * table, and Apply hands a copy of it to ApplyPatches once per run. That method picks the starting
 * version through GetSavedVersion, lets GetNeededVersionsPatch filter and order the candidates,
 * and stores progress after each success. Patches must be registered before Apply is called, since
 * later ones are not in the copy. All ordering rests on CompareVersionList, which compares parts
 * as numbers and not as text.
 */
#include "sdk/environment/LiveOps/PatchingApplier.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/GamingCloud/RecordFields.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::GamingCloud {
namespace {

using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using Tools::ShellLog;

struct State {
    PatchingApplier::PatchTable registeredPatches;
    bool applied = false;
};

State& Current() {
    return Tools::ProcessState<State, &PatchingApplier::Reset>::Get();
}

// The result has at least one part, since the text after the last dot is always added: "1.4" gives
// "1" and "4", "1." gives "1" and "", and an empty text gives one empty part. IsVersion thus never
// passes for lack of parts to test.
std::vector<std::string> Split(std::string_view version) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (;;) {
        const std::size_t dot = version.find('.', at);
        parts.emplace_back(version.substr(at, dot == std::string_view::npos ? dot : dot - at));
        if (dot == std::string_view::npos) {
            return parts;
        }
        at = dot + 1;
    }
}

int Part(const std::string& part) {
    if (const auto value = Fields::Integer(part)) {
        return *value;
    }
    throw std::invalid_argument("\"" + part + "\" is not a part of a version number");
}

// Both the write after each patch and the final one go through here, so the entry keeps the same
// lifetime and logout behaviour in either case.
void SaveVersion(std::string_view version) {
    DataCache::CacheValueText(PatchingApplier::PATCH_VERSION, version, -1, TIME_UNIT::Milliseconds,
                              true);
}

}  // namespace

void PatchingApplier::RegisterPatch(const std::string& version, Patch patch) {
    if (!patch) {
        ShellLog::LogError("A patch without an action was refused for version \"" + version +
                           "\".");
        return;
    }
    if (!IsVersion(version)) {
        ShellLog::LogError("A patch was refused: \"" + version + "\" is not a version number.");
        return;
    }
    auto& patches = Current().registeredPatches;
    // Duplicates are found by exact text. "1.2" and "1.2.0" are two entries, and the second ranks
    // above the first.
    if (patches.contains(version)) {
        ShellLog::LogWarning("A PATCHS ALREADY EXIST FOR THIS VERSION");
        return;
    }
    patches.emplace(version, std::move(patch));
}

void PatchingApplier::Apply(const std::optional<std::string>& startingFromVersion) {
    auto& state = Current();
    if (state.applied) {
        ShellLog::LogWarning("PATCHS ALREADY APPLIED");
        return;
    }
    // Set before any patch runs, so a patch that calls Apply gets the warning instead of starting
    // a nested run. It also stays set after a failure, which leaves the retry to the next start.
    state.applied = true;
    // A patch may register patches: run from a copy.
    const PatchTable patches = state.registeredPatches;
    ApplyPatches(patches, startingFromVersion);
}

void PatchingApplier::ApplyPatches(const PatchTable& patches,
                                   const std::optional<std::string>& initialVersion) {
    const std::string current = Engine::Application::version();
    const std::string from = GetSavedVersion(initialVersion);
    // Tested as text and before IsVersion, so two identical texts end quietly here even when they
    // are not version numbers.
    if (from == current) {
        return;
    }
    // GetNeededVersionsPatch throws on unreadable texts. This check and the filter on the table's
    // keys below keep such texts away from it.
    if (!IsVersion(from) || !IsVersion(current)) {
        ShellLog::LogError("No patch was applied: cannot compare the versions \"" + from +
                           "\" and \"" + current + "\".");
        return;
    }
    std::vector<std::string> versions;
    for (const auto& [version, patch] : patches) {
        if (IsVersion(version)) {
            versions.push_back(version);
        } else {
            ShellLog::LogWarning("The patch of \"" + version +
                                 "\" was skipped: it is not a version number.");
        }
    }
    for (const std::string& version : GetNeededVersionsPatch(versions, from)) {
        // Leaving the loop is enough because the list is ascending. From "1.2" with "1.10"
        // installed and patches for "1.3", "1.10" and "1.11", the first two run and "1.11" ends
        // the loop. The table's own text order would have put "1.10" before "1.3".
        if (CompareVersionString(version, current) > 0) {
            break;  // for a later version of the application
        }
        const auto found = patches.find(version);
        // The table can come straight from a caller, without the checks of RegisterPatch, and
        // calling an empty std::function would throw.
        if (found == patches.end() || !found->second) {
            continue;
        }
        try {
            found->second();
        } catch (...) {
            ShellLog::LogError("The patch of version \"" + version +
                               "\" failed; it runs again on the next start: " +
                               Engine::ExceptionMessage(std::current_exception()));
            // Returning also skips SaveActualVersion, which would mark the failed patch as done.
            // If "1.3" succeeded and "1.10" threw, "1.3" stays stored and the next start resumes
            // with "1.10".
            return;
        }
        SaveVersion(version);
    }
    // Reached even when no patch was due, so moving from "1.3" to "1.4" without any patch still
    // stores "1.4".
    SaveActualVersion();
}

std::string PatchingApplier::GetSavedVersion(const std::optional<std::string>& initialVersion) {
    const std::string saved = DataCache::GetValue(PATCH_VERSION, nullptr).ToText();
    if (!saved.empty()) {
        return saved;
    }
    if (initialVersion) {
        return *initialVersion;
    }
    return Engine::Application::version();
}

void PatchingApplier::SaveActualVersion() {
    SaveVersion(Engine::Application::version());
}

std::vector<std::string> PatchingApplier::GetNeededVersionsPatch(
    const std::vector<std::string>& registeredVersions, std::string_view actualVersion) {
    // Holds the split form so that sorting does not split the texts again at each comparison. The
    // pointer refers to an element of registeredVersions, which outlives this local list.
    struct Parsed {
        std::vector<std::string> parts;
        const std::string* text;
    };
    std::vector<Parsed> parsed;
    parsed.reserve(registeredVersions.size());
    for (const std::string& version : registeredVersions) {
        parsed.push_back(Parsed{Split(version), &version});
    }
    const std::vector<std::string> actual = Split(actualVersion);
    // Reading every part first makes a bad one fail before any ordering.
    for (const Parsed& version : parsed) {
        (void)CompareVersionList(version.parts, version.parts);
    }
    (void)CompareVersionList(actual, actual);
    std::stable_sort(parsed.begin(), parsed.end(), [](const Parsed& a, const Parsed& b) {
        return CompareVersionList(a.parts, b.parts) < 0;
    });
    std::vector<std::string> needed;
    for (const Parsed& version : parsed) {
        // Strictly greater, so the version last patched is not run a second time.
        if (CompareVersionList(version.parts, actual) > 0) {
            needed.push_back(*version.text);
        }
    }
    return needed;
}

int PatchingApplier::CompareVersionString(std::optional<std::string_view> first,
                                          std::optional<std::string_view> second) {
    if (!first || !second) {
        return first ? 1 : -1;
    }
    return CompareVersionArray(Split(*first), Split(*second));
}

int PatchingApplier::CompareVersionArray(const std::vector<std::string>& first,
                                         const std::vector<std::string>& second) {
    return CompareVersionList(first, second);
}

// Stops at the first differing part or at the end of the shorter list. "1.2" against "1.2.0" ties
// on two parts, then the first list is done and the result is -1. Parts after a difference are
// never read, so "2.x" against "1.5" gives 1 without throwing; comparing a list with itself does
// read them all, which GetNeededVersionsPatch relies on.
int PatchingApplier::CompareVersionList(const std::vector<std::string>& first,
                                        const std::vector<std::string>& second) {
    for (std::size_t i = 0;; ++i) {
        const bool firstDone = i >= first.size();
        const bool secondDone = i >= second.size();
        if (firstDone || secondDone) {
            if (firstDone && secondDone) {
                return 0;
            }
            return secondDone ? 1 : -1;
        }
        const int a = Part(first[i]);
        const int b = Part(second[i]);
        if (a != b) {
            return a > b ? 1 : -1;
        }
    }
}

// Uses the same integer reader as Part, so a text accepted here cannot make the comparisons throw.
bool PatchingApplier::IsVersion(std::string_view version) {
    const auto parts = Split(version);
    return std::all_of(parts.begin(), parts.end(),
                       [](const std::string& part) { return Fields::Integer(part).has_value(); });
}

// This is the live table, not a copy: later registrations and Reset change what the reference
// shows.
const PatchingApplier::PatchTable& PatchingApplier::registeredPatches() {
    return Current().registeredPatches;
}

bool PatchingApplier::applied() {
    return Current().applied;
}

void PatchingApplier::Reset() {
    auto& state = Current();
    state.registeredPatches.clear();
    state.applied = false;
}

}  // namespace Vorlin::Services::GamingCloud

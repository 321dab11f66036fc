#pragma once
// BuildTeam: one team of the ordered table of build teams, and the release tool's two files
// ("fastlane/Fastfile" and "fastlane/Appfile") that a selection of the application writes for
// the workspace's team. The signing keystore's password is never written: the Fastfile reads it
// from the environment variable KEYSTORE_PASSWORD when the release tool runs.
//
//   BuildTeam::Register();   // a selected application then writes the team's files
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/promise/Promise.h"

namespace Vorlin::Services::Tooling {

struct BuildTeam {
    std::string Name;
    std::string AppleId;
    std::string TeamId;
    std::string ItcTeamId;

    // The table, in look-up order; empty until the tooling fills it.
    [[nodiscard]] static std::vector<BuildTeam>& orderedList();
    // The first team of that exact name, or null.
    [[nodiscard]] static const BuildTeam* FindBuildTeam(std::string_view name);
    // Where the "fastlane" folder is written (the working folder unless set).
    [[nodiscard]] static std::filesystem::path& OutputFolder();

    // Waits for the administrative form of the selected application, then writes both files;
    // true when they are written, false on any failure (never rejects).
    [[nodiscard]] Platform::Promise<bool> LoadApplication() const;

    // Makes ApplicationController::SelectApplication start LoadApplication of the workspace's
    // team.
    static void Register();
    // Empty table, working folder.
    static void Reset();
};

}  // namespace Vorlin::Services::Tooling

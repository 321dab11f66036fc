/*
 * Writes the release tool's two files from built-in templates, filled with the selected
 * application's data and one team's identifiers. Register installs a hook that looks a team up by
 * name and starts LoadApplication, which waits for the application and then writes into the output
 * folder. The table and that folder are process-wide state, so both must be set before a selection
 * triggers the hook.
 */
#include "sdk/tooling/BuildTeam.h"

#include <fstream>
#include <map>
#include <stdexcept>

#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/toolkit/Extensions/TextReplace.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Tooling {

namespace {

using GamingCloud::ApplicationRef;

// Each placeholder here and in the Fastfile text needs an entry of the same key in
// LoadApplication's map, or it stays in the written file.
constexpr const char* APPFILE = R"(app_identifier("{{bundle_id}}")
apple_id("{{apple_id}}")
team_id("{{team_id}}")
itc_team_id("{{itc_team_id}}")
)";

// The raw literal ends at the first closing parenthesis followed directly by a double quote, so
// the text must not contain that pair.
constexpr const char* FASTFILE = R"(default_platform(:android)

platform :android do
  lane :release do
    gradle(
      task: "bundle",
      build_type: "Release",
      properties: {
        "android.injected.signing.store.file" => "{{keystore_name}}",
        "android.injected.signing.store.password" => ENV["KEYSTORE_PASSWORD"],
        "android.injected.version.code" => {{version_code}},
        "android.injected.version.name" => "{{version_name}}",
      }
    )
    upload_to_play_store(package_name: "{{android_id}}", track: "internal")
  end
end

platform :ios do
  lane :release do
    build_app(scheme: "{{name}}")
    upload_to_testflight(app_identifier: "{{bundle_id}}")
  end
end
)";

// Keys are applied in the map's sorted order, not in template order. With version_code 42, the
// Fastfile line ends in "=> 42," without quotes, as a number.
std::string Fill(std::string text, const std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : values) {
        text = Tools::Extensions::ReplaceAll(text, "{{" + key + "}}", value);
    }
    return text;
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps the line ends as plain "\n" on every platform; trunc drops the previous
    // content. The folder must already exist, since opening a file does not create it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Also catches a file that could not be opened, because writing to such a stream leaves it
    // failed.
    if (!out) {
        throw std::runtime_error("Cannot write " + path.string());
    }
}

}  // namespace

namespace {

struct Teams {
    std::vector<BuildTeam> orderedList;
    std::filesystem::path outputFolder;
};

using TeamsState = Tools::ProcessState<Teams>;

}  // namespace

std::vector<BuildTeam>& BuildTeam::orderedList() {
    return TeamsState::Get().orderedList;
}

std::filesystem::path& BuildTeam::OutputFolder() {
    return TeamsState::Get().outputFolder;
}

// The pointer leads into the table's own storage, so adding or removing teams can invalidate it;
// use it at once or copy the team.
const BuildTeam* BuildTeam::FindBuildTeam(std::string_view name) {
    for (const BuildTeam& team : orderedList()) {
        if (team.Name == name) {
            return &team;
        }
    }
    return nullptr;
}

Platform::Promise<bool> BuildTeam::LoadApplication() const {
    // The callback may run after the table has changed, so it works on a copy instead of on this.
    const BuildTeam team = *this;
    return GamingCloud::ApplicationController::GetSelectedApplication(true).Then(
        [team](const ApplicationRef& application) {
            // Exceptions become a logged false here, which keeps the promise from rejecting.
            try {
                const std::map<std::string, std::string> values{
                    {"name", application->Name.value_or("")},
                    {"bundle_id", application->iOSBundleID},
                    {"android_id", application->AndroidAppId},
                    {"keystore_name", application->KeyStoreName},
                    {"version_name", application->VersionNumber},
                    {"version_code", std::to_string(application->GetAndroidVersionCode())},
                    {"apple_id", team.AppleId},
                    {"team_id", team.TeamId},
                    {"itc_team_id", team.ItcTeamId},
                };
                // The output folder is read when the application arrives, not when LoadApplication
                // is called.
                const std::filesystem::path folder = OutputFolder() / "fastlane";
                std::filesystem::create_directories(folder);
                // The files are written one after the other: if the Fastfile fails, the result is
                // false although the new Appfile is already in place.
                WriteText(folder / "Appfile", Fill(APPFILE, values));
                WriteText(folder / "Fastfile", Fill(FASTFILE, values));
                return true;
            } catch (const std::exception& error) {
                Tools::ShellLog::LogError(Tools::LogSource::Shell,
                                          "Cannot write the release files:", error.what());
                return false;
            }
        },
        [](const std::exception_ptr&) { return false; });
}

void BuildTeam::Register() {
    GamingCloud::ApplicationController::SetBuildTeamHook([](const std::string& name) {
        // A name without a team writes nothing. The result of LoadApplication is not looked at
        // here; failures while writing show up only in the log.
        if (const BuildTeam* team = FindBuildTeam(name)) {
            team->LoadApplication().Done();
        }
    });
}

void BuildTeam::Reset() {
    TeamsState::Reset();
}

}  // namespace Vorlin::Services::Tooling

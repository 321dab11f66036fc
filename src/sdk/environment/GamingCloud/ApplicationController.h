#pragma once
// ApplicationController: the application record selected for the whole process. A device build
// takes it from the cache ("APPLICATION") or from the shipped streaming-assets file
// "application.json"; the developer tooling can fetch one from the backend by slug, select,
// update, create or deselect it.
//
//   ApplicationController::GetSelectedApplication(false).Then([](const ApplicationRef& app) {
//       use(*app->Slug);
//   });
//
// Two hooks keep the layers pointing down: the shop registers the reset of its stored catalogue
// (run by DeselectApplication), the build tooling registers what a selection starts for the
// workspace's build team (run by SelectApplication). Both are empty until registered.
#include <functional>
#include <optional>
#include <string>

#include "platform/promise/Promise.h"
#include "sdk/environment/GamingCloud/Application.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::DevTools::Request {
class FormFile;
}  // namespace Vorlin::Services::DevTools::Request

namespace Vorlin::Services::GamingCloud {

class ApplicationController {
  public:
    ApplicationController() = delete;

    static constexpr const char* FILE_PATH = "application.json";
    static constexpr const char* CACHE_KEY = "APPLICATION";
    static constexpr const char* NO_APPLICATION = "No application was selected";

    using FormFileRef = std::shared_ptr<const DevTools::Request::FormFile>;
    // Called with the workspace settings' build-team name after a selection.
    using BuildTeamHook = std::function<void(const std::string& buildTeamName)>;
    using DeselectHook = std::function<void()>;

    // The selected application, or null.
    [[nodiscard]] static const ApplicationRef& Application();

    // Settles once an attempt to load the selected application is over; never rejects.
    [[nodiscard]] static Platform::Promise<void> Init(bool isAdmin);
    // The shared load of the selected application (cache, else the shipped file, refreshed from
    // the backend for isAdmin). Rejects with "No application was selected"; a failed load is
    // forgotten so that the next call tries again.
    [[nodiscard]] static Platform::Promise<ApplicationRef> GetSelectedApplication(bool isAdmin);
    // The application with that slug through the cache-first data loader.
    [[nodiscard]] static Platform::Promise<ApplicationRef> GetOne(const std::string& appSlug,
                                                                  bool isAdmin, bool forceReset);
    [[nodiscard]] static Platform::Promise<ApplicationRef> SelectApplication(
        const std::string& appSlug);
    [[nodiscard]] static Platform::Promise<ApplicationRef> UpdateApplication(
        const Libs::JSON::JSONObjectRef& data, const FormFileRef& file = nullptr);
    // Forgets the selected application and removes its stored copies.
    static void DeselectApplication();
    [[nodiscard]] static Platform::Promise<ApplicationRef> Create(
        const std::string& orgSlug, const std::string& appName,
        const std::optional<std::string>& appSlug);

    static void SetBuildTeamHook(BuildTeamHook hook);
    static void SetDeselectHook(DeselectHook hook);

    // Back to a fresh process: nothing selected, no shared load, no hooks.
    static void Reset();
};

}  // namespace Vorlin::Services::GamingCloud

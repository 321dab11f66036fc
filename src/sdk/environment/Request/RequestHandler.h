#pragma once
// RequestHandler: the one road to the game backend. A call names a route and a parameter
// object; the handler waits for the SDK start-up, builds the address from the workspace settings
// and the selected application, adds the fixed parameters of device, application, language and
// session (or of an administrative member), signs routes that contain "signed", posts the form
// and turns the reply envelope into an APIResponse or a rejection with a VorlinError.
//
//   RequestHandler::Post("/public/news/get", params).Then([](const APIResponseRef& reply) {
//       use(reply->Data);
//   });
//
// The caller's parameter object is never changed: every call works on its own copy. A reply
// refused with WRONG_TOKEN (601) closes the player session, or logs out the administrative
// members for an administrative call. Transport failures reject with the web request's error
// (its message is the engine's text, such as "Cannot resolve destination host").
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/promise/Promise.h"
#include "sdk/environment/Request/APIResponse.h"
#include "sdk/environment/Workspace/WorkspaceSettings.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::DevTools::Request {

class FormFile;
// The file part of a post; null for none.
using FormFileRef = std::shared_ptr<const FormFile>;
using GamingCloud::ENVIRONMENT;

class RequestHandler {
  public:
    RequestHandler() = delete;

    using ResponsesByEnvironment = std::map<ENVIRONMENT, APIResponseRef>;

    // A player request. needSDKInitialized: the start-up must include the player's account
    // (never asked for a route that contains "public").
    [[nodiscard]] static Platform::Promise<APIResponseRef> Post(
        std::string_view route, const Libs::JSON::JSONObjectRef& parameters = nullptr,
        bool needSDKInitialized = true, const FormFileRef& file = nullptr);

    // An administrative request with the credentials of the environment's member session
    // (absent: the build environment's). Without an open session, and unless noCredentials,
    // the members are logged out and the call is refused with NOT_LOGGED_IN before anything is
    // sent. useAppSlug false posts to "/api" and the route.
    [[nodiscard]] static Platform::Promise<APIResponseRef> PostAsAdmin(
        std::string_view route, const Libs::JSON::JSONObjectRef& parameters, bool useAppSlug,
        bool noCredentials = false, const FormFileRef& file = nullptr,
        std::optional<ENVIRONMENT> environment = std::nullopt);

    // The administrative request against the production and the stage servers (LOCAL alone in
    // a LOCAL build), each with its own copy of the parameters. Resolves once all have
    // succeeded; the first failure rejects.
    [[nodiscard]] static Platform::Promise<ResponsesByEnvironment> PostAsAdminForStageProd(
        std::string_view route, const Libs::JSON::JSONObjectRef& parameters, bool useAppSlug,
        bool noCredentials = false, const FormFileRef& file = nullptr);

    // The server address, "/", the application slug ("api" when empty) and the route.
    [[nodiscard]] static std::string GetURL(std::string_view route, std::string_view prodServerURL,
                                            std::string_view appSlug);
    // Adds "deviceId", "app_version", "language", "device" ("android"), and the session's "id"
    // and "token" when it has them, to the given object.
    static void AddParameters(const Libs::JSON::JSONObjectRef& parameters,
                              std::string_view versionNumber);
    // Adds "device" ("editor"), the member session's "deviceId", and its "id" and "token" when
    // it is open, to the given object.
    static void AddAdminParameters(const Libs::JSON::JSONObjectRef& parameters,
                                   std::optional<ENVIRONMENT> environment = std::nullopt);

    // The members the handler adds itself on every send: "deviceId", "app_version", "language",
    // "device", "id", "token", "signature", "timestamp".
    [[nodiscard]] static const std::vector<std::string>& FixedParameterKeys();
    // A new object with the caller's own members only (the fixed ones left out); null gives an
    // empty object.
    [[nodiscard]] static Libs::JSON::JSONObjectRef WithoutFixedParameters(
        const Libs::JSON::JSONObjectRef& parameters);
    // The same for a request of the route: "signature" and "timestamp" are the handler's own only
    // on routes that contain "signed" (the only ones it signs); elsewhere they are the caller's,
    // such as the time stamp an "amountKey" is made with, and are kept.
    [[nodiscard]] static Libs::JSON::JSONObjectRef WithoutFixedParameters(
        const Libs::JSON::JSONObjectRef& parameters, std::string_view route);
};

}  // namespace Vorlin::Services::DevTools::Request

/*
 * Posts requests to the backend, with the player's credentials or a workspace member's, and turns
 * each reply into a response or a rejection. Both roads copy the caller's parameters, let Prepare
 * start the SDK and find the server and application, add their credentials to the copy, and pass
 * through Send to ResolveReply. Credentials are read after the preparation, so they reflect the
 * session as the start-up left it. WithoutFixedParameters goes the other way and strips what these
 * roads add.
 */
#include "sdk/environment/Request/RequestHandler.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/environment/GamingCloud/MemberController.h"
#include "sdk/environment/GamingCloud/Session.h"
#include "sdk/environment/Localisation/LanguageConverter.h"
#include "sdk/environment/SDK/SDK.h"
#include "sdk/environment/Signature/Encryption.h"
#include "sdk/toolkit/NET/FormFile.h"
#include "sdk/toolkit/NET/WebRequest.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::DevTools::Request {

using GamingCloud::ApplicationController;
using GamingCloud::ApplicationRef;
using GamingCloud::MemberController;
using GamingCloud::Session;
using GamingCloud::WorkspaceSettings;
using GamingCloud::WorkspaceSettingsRef;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

namespace {

constexpr const char* kNotLoggedIn = "You are not logged in.";

// What the preparation hands on: the server, the time-out and the selected application's slug
// and version (empty without an application).
struct Prepared {
    std::string prodServerURL;
    // Prepare replaces this default with the workspace's own time-out.
    int requestTimeout = Tools::NET::WebRequest::DefaultRequestTimeout;
    std::string appSlug;
    std::string versionNumber;
};

// The request's own parameter object: the caller's members, never the caller's object.
JSONObjectRef CopyOf(const JSONObjectRef& parameters) {
    // Null parameters give an empty object, so the credentials added later have somewhere to go.
    auto copy = JSONObject::Create();
    if (parameters) {
        for (const auto& [key, value] : parameters->Members()) {
            copy->Set(key, value);
        }
    }
    return copy;
}

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// Runs its steps strictly in turn: SDK start-up, workspace settings, then the selected application
// when the slug is wanted. A failed step rejects the whole chain, so nothing is posted.
Platform::Promise<Prepared> Prepare(bool autoCreateAccount, bool isAdmin, bool useAppSlug,
                                    std::optional<ENVIRONMENT> environment) {
    return SDK::Init(autoCreateAccount, isAdmin, false)
        .Then([](const LoginResponseRef&) { return WorkspaceSettings::Get(); })
        .Then([isAdmin, useAppSlug, environment](const WorkspaceSettingsRef& settings) {
            Prepared prepared;
            prepared.prodServerURL = settings->GetUrl(environment);
            prepared.requestTimeout = settings->RequestTimeout;
            // Without the slug the application is not looked up; slug and version stay empty, and
            // GetURL then uses "api".
            if (!useAppSlug) {
                return Platform::Promise<Prepared>::Resolved(std::move(prepared));
            }
            return ApplicationController::GetSelectedApplication(isAdmin).Then(
                [prepared](const ApplicationRef& application) {
                    // The captured value is const inside this lambda, so the slug and version are
                    // filled in on a copy.
                    Prepared withApplication = prepared;
                    if (application) {
                        withApplication.appSlug = application->Slug.value_or("");
                        withApplication.versionNumber = application->VersionNumber;
                    }
                    return withApplication;
                });
        });
}

// A null reference means no file; otherwise the file is copied, so the request does not depend on
// the caller's object.
std::optional<FormFile> FileOf(const FormFileRef& file) {
    return file ? std::optional<FormFile>(*file) : std::nullopt;
}

// The reply envelope as a response, or the rejection it stands for.
APIResponseRef ResolveReply(const std::string& url, const JSONNodeRef& reply, bool isAdmin) {
    auto response = std::make_shared<APIResponse>();
    if (const auto json = reply.As<JSONObject>()) {
        response->Init(json);
    } else {
        // A new response starts as SUCCESS, so a reply that is not a JSON object must be marked as
        // an error or it would pass as a good one.
        response->Status = VORLIN_STATUS::ERROR;
    }
    if (response->IsSuccess()) {
        return response;
    }
    if (response->Errors.empty()) {
        throw VorlinError(ERROR_STATUS::UNKNOWN_ERROR,
                          "The backend refused the request without an error: " + url);
    }
    // Only the first error decides what happens: with codes 601 then 700 the session is ended and
    // 601 thrown, with 700 then 601 the session stays open and 700 is thrown.
    const VorlinError first = response->Errors.front();
    // The backend refused the token, so the session on the side that sent the request is ended:
    // the member's for an admin request, the player's otherwise.
    if (first.Code() == ERROR_STATUS::WRONG_TOKEN) {
        if (isAdmin) {
            MemberController::LogOut();
        } else {
            Session::Instance()->Close();
        }
    }
    // Thrown inside a Then handler, so the caller sees it as the promise's rejection.
    throw first;
}

Platform::Promise<APIResponseRef> Send(const std::string& url, const JSONObjectRef& parameters,
                                       int requestTimeout, const FormFileRef& file, bool isAdmin) {
    return Tools::NET::WebRequest::PostRequest(url, parameters, requestTimeout, FileOf(file))
        .Then(
            [url, isAdmin](const JSONNodeRef& reply) { return ResolveReply(url, reply, isAdmin); });
}

}  // namespace

Platform::Promise<APIResponseRef> RequestHandler::Post(std::string_view route,
                                                       const JSONObjectRef& parameters,
                                                       bool needSDKInitialized,
                                                       const FormFileRef& file) {
    // The route is only a view, and the handlers below may run after the caller's text is gone, so
    // they capture this string.
    const std::string path(route);
    const JSONObjectRef own = CopyOf(parameters);
    // A route containing "public" does not ask for an account even when needSDKInitialized is
    // true; Prepare still runs for it.
    const bool needsAccount = needSDKInitialized && !Contains(path, "public");
    return Prepare(needsAccount, false, true, std::nullopt)
        .Then([path, own, file](const Prepared& prepared) {
            if (Contains(path, "signed")) {
                // Read once, because the signed text, the encryption and the "timestamp" parameter
                // must all use the same value.
                const double timestamp = Cache::DataCache::GetTimeStamp();
                const auto& session = Session::Instance();
                // The text is the timestamp cut to a whole number, followed by the player's id if
                // there is one: 1700000000.75 and "42" give "170000000042". The parameter below
                // keeps the fraction.
                const std::string text = std::to_string(static_cast<std::int64_t>(timestamp)) +
                                         (session->Id ? *session->Id : std::string());
                own->Add("signature", JSONNodeRef(Encryption::Encrypt(text, timestamp)));
                own->Add("timestamp", JSONNodeRef(timestamp));
            }
            AddParameters(own, prepared.versionNumber);
            return Send(GetURL(path, prepared.prodServerURL, prepared.appSlug), own,
                        prepared.requestTimeout, file, false);
        });
}

Platform::Promise<APIResponseRef> RequestHandler::PostAsAdmin(
    std::string_view route, const JSONObjectRef& parameters, bool useAppSlug, bool noCredentials,
    const FormFileRef& file, std::optional<ENVIRONMENT> environment) {
    const std::string path(route);
    const JSONObjectRef own = CopyOf(parameters);
    // Without a named environment the request goes to the workspace's server, and so it carries
    // that environment's member credentials: a member token only ever reaches its own server.
    return WorkspaceSettings::Get().Then([=](const WorkspaceSettingsRef& settings) {
        // Settled once here, so that the session check, the server address and the credentials all
        // refer to the same environment even if the settings change meanwhile.
        const ENVIRONMENT target = environment.value_or(settings->Environment);
        // noCredentials only lifts this check; AddAdminParameters still adds the id and token of
        // an open session.
        if (!noCredentials && !MemberController::IsSessionOpen(target)) {
            MemberController::LogOut();
            Tools::ShellLog::Log(Tools::LogSource::Web, kNotLoggedIn);
            return Platform::Promise<APIResponseRef>::Rejected(
                VorlinError(ERROR_STATUS::NOT_LOGGED_IN, kNotLoggedIn));
        }
        return Prepare(false, true, useAppSlug, target)
            .Then([path, own, file, useAppSlug, target](const Prepared& prepared) {
                AddAdminParameters(own, target);
                return Send(GetURL(path, prepared.prodServerURL,
                                   useAppSlug ? prepared.appSlug : std::string()),
                            own, prepared.requestTimeout, file, true);
            });
    });
}

Platform::Promise<RequestHandler::ResponsesByEnvironment> RequestHandler::PostAsAdminForStageProd(
    std::string_view route, const JSONObjectRef& parameters, bool useAppSlug, bool noCredentials,
    const FormFileRef& file) {
    std::vector<ENVIRONMENT> environments;
    std::vector<Platform::Promise<APIResponseRef>> posts;
    // A local workspace gets a single post, with no environment named, so PostAsAdmin takes the
    // one from the settings.
    if (WorkspaceSettings::GetEnvironment() == ENVIRONMENT::LOCAL) {
        environments.push_back(ENVIRONMENT::LOCAL);
        posts.push_back(PostAsAdmin(route, parameters, useAppSlug, noCredentials, file));
    } else {
        // Each post works on its own copy of the parameters, with its own server's credentials.
        for (const ENVIRONMENT environment : {ENVIRONMENT::PRODUCTION, ENVIRONMENT::STAGE}) {
            environments.push_back(environment);
            posts.push_back(
                PostAsAdmin(route, parameters, useAppSlug, noCredentials, file, environment));
        }
    }
    // Both posts are already started here. Results come in the order of the posts, and
    // environments was filled in step with them, so index i pairs a response with its server.
    return Platform::All(posts).Then([environments](const std::vector<APIResponseRef>& responses) {
        ResponsesByEnvironment byEnvironment;
        for (std::size_t i = 0; i < environments.size(); ++i) {
            byEnvironment.insert_or_assign(environments[i], responses[i]);
        }
        return byEnvironment;
    });
}

std::string RequestHandler::GetURL(std::string_view route, std::string_view prodServerURL,
                                   std::string_view appSlug) {
    // No slash is put before the route, so it must bring its own: "/ranking/get" with slug "game"
    // gives the server, then "/game/ranking/get"; with an empty slug, "/api/ranking/get".
    return std::string(prodServerURL) + "/" + std::string(appSlug.empty() ? "api" : appSlug) +
           std::string(route);
}

// Writes into the object it is given, which is why Post passes its own copy.
void RequestHandler::AddParameters(const JSONObjectRef& parameters,
                                   std::string_view versionNumber) {
    if (!parameters) {
        return;
    }
    const auto& session = Session::Instance();
    parameters->Add("deviceId", JSONNodeRef(session->DeviceId));
    parameters->Add("app_version", JSONNodeRef(std::string(versionNumber)));
    parameters->Add(
        "language",
        JSONNodeRef(Localization::LanguageConverter::GetSystemLanguageFormatedForBack()));
    parameters->Add("device", JSONNodeRef("android"));
    // A player without an account has no id or token; the keys are then left out rather than sent
    // empty.
    if (session->Id) {
        parameters->Add("id", JSONNodeRef(*session->Id));
    }
    if (session->Token) {
        parameters->Add("token", JSONNodeRef(*session->Token));
    }
}

void RequestHandler::AddAdminParameters(const JSONObjectRef& parameters,
                                        std::optional<ENVIRONMENT> environment) {
    if (!parameters) {
        return;
    }
    parameters->Add("device", JSONNodeRef("editor"));
    // The session of the named environment, so the member's token matches the server the request
    // goes to. Without a session only "device" is added.
    const auto session = MemberController::GetSession(environment);
    if (!session) {
        return;
    }
    parameters->Add("deviceId", JSONNodeRef(session->DeviceId));
    // The dereferences rely on an open session having both Id and Token.
    if (session->IsOpen()) {
        parameters->Add("id", JSONNodeRef(*session->Id));
        parameters->Add("token", JSONNodeRef(*session->Token));
    }
}

// Must list each key that Post, AddParameters and AddAdminParameters add; a key missing here would
// be kept by WithoutFixedParameters as if it were the caller's.
const std::vector<std::string>& RequestHandler::FixedParameterKeys() {
    static const std::vector<std::string> keys{"deviceId", "app_version", "language",  "device",
                                               "id",       "token",       "signature", "timestamp"};
    return keys;
}

// Builds a new object and leaves the source alone: {"score", "token", "device"} comes back as
// {"score"}.
JSONObjectRef RequestHandler::WithoutFixedParameters(const JSONObjectRef& parameters) {
    auto copy = JSONObject::Create();
    if (!parameters) {
        return copy;
    }
    const auto& fixed = FixedParameterKeys();
    for (const auto& [key, value] : parameters->Members()) {
        if (std::find(fixed.begin(), fixed.end(), key) == fixed.end()) {
            copy->Set(key, value);
        }
    }
    return copy;
}

JSONObjectRef RequestHandler::WithoutFixedParameters(const JSONObjectRef& parameters,
                                                     std::string_view route) {
    JSONObjectRef copy = WithoutFixedParameters(parameters);
    // Post adds these two keys only on "signed" routes, so elsewhere they belong to the caller and
    // are put back. For "/ranking/send/score" the score's own "timestamp" is therefore kept. The
    // null test protects the Has calls; the copy is already empty in that case.
    if (parameters && !Contains(route, "signed")) {
        for (const char* key : {"signature", "timestamp"}) {
            if (parameters->Has(key)) {
                copy->Set(key, parameters->Get(key));
            }
        }
    }
    return copy;
}

}  // namespace Vorlin::Services::DevTools::Request

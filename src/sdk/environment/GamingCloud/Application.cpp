/*
 * Moves the application record between its members and JSON, and computes the store version code
 * from the version text. The constructor sets a version first, because Init keeps the current
 * version, build number and store identifiers when the JSON lacks them. Names, slugs, icon,
 * keystore name, live-ops values and the module map are instead replaced on each Init. ToJSON
 * leaves out the iOS bundle id, so code that copies a record through JSON must carry it
 * separately.
 */
#include "sdk/environment/GamingCloud/Application.h"

#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/engine/Application.h"
#include "sdk/environment/GamingCloud/RecordFields.h"
#include "sdk/toolkit/JSON/DictionnaryExtensions.h"

namespace Vorlin::Services::GamingCloud {

namespace {

using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

constexpr const char* VERSION_SHAPE = "Your Version Number should be M.m.b (3 digits).";

std::string ReadOr(const JSONObjectRef& json, std::string_view key, const std::string& current) {
    return Fields::Text(json, key).value_or(current);
}

int ParsePart(std::string_view text) {
    if (const auto value = Fields::Integer(text)) {
        return *value;
    }
    throw std::invalid_argument(VERSION_SHAPE);
}

}  // namespace

Application::Application() {
    VersionNumber = Engine::Application::version();
    if (VersionNumber.empty()) {
        VersionNumber = "0.0.1";
    }
}

void Application::Init(const JSONObjectRef& json) {
    // A null object is read as an empty one, so it still clears the members that Init replaces.
    const JSONObjectRef source = json ? json : JSONObject::Create();
    Name = Fields::Text(source, "name");
    Slug = Fields::Text(source, "slug");
    IconURL = Fields::Text(source, "icon_url");
    const JSONNodeRef organization = source->Get("organization");
    std::optional<std::string> orgSlug;
    if (const auto org = organization.As<JSONObject>()) {
        orgSlug = Fields::Text(org, "slug");
    }
    // The nested organization's slug wins; the flat "orgSlug", the form ToJSON writes, is the
    // fallback.
    OrgSlug = orgSlug ? orgSlug : Fields::Text(source, "orgSlug");
    iOSAppId = ReadOr(source, "iosAppId", iOSAppId);
    // Needs both slugs, so it comes after them: org "studio" and slug "puzzle" give
    // "com.studio.puzzle". It serves only where neither the JSON nor the record has an identifier.
    const std::string derived = "com." + OrgSlug.value_or("") + "." + Slug.value_or("");
    AndroidAppId = ReadOr(source, "androidAppId", AndroidAppId.empty() ? derived : AndroidAppId);
    iOSBundleID = ReadOr(source, "iOSBundleID", iOSBundleID.empty() ? derived : iOSBundleID);
    VersionNumber = ReadOr(source, "versionNumber", VersionNumber);
    if (const JSONNodeRef build = source->Get("buildNumber"); !(build == nullptr)) {
        BuildNumber = build.ToInt();
    }
    KeyStoreName = ReadOr(source, "keystoreName", "");
    // "keystorePass" is left out on purpose: the password stays in the tooling's settings.
    LiveOps = source->Get("liveOps").As<JSONObject>();
    if (!LiveOps) {
        LiveOps = JSONObject::Create();
    }
    ModulesConfig.clear();
    if (const auto modules = source->Get("modules").As<JSONObject>()) {
        if (const auto daily = modules->Get("daily_reward").As<JSONObject>()) {
            DailyReward = std::make_shared<DailyReward::DailyRewardConfig>(daily);
        }
        for (const auto& [key, value] : modules->Members()) {
            if (const auto module = value.As<JSONObject>()) {
                ModulesConfig[key] = module;
            }
        }
    }
}

JSONObjectRef Application::ToJSON() const {
    auto json = JSONObject::Create();
    Fields::Add(json, "name", Name);
    Fields::Add(json, "slug", Slug);
    Fields::Add(json, "orgSlug", OrgSlug);
    json->Add("iosAppId", iOSAppId);
    json->Add("androidAppId", AndroidAppId);
    json->Add("versionNumber", VersionNumber);
    json->Add("buildNumber", BuildNumber);
    Fields::Add(json, "icon_url", IconURL);
    json->Add("keystoreName", KeyStoreName);
    json->Add("modules", Tools::Extensions::DictionnaryExtensions::ConvertToJSON(ModulesConfig));
    json->Add("liveOps", LiveOps);
    if (DailyReward) {
        json->Add("daily_reward", DailyReward->ToJSON());
    }
    return json;
}

std::string Application::GetPageIndex(std::string_view /*pageIndexKey*/) const {
    return Slug.value_or("");
}

int Application::GetAndroidVersionCode() const {
    std::vector<std::string_view> parts;
    std::string_view rest = VersionNumber;
    // Empty parts are kept: "1.2" gives two parts and fails the count, while "1..3" gives three
    // and is left to ParsePart.
    while (true) {
        const auto dot = rest.find('.');
        parts.push_back(rest.substr(0, dot));
        if (dot == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(dot + 1);
    }
    if (parts.size() != 3) {
        throw std::invalid_argument(VERSION_SHAPE);
    }
    // Version 2.10.5 with build 7 gives 2000000 + 100000 + 500 + 7 = 2100507. Codes sort like
    // versions only while minor, patch and build stay within 0 to 99. The 64-bit sum lets the
    // check below see a value too large for int.
    const long long code = static_cast<long long>(ParsePart(parts[0])) * 1000000LL +
                           static_cast<long long>(ParsePart(parts[1])) * 10000LL +
                           static_cast<long long>(ParsePart(parts[2])) * 100LL + BuildNumber;
    if (code > std::numeric_limits<int>::max() || code < std::numeric_limits<int>::min()) {
        throw std::out_of_range("The Android version code of " + VersionNumber +
                                " does not fit 32 bits");
    }
    return static_cast<int>(code);
}

}  // namespace Vorlin::Services::GamingCloud

#pragma once
// Application: the record of this game as an application of the maker's backend: names, slug,
// store identifiers, version and the configuration of its live-ops values and modules.
//
//   auto app = std::make_shared<Application>();
//   app->Init(json);                       // missing identifiers derive from org and slug
//   int code = app->GetAndroidVersionCode();   // 1.2.3 build 4 -> 1020304
//
// The signing keystore's password is not part of the record: a "keystorePass" member is ignored
// and never written, so no stored copy (cache or shipped file) holds it. The release tooling reads
// it from its own settings.
#include <map>
#include <optional>
#include <string>

#include "sdk/environment/GamingCloud/DailyRewardConfig.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::GamingCloud {

class Application;
using ApplicationRef = Libs::JSON::JSONRef<Application>;

class Application final : public Libs::JSON::JSONBasedClass {
  public:
    // VersionNumber starts as the engine's application version ("0.0.1" when it reports none).
    Application();

    using JSONBasedClass::Init;
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "name", "slug", "orgSlug", "iosAppId", "androidAppId", "versionNumber", "buildNumber",
    // "icon_url", "keystoreName", "modules", "liveOps", "daily_reward"; empty texts left out.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // The slug.
    [[nodiscard]] std::string GetPageIndex(std::string_view pageIndexKey) const override;

    // M x 1000000 + m x 10000 + b x 100 + BuildNumber for a VersionNumber "M.m.b". Throws
    // std::invalid_argument "Your Version Number should be M.m.b (3 digits)." for another shape
    // and for parts that are not decimal integers.
    [[nodiscard]] int GetAndroidVersionCode() const;

    std::optional<std::string> Name;
    std::optional<std::string> Slug;
    std::optional<std::string> IconURL;
    std::optional<std::string> OrgSlug;
    std::string iOSAppId;
    std::string AndroidAppId;
    std::string iOSBundleID;
    std::string VersionNumber;
    int BuildNumber = 0;
    std::string KeyStoreName;
    Libs::JSON::JSONObjectRef LiveOps = Libs::JSON::JSONObject::Create();
    DailyReward::DailyRewardConfigRef DailyReward;
    std::map<std::string, Libs::JSON::JSONObjectRef> ModulesConfig;
};

}  // namespace Vorlin::Services::GamingCloud

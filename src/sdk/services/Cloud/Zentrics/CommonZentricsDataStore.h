#pragma once
// CommonZentricsDataStore: the pipeline's record of this device, shared by both Zentrics
// back-ends: the pipeline user id, the number of processes started, the selected application's
// slug, the advertising identifier and the install and session dates (UTC texts
// "yyyy-MM-ddTHH:mm:ssZ"). Stored in the cache under "CommonZentricsDataStore".
#include <optional>
#include <string>

#include "sdk/toolkit/JSON/JSONBasedClass.h"

namespace Vorlin::Cloud::Sdk {

class CommonZentricsDataStore final : public Libs::JSON::JSONBasedClass {
  public:
    using JSONBasedClass::Init;
    // Reads every field but "total_play_time"; a null object leaves the fields empty.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "user_id", "nb_sessions", "app_slug", "total_play_time", "idfa", "adid", "country",
    // "gender", "last_session_date", "current_session_date", "install_date"; absent fields left
    // out.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    std::optional<std::string> userId;
    int nb_sessions = 0;
    std::optional<std::string> appSlug;
    // Always 0 in this record; each back-end keeps its own total.
    float totalPlayTime = 0.0F;
    std::optional<std::string> idfa;
    std::optional<std::string> adid;
    std::optional<std::string> country;
    std::optional<std::string> gender;
    std::optional<std::string> lastSessionDate;
    std::optional<std::string> currentSessionDate;
    std::optional<std::string> installDate;
};

using CommonZentricsDataStoreRef = Libs::JSON::JSONRef<CommonZentricsDataStore>;

}  // namespace Vorlin::Cloud::Sdk

#pragma once
// Organization: an organisation of an administrative member, with its applications; keyed by
// its slug in lists.
#include <optional>
#include <string>
#include <vector>

#include "sdk/environment/GamingCloud/Application.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::GamingCloud {

class Organization;
using OrganizationRef = Libs::JSON::JSONRef<Organization>;

class Organization final : public Libs::JSON::JSONBasedClass {
  public:
    Organization() = default;

    using JSONBasedClass::Init;
    // "name", "slug", "icon_url" and "applications" (a missing member gives an empty list).
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // The slug.
    [[nodiscard]] std::string GetPageIndex(std::string_view pageIndexKey) const override;

    std::optional<std::string> Name;
    std::optional<std::string> Slug;
    std::optional<std::string> IconURL;
    std::vector<ApplicationRef> Applications;
};

}  // namespace Vorlin::Services::GamingCloud

#pragma once
// APIRequest: a backend request kept for later, {"route", "parameters", "useAppSlug"}; the
// pooled-request queue stores these.
#include <string>

#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::DevTools::Request {

class APIRequest;
using APIRequestRef = Libs::JSON::JSONRef<APIRequest>;

class APIRequest final : public Libs::JSON::JSONBasedClass {
  public:
    APIRequest() = default;
    APIRequest(std::string route, Libs::JSON::JSONObjectRef parameters, bool useAppSlug);
    ~APIRequest() override;

    using JSONBasedClass::Init;
    // "route" (text), "parameters" (object; empty when absent or not an object), "useAppSlug".
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    // The route names an administrative request ("admin" or "master").
    [[nodiscard]] bool UseAdmin() const;

    std::string Route;
    Libs::JSON::JSONObjectRef Parameters = Libs::JSON::JSONObject::Create();
    bool UseAppSlug = false;

  protected:
    void TakeChildren(std::vector<Libs::JSON::JSONNodeRef>& aOut) noexcept override;
};

}  // namespace Vorlin::Services::DevTools::Request

#pragma once
// APIResponse: the backend's reply envelope {"status", "data", "errors"}, read into a status,
// the payload object and the typed errors.
//
//   APIResponseRef reply = std::make_shared<APIResponse>(json);
//   if (!reply->IsSuccess()) throw reply->Errors.front();
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/environment/Request/VorlinError.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::DevTools::Request {

enum class VORLIN_STATUS : std::int32_t { ERROR = 0, SUCCESS = 1 };

class APIResponse;
using APIResponseRef = Libs::JSON::JSONRef<APIResponse>;

class APIResponse : public Libs::JSON::JSONBasedClass {
  public:
    // A copy of SuccessResponse: status SUCCESS, empty data, no errors.
    APIResponse() = default;
    explicit APIResponse(const Libs::JSON::JSONObjectRef& json) { APIResponse::Init(json); }
    ~APIResponse() override;

    // Built once: {"status": 1} and {"status": 0}.
    [[nodiscard]] static const APIResponseRef& SuccessResponse();
    [[nodiscard]] static const APIResponseRef& FailResponse();

    using JSONBasedClass::Init;
    // A missing "status" reads as ERROR, a missing "data" as an empty object, a "data" that is
    // not an object as none; "errors" elements that are not objects are skipped. A null object
    // changes nothing.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "data", "status" and "errors" (each error as {"code", "message"}).
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // "Status : SUCCESS\n", then the data and the errors when there are any.
    [[nodiscard]] std::string ToString() const override;

    [[nodiscard]] bool IsSuccess() const { return Status == VORLIN_STATUS::SUCCESS; }

    VORLIN_STATUS Status = VORLIN_STATUS::SUCCESS;
    Libs::JSON::JSONObjectRef Data = Libs::JSON::JSONObject::Create();
    // The reply's errors, in reply order.
    std::vector<VorlinError> Errors;

  protected:
    void TakeChildren(std::vector<Libs::JSON::JSONNodeRef>& aOut) noexcept override;
};

}  // namespace Vorlin::Services::DevTools::Request

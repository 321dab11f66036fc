#pragma once
// APIResponse: the backend's reply envelope {"status", "data", "errors"}.
//
// Only the envelope's reading and writing live here so far; the request layer adds its typed
// errors and text form when it lands.
#include <cstdint>
#include <memory>

#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::DevTools::Request {

enum class VORLIN_STATUS : std::int32_t { ERROR = 0, SUCCESS = 1 };

class APIResponse : public Libs::JSON::JSONBasedClass {
  public:
    APIResponse() = default;
    ~APIResponse() override;

    using JSONBasedClass::Init;
    // A missing "status" reads as ERROR, a missing "data" as an empty object, a "data" that is
    // not an object as none.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "data", "status" and "errors".
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    [[nodiscard]] bool IsSuccess() const { return Status == VORLIN_STATUS::SUCCESS; }

    VORLIN_STATUS Status = VORLIN_STATUS::SUCCESS;
    Libs::JSON::JSONObjectRef Data = Libs::JSON::JSONObject::Create();
    // The reply's error objects {"code", "message"}, in reply order.
    Libs::JSON::JSONArrayRef Errors = Libs::JSON::JSONArray::Create();

  protected:
    void TakeChildren(std::vector<Libs::JSON::JSONNodeRef>& aOut) noexcept override;
};

using APIResponseRef = Libs::JSON::JSONRef<APIResponse>;

}  // namespace Vorlin::Services::DevTools::Request

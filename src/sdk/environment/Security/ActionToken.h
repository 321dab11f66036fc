#pragma once
// ActionToken: a device-made identifier of one player action, sent with the action's request so
// that the server recognises a replay of the same action.
//
//   auto token = std::make_shared<ActionToken>("daily_reward", rewardData);
//   params->Add("action", token);
#include <string>

#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Security {

class ActionToken;
using ActionTokenRef = Libs::JSON::JSONRef<ActionToken>;

class ActionToken final : public Libs::JSON::JSONBasedClass {
  public:
    ActionToken() = default;
    // A new action made now, with a new random identifier; a null data reads back as empty.
    ActionToken(std::string actionId, const Libs::JSON::JSONObjectRef& data);
    // A token received from the backend or stored earlier.
    explicit ActionToken(const Libs::JSON::JSONObjectRef& json) { ActionToken::Init(json); }
    ~ActionToken() override;

    using JSONBasedClass::Init;
    // "action_token" and "action_id" as texts, "data" as an object, "date" as a double.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "data", "action_id", "date" and "action_token", in this order.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    [[nodiscard]] const std::string& action_token() const { return m_ActionToken; }
    // The player session's id, "_", the action id and "action_token", run together.
    [[nodiscard]] std::string user_token_id() const;

    // A new random identifier: 32 lower-case hexadecimal digits in groups 8-4-4-4-12.
    [[nodiscard]] static std::string NewGuid();

    std::string action_id;
    Libs::JSON::JSONObjectRef data = Libs::JSON::JSONObject::Create();
    double date = 0.0;

  protected:
    void TakeChildren(std::vector<Libs::JSON::JSONNodeRef>& aOut) noexcept override;

  private:
    std::string m_ActionToken;
};

}  // namespace Vorlin::Services::Security

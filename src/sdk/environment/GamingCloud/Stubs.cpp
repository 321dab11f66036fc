// Placeholders that let the headers link until their implementations land.
#include <stdexcept>

#include "sdk/environment/GamingCloud/Account.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/environment/GamingCloud/Organization.h"
#include "sdk/environment/GamingCloud/Session.h"

namespace Vorlin::Services::GamingCloud {

namespace {
// T appears only in the return type, so each caller has to name it. The promise is already
// rejected when returned, so callers take their failure path.
template <class T>
Platform::Promise<T> NotYet() {
    return Platform::Promise<T>::Rejected(std::runtime_error("not built yet"));
}
}  // namespace

const SessionRef& Session::Instance() {
    // Built on the first call and kept until the process ends; its Id is unset, so IsOpen starts
    // false.
    static const SessionRef instance = std::make_shared<Session>();
    return instance;
}
void Session::Reset() {}
void Session::Init(const Libs::JSON::JSONObjectRef& json) {
    Init(json, false);
}
void Session::Init(const Libs::JSON::JSONObjectRef& json, std::string_view) {
    Init(json, false);
}
// The other two Init overloads end here; the object is ignored and the fields keep their values.
void Session::Init(const Libs::JSON::JSONObjectRef&, bool) {}
Libs::JSON::JSONObjectRef Session::ToJSON() const {
    return Libs::JSON::JSONObject::Create();
}
std::string Session::ToString() const {
    return {};
}
void Session::Save() const {}
void Session::Close() {
    // Clears memory only, without a call to Save.
    Id.reset();
    Token.reset();
}

const ApplicationRef& ApplicationController::Application() {
    // The method returns a reference, so the null handle has to be static to outlive the call.
    static const ApplicationRef none;
    return none;
}
Platform::Promise<void> ApplicationController::Init(bool) {
    // Resolves at once, unlike the application requests below, so a start sequence that waits for
    // Init can go on.
    return Platform::Promise<void>::Resolved();
}
Platform::Promise<ApplicationRef> ApplicationController::GetSelectedApplication(bool) {
    return NotYet<ApplicationRef>();
}
Platform::Promise<ApplicationRef> ApplicationController::GetOne(const std::string&, bool, bool) {
    return NotYet<ApplicationRef>();
}
Platform::Promise<ApplicationRef> ApplicationController::SelectApplication(const std::string&) {
    return NotYet<ApplicationRef>();
}
Platform::Promise<ApplicationRef> ApplicationController::UpdateApplication(
    const Libs::JSON::JSONObjectRef&, const FormFileRef&) {
    return NotYet<ApplicationRef>();
}
void ApplicationController::DeselectApplication() {}
Platform::Promise<ApplicationRef> ApplicationController::Create(const std::string&,
                                                                const std::string&,
                                                                const std::optional<std::string>&) {
    return NotYet<ApplicationRef>();
}
// The hook is dropped and never called.
void ApplicationController::SetBuildTeamHook(BuildTeamHook) {}
void ApplicationController::SetDeselectHook(DeselectHook) {}
void ApplicationController::Reset() {}

void Account::Logout() {}
SelfUserRef Account::GetMyLocalProfile() {
    // Gives a default handle that holds no profile, so callers have to test it before use.
    return {};
}
Platform::Promise<SelfUserRef> Account::GetProfile(bool, bool) {
    return NotYet<SelfUserRef>();
}

}  // namespace Vorlin::Services::GamingCloud

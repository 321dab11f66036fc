/*
 * Turns the native rating prompt into a promise of the player's answer. ShowRatePopUp reports the
 * location to the installed hook, then looks at the saved flag: when it is set the promise is
 * rejected, otherwise the pop-up is shown and its callback saves the flag and resolves. The hook
 * is kept in process state, so it must be installed before the first call whose event should be
 * sent.
 */
#include "sdk/environment/Rating/RatingPopUp.h"

#include <stdexcept>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/vendors/RateUsPopUp.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::Rating {

namespace {

using CustomUserData::DataSave;

struct RatingHooks {
    std::function<void(const std::string&)> showEvent;
};
using Hooks = Tools::ProcessState<RatingHooks>;

MESSAGE_STATE AnswerOf(Platform::RateUsButton button) {
    switch (button) {
        case Platform::RateUsButton::Rate:
            return MESSAGE_STATE::RATED;
        case Platform::RateUsButton::Later:
            return MESSAGE_STATE::REMIND;
        case Platform::RateUsButton::Decline:
            break;
    }
    // Decline ends up here, and so does a button value outside the enumeration.
    return MESSAGE_STATE::DECLINED;
}

}  // namespace

std::string RatingPopUp::StoreLink() {
    return std::string(StoreHost) + StorePath + Engine::Application::identifier();
}

void RatingPopUp::SetShowEventHook(std::function<void(const std::string& location)> hook) {
    Hooks::Get().showEvent = std::move(hook);
}

Platform::Promise<MESSAGE_STATE> RatingPopUp::ShowRatePopUp(const std::string& title,
                                                            const std::string& message,
                                                            const std::string& location) {
    if (const auto& send = Hooks::Get().showEvent) {
        send(location);
    }
    Platform::RateUsRequest request;
    request.title = title;
    request.message = message;
    request.storeLink = StoreLink();
    if (DataSave::Get(AlreadyRatedKey, false)) {
        return Platform::Promise<MESSAGE_STATE>::Rejected(std::runtime_error(AlreadyRatedMessage));
    }
    Platform::Promise<MESSAGE_STATE> answer;
    // The callback holds a copy of the promise that shares its state with the returned one, so
    // resolving it here settles the caller's.
    Platform::Vendors::RateUs().Show(std::move(request), [answer](Platform::RateUsButton pressed) {
        // Saved before resolving, so a handler that asks again at once is already refused.
        DataSave::Set(AlreadyRatedKey, true);
        answer.Resolve(AnswerOf(pressed));
    });
    return answer;
}

}  // namespace Vorlin::Services::Rating

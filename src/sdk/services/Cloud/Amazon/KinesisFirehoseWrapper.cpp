/*
 * Delivers analytics events and user properties to two delivery streams, each with its own client.
 * Events gather in a pending list while a timed window is open; its end or FlushBatching,
 * whichever comes first, takes the whole list and sends it in calls that follow one another. User
 * properties skip the window and go one record at a time from a queue. Both clients come from
 * Init, and until it succeeds events and properties are dropped, not stored. A reset raises the
 * epoch, which stops chains of calls begun before it.
 */
#include "sdk/services/Cloud/Amazon/KinesisFirehoseWrapper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/vendors/DeliveryStream/DeliveryStreamClient.h"
#include "sdk/environment/Settings/ServiceSettings.h"
#include "sdk/services/Cloud/CloudRecordText.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Cloud::Sdk::Amazon {

namespace {

using Environment::ServiceSettings;
using Platform::DeliveryStream::BatchPlan;
using Platform::DeliveryStream::DeliveryStreamClient;
using Platform::DeliveryStream::PutOutcome;

constexpr const char* KeyIdSetting = "firehose_access_key_id";
constexpr const char* SecretSetting = "firehose_secret_access_key";
constexpr const char* RegionSetting = "firehose_region";
constexpr const char* EndpointSetting = "firehose_endpoint";
constexpr const char* TimeoutSetting = "firehose_timeout_seconds";
constexpr const char* Prefix = "KinesisFirehoseWrapper: ";

struct FirehoseState {
    // Guards the pending list, the window flag and the window's number together.
    std::mutex lock;
    std::vector<EventTuple> eventsList;
    // True from the first event of a window until its list is taken. The list is filled and
    // emptied under the same lock as this flag changes, so a closed window means an empty list.
    bool isBatching = false;
    // Raised each time a window opens, so a timer can tell its own window from a later one.
    std::uint64_t window = 0;
    // User-property records wait here while the one before is in flight, so that the last
    // change arrives last.
    std::deque<std::string> userPropertyQueue;
    // True while a chain of SendNextUserProperty calls is running; it keeps a second chain from
    // starting beside it.
    bool userPropertyInFlight = false;
    // Changes with every reset, so that work begun before it stops.
    std::uint64_t epoch = 0;
    std::unique_ptr<DeliveryStreamClient> clientEvent;
    std::unique_ptr<DeliveryStreamClient> clientUserProp;
    bool notReadyLogged = false;
};

void ResetFirehoseState();
using State = Tools::ProcessState<FirehoseState, &ResetFirehoseState>;

void ResetFirehoseState() {
    auto& state = State::Get();
    const std::lock_guard guard(state.lock);
    state.eventsList.clear();
    state.isBatching = false;
    ++state.window;  // a window still running from before ends without effect
    ++state.epoch;
    state.userPropertyQueue.clear();
    state.userPropertyInFlight = false;
    state.clientEvent.reset();
    state.clientUserProp.reset();
    state.notReadyLogged = false;
}

void LogOutcome(const char* operation, const char* stream, const PutOutcome& outcome) {
    // The call as a whole failed, so all of its records count as lost; below, the call was
    // answered but single records may have been refused.
    if (!outcome.succeeded) {
        Engine::Debug::LogError(std::string(Prefix) + operation + " to " + stream + " failed (" +
                                std::to_string(outcome.recordCount) +
                                " records dropped): " + outcome.error);
        return;
    }
    // The count and the list of rejections can differ, so the larger is reported and neither kind
    // of refusal goes unnoticed.
    const std::size_t failed = std::max(outcome.failedPutCount, outcome.rejections.size());
    if (failed == 0) {
        return;
    }
    std::string line = std::string(Prefix) + stream + " rejected " + std::to_string(failed) +
                       " of " + std::to_string(outcome.recordCount) + " records";
    std::size_t listed = 0;
    for (const auto& rejection : outcome.rejections) {
        // Names at most three rejections to keep the line short. With five, the fourth pass finds
        // listed at 3, adds ", ..." and stops; with exactly three no dots appear.
        if (listed++ == 3) {
            line += ", ...";
            break;
        }
        line += (listed == 1 ? ": " : ", ") + std::string("#") + std::to_string(rejection.index) +
                " " + rejection.errorCode;
        if (!rejection.errorMessage.empty()) {
            line += " (" + rejection.errorMessage + ")";
        }
    }
    Engine::Debug::LogError(line);
}

// The calls of one batch go one after the other, so that its records arrive in order: the next
// starts when the one before has been answered, whatever the answer.
void SendCalls(std::shared_ptr<std::vector<std::vector<std::string>>> calls, std::size_t index,
               std::uint64_t epoch) {
    const auto& state = State::Get();
    const DeliveryStreamClient* client = state.clientEvent.get();
    // Ends the chain after the last call, or early when a reset has come between: the client may
    // then be gone or belong to a newer set-up.
    if (index >= calls->size() || client == nullptr || state.epoch != epoch) {
        return;
    }
    const auto& call = (*calls)[index];
    // The handler holds the shared pointer, so the remaining calls stay alive until the last
    // answer although SendEvents returned long before.
    client->PutRecordBatch(
        KinesisFirehoseWrapper::DeliveryStreamNameEvents, call,
        [calls, index, epoch](const PutOutcome& outcome) {
            LogOutcome("PutRecordBatch", KinesisFirehoseWrapper::DeliveryStreamNameEvents, outcome);
            SendCalls(calls, index + 1, epoch);
        });
}

// Writes the events as one batch, shared into calls within the service's limits.
void SendEvents(std::vector<EventTuple> events) {
    if (events.empty()) {
        return;
    }
    const DeliveryStreamClient* client = State::Get().clientEvent.get();
    if (client == nullptr) {
        return;
    }
    std::vector<std::string> records;
    records.reserve(events.size());
    for (const auto& event : events) {
        records.push_back(KinesisFirehoseWrapper::GenerateEventPayload(event));
    }
    BatchPlan plan = DeliveryStreamClient::PlanBatches(std::move(records));
    // The plan's indexes refer to the records in their original order, which matches events one to
    // one; that is how a dropped record gets its event's name.
    for (const auto& [index, size] : plan.oversized) {
        Engine::Debug::LogWarning(std::string(Prefix) + "dropping the record of event \"" +
                                  std::get<0>(events[index]) + "\": " + std::to_string(size) +
                                  " bytes, over the limit of " +
                                  std::to_string(DeliveryStreamClient::MaxRecordBytes));
    }
    SendCalls(std::make_shared<std::vector<std::vector<std::string>>>(std::move(plan.calls)), 0,
              State::Get().epoch);
}

// Writes the oldest waiting user-property record; the next goes once it is answered.
void SendNextUserProperty(std::uint64_t epoch) {
    auto& state = State::Get();
    std::string record;
    {
        const std::lock_guard guard(state.lock);
        // Comes before the queue is looked at: an answer from before a reset must not clear the
        // in-flight flag of a chain started since.
        if (state.epoch != epoch) {
            return;
        }
        // The empty check and the clearing of the flag share one lock. A record queued just before
        // is seen here; one queued just after finds the flag down and starts a new chain.
        if (state.userPropertyQueue.empty() || !state.clientUserProp) {
            state.userPropertyInFlight = false;
            return;
        }
        record = std::move(state.userPropertyQueue.front());
        state.userPropertyQueue.pop_front();
    }
    // Sent with the lock released, because the answer's handler comes back into this function and
    // locks again, which a std::mutex does not allow twice on one thread.
    state.clientUserProp->PutRecord(
        KinesisFirehoseWrapper::DeliveryStreamNameUserProperties, record,
        [epoch](const PutOutcome& outcome) {
            LogOutcome("PutRecord", KinesisFirehoseWrapper::DeliveryStreamNameUserProperties,
                       outcome);
            SendNextUserProperty(epoch);
        });
}

// The end of a window: its events are written unless a flush took them already.
void EndBatchWindow(std::uint64_t window) {
    std::vector<EventTuple> events;
    {
        auto& state = State::Get();
        const std::lock_guard guard(state.lock);
        // The number matters after a flush: window 1 is flushed, a new event opens window 2, then
        // the timer of window 1 runs out. isBatching is true again, but 1 is not 2, so the new
        // events wait for their own timer.
        if (!state.isBatching || state.window != window) {
            return;
        }
        state.isBatching = false;
        // Swapping with an empty list takes the events in one step, so the records are built and
        // sent outside the lock.
        events.swap(state.eventsList);
    }
    SendEvents(std::move(events));
}

// Waits in real time, so a paused or slowed game clock does not stretch the window.
Engine::Routine BatchEvents(std::uint64_t window) {
    co_await Engine::WaitForSecondsRealtime{
        static_cast<float>(KinesisFirehoseWrapper::BatchWindowSeconds)};
    EndBatchWindow(window);
}

int TimeoutSeconds() {
    const auto text = ServiceSettings::Read(TimeoutSetting);
    int seconds = 0;
    if (text) {
        const auto* end = text->data() + text->size();
        const auto result = std::from_chars(text->data(), end, seconds);
        // The whole text must be one number: "30" is taken, while "30s" stops before the end and
        // "0" or "-5" is not positive. A missing setting takes the default without a warning.
        if (result.ec != std::errc() || result.ptr != end || seconds <= 0) {
            Engine::Debug::LogWarning(
                std::string(Prefix) + TimeoutSetting + " is not a positive whole number; using " +
                std::to_string(KinesisFirehoseWrapper::DefaultTimeoutSeconds));
            // Parsing "30s" has already stored 30, so it is cleared for the default to apply.
            seconds = 0;
        }
    }
    return seconds > 0 ? seconds : KinesisFirehoseWrapper::DefaultTimeoutSeconds;
}

}  // namespace

void KinesisFirehoseWrapper::Init() {
    auto& state = State::Get();
    // Once set up, further calls change nothing. After a failure no client is stored, so a later
    // call reads the settings again.
    if (state.clientEvent) {
        return;
    }
    const auto missing =
        ServiceSettings::Missing({KeyIdSetting, SecretSetting, RegionSetting, EndpointSetting});
    std::string problem;
    if (!missing.empty()) {
        problem = "missing " + ServiceSettings::Describe(missing);
    } else {
        Platform::DeliveryStream::DeliveryStreamSettings settings;
        // Reading without a check relies on the Missing test above having found all four settings
        // present.
        settings.keys = {*ServiceSettings::Read(KeyIdSetting),
                         *ServiceSettings::Read(SecretSetting)};
        settings.region = *ServiceSettings::Read(RegionSetting);
        settings.endpoint = *ServiceSettings::Read(EndpointSetting);
        settings.timeoutSeconds = TimeoutSeconds();
        try {
            // Both clients are built before either is stored, so an exception from the second
            // leaves none behind. This lets IsReady look at the event client alone.
            auto events = std::make_unique<DeliveryStreamClient>(settings);
            auto userProperties = std::make_unique<DeliveryStreamClient>(settings);
            const std::lock_guard guard(state.lock);
            state.clientEvent = std::move(events);
            state.clientUserProp = std::move(userProperties);
            return;
        } catch (const std::invalid_argument&) {
            problem = std::string(EndpointSetting) + " is not an http or https address";
        }
    }
    // Repeated failing calls log one error between resets, even when the reason changes.
    if (!state.notReadyLogged) {
        state.notReadyLogged = true;
        Engine::Debug::LogError(std::string(Prefix) + "not ready: " + problem);
    }
}

bool KinesisFirehoseWrapper::IsReady() {
    return State::Get().clientEvent != nullptr;
}

void KinesisFirehoseWrapper::SendEvent(EventTuple eventTuple) {
    auto& state = State::Get();
    if (!state.clientEvent) {
        return;
    }
    auto& [name, value, parameters] = eventTuple;
    CloudProperties kept;
    // Null parameters are left out of the record; the others are copied in order into a new set
    // that replaces the event's own.
    for (const auto& [key, parameter] : parameters) {
        if (!parameter.IsNull()) {
            kept.Set(key, parameter);
        }
    }
    parameters = std::move(kept);

    // Set only when this event opens a window. Later events in the same window just join the list,
    // so one timer runs per window.
    std::optional<std::uint64_t> opened;
    {
        const std::lock_guard guard(state.lock);
        state.eventsList.push_back(std::move(eventTuple));
        if (!state.isBatching) {
            state.isBatching = true;
            opened = ++state.window;
        }
    }
    // Done after the lock is released, since EndBatchWindow takes the same lock and may run right
    // here.
    if (opened) {
        if (Engine::Application::isPlaying()) {
            Tools::Runtime::MainThreadExecutor::ExecuteRoutine(BatchEvents(*opened));
        } else {
            // No engine to time the window: the events go at once.
            EndBatchWindow(*opened);
        }
    }
}

void KinesisFirehoseWrapper::FlushBatching() {
    std::vector<EventTuple> events;
    {
        auto& state = State::Get();
        const std::lock_guard guard(state.lock);
        // No open window means nothing is pending. Otherwise clearing the flag below makes the
        // running timer end without effect.
        if (!state.isBatching) {
            return;
        }
        Engine::Debug::Log("FlushBatching: sending " + std::to_string(state.eventsList.size()) +
                           " events");
        events.swap(state.eventsList);
        state.isBatching = false;
    }
    // Nothing waits for the answers (the application may be going to the background), but a
    // failure is still logged when its call completes.
    SendEvents(std::move(events));
}

void KinesisFirehoseWrapper::SetUserProperty(CloudProperties properties) {
    if (properties.empty()) {
        return;
    }
    const DeliveryStreamClient* client = State::Get().clientUserProp.get();
    if (client == nullptr) {
        return;
    }
    const std::string record = GenerateUserPropertyPayload(properties);
    // Checked before queueing, so an oversized record never holds up the ones behind it; a record
    // of exactly the limit is still sent.
    if (record.size() > DeliveryStreamClient::MaxRecordBytes) {
        Engine::Debug::LogWarning(std::string(Prefix) + "dropping a user-property record of " +
                                  std::to_string(record.size()) + " bytes, over the limit of " +
                                  std::to_string(DeliveryStreamClient::MaxRecordBytes));
        return;
    }
    auto& state = State::Get();
    std::uint64_t epoch = 0;
    {
        const std::lock_guard guard(state.lock);
        state.userPropertyQueue.push_back(record);
        // The running chain will reach this record after the answers to those before it, so only
        // the caller that raises the flag starts sending.
        if (state.userPropertyInFlight) {
            return;
        }
        state.userPropertyInFlight = true;
        epoch = state.epoch;
    }
    SendNextUserProperty(epoch);
}

std::string KinesisFirehoseWrapper::GenerateEventPayload(const EventTuple& eventTuple) {
    return CloudRecordText::EventRecordText(eventTuple);
}

std::string KinesisFirehoseWrapper::GenerateUserPropertyPayload(const CloudProperties& properties) {
    return CloudRecordText::UserPropertyRecordText(properties);
}

// Counts events still waiting in the window; events already handed to the client and queued user
// properties are not included.
std::size_t KinesisFirehoseWrapper::PendingCount() {
    auto& state = State::Get();
    const std::lock_guard guard(state.lock);
    return state.eventsList.size();
}

}  // namespace Vorlin::Cloud::Sdk::Amazon

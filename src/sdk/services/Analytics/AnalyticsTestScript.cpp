/*
 * Runs a short tour of the analytics front from a scene component and shows the outcome on screen.
 * Start initializes the front before the first send, and the requests follow one another in a
 * single try block, so the first exception skips the remaining ones and goes to the error branch.
 */
#include "sdk/services/Analytics/AnalyticsTestScript.h"

#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Shell::Template::Analytics {

using Vorlin::Services::ExternalServices::Analytics::AnalyticsCenter;
using Vorlin::Services::ExternalServices::Analytics::PROVIDERS;

void RegisterAnalyticsSampleTypes() {
    Engine::TypeRegistry::Global()
        .Add<AnalyticsTestScript, Engine::Behaviour>("AnalyticsTestScript")
        .Field("text", &AnalyticsTestScript::text);
}

void AnalyticsTestScript::Start() {
    try {
        AnalyticsCenter::Init();
        AnalyticsCenter::SendGamePlayEvent("test1", 20.736f);
        auto product = Vorlin::Libs::JSON::JSONObject::Create();
        product->Set("category_id", Vorlin::Libs::JSON::JSONNodeRef("toto"));
        product->Set("product_id", Vorlin::Libs::JSON::JSONNodeRef("myTest"));
        // Both keys are given the same JSON object, so product is built once and must be complete
        // before this call.
        AnalyticsCenter::SendUAEvent("test2", 2.0f, {{"hello", product}, {"hello2", product}});
        AnalyticsCenter::SendTransaction("productId", "USD", 1, 99, "transactionId", "receipt",
                                         std::nullopt);
        AnalyticsCenter::SetUserProperty("coins", Engine::Random::Range(0, 1000),
                                         {PROVIDERS::COUNTLY});
        if (Engine::UI::Text* label = text.get()) {
            label->SetText("Success!");
            label->SetColor(Engine::Color::green());
        }
    } catch (...) {
        // The exception is captured as a pointer because the catch-all has no object to ask for a
        // message. Logging comes first, so the error is reported even when no label is set.
        const auto error = std::current_exception();
        Engine::Debug::LogError(Engine::ExceptionMessage(error));
        if (Engine::UI::Text* label = text.get()) {
            label->SetText(Engine::ExceptionMessage(error));
            label->SetColor(Engine::Color::red());
        }
    }
}

}  // namespace Shell::Template::Analytics

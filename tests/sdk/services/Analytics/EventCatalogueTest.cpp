/*
 * Sends GDPR consent events through the catalogue and compares what the recording adapters
 * received with a table of expected deliveries. Each row pairs a send callback with the full list
 * it should cause, so a missing, extra or wrongly routed event fails the row.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/services/Analytics/CatalogueTest.h"
#include "sdk/services/Analytics/Events/GDPREvents.h"

namespace {

using namespace AnalyticsTests;
using Vorlin::Services::ExternalServices::Analytics::GDPREvents;
using CONSENT_TARGET = GDPREvents::CONSENT_TARGET;
using CONSENT_TYPE = GDPREvents::CONSENT_TYPE;

struct Case {
    const char* name;
    std::function<void()> send;
    std::vector<Delivery> expected;
};

class EventCatalogueTest : public CatalogueTest {
  protected:
    // TakeEvents empties the recording, so each row sees just its own events. ByProvider regroups
    // the expected list, since received events come grouped by provider and not by time.
    void Check(const std::vector<Case>& cases) {
        for (const auto& c : cases) {
            c.send();
            EXPECT_EQ(TakeEvents(), ByProvider(c.expected)) << c.name;
        }
    }
};

TEST_F(EventCatalogueTest, ConsentEvents) {
    Check({
        {"pop-up shown", [] { GDPREvents::PopUpShow(true, "Init"); },
         To(kGamePlay, "show popup GDPR", 1, {{"custom", true}, {"location", "Init"}})},
        {"consent changed",
         [] { GDPREvents::ConsentChange(CONSENT_TARGET::ADS, CONSENT_TYPE::DENIED); },
         To(kWithoutAmplitude, "set consent GDPR ADS", 1, {{"consent", CONSENT_TYPE::DENIED}})},
        {"each target by its name",
         [] { GDPREvents::ConsentChange(CONSENT_TARGET::ALREADY_READ, CONSENT_TYPE::ACCEPTED); },
         To(kWithoutAmplitude, "set consent GDPR ALREADY_READ", 1,
            {{"consent", CONSENT_TYPE::ACCEPTED}})},
    });
}

}  // namespace

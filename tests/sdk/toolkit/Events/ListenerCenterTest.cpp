/*
 * Exercises classes that hold a value and call subscribers when it is raised: standalone reactive
 * properties, the center that finds one by key in a named pool, and the observable property. The
 * tests subscribe lambdas that append to local vectors, raise values and compare the vectors, so
 * the order and number of calls are checked as well as the arguments. Pools are reached through
 * static calls, so the pool test destroys its own at the end.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "harness/sdk/SdkTest.h"
#include "platform/engine/GameObject.h"
#include "sdk/toolkit/Events/ListenerPool.h"
#include "sdk/toolkit/Events/ObservableProperty.h"

namespace {

using Vorlin::Tools::ActionDef;
using Vorlin::Tools::EventListenerCenter;
using Vorlin::Tools::ListenerPool;
using Vorlin::Tools::ObservableProperty;
using Vorlin::Tools::ReactiveProperty;

using Calls = std::vector<std::pair<std::string, std::pair<int, int>>>;

class ListenerCenterTest : public TestHarness::SdkTest {};

TEST_F(ListenerCenterTest, NewestSubscriberFirstWithNewAndOldValues) {
    ReactiveProperty<int> property;
    Calls calls;
    (void)property.Subscribe([&calls](const int& now, const int& before) {
        calls.push_back({"A", {now, before}});
    });
    (void)property.Subscribe([&calls](const int& now) { calls.push_back({"B", {now, -1}}); });

    // The first call reports 0 as the old value, the int default, and the second reports 4 as both
    // new and old. B subscribed last and runs first each time; its -1 only marks a callback that
    // takes no old value.
    property.SetValueAndForceNotify(4);
    property.SetValueAndForceNotify(4);  // an equal value notifies too
    EXPECT_EQ(calls, (Calls{{"B", {4, -1}}, {"A", {4, 0}}, {"B", {4, -1}}, {"A", {4, 4}}}));
}

TEST_F(ListenerCenterTest, FiltersSeeBothValuesAndTheSameActionSubscribesOnce) {
    ReactiveProperty<int> property;
    std::vector<int> rising;
    const ActionDef<int>::Action onRise = [&rising](const int& now, const int&) {
        rising.push_back(now);
    };
    const ActionDef<int>::Filter risingOnly = [](const int& now, const int& before) {
        return now > before;
    };
    // Both calls pass the same named objects, so the second returns the first handle and adds no
    // entry.
    const auto first = property.Subscribe(onRise, risingOnly);
    const auto again = property.Subscribe(onRise, risingOnly);
    EXPECT_EQ(first, again);
    EXPECT_EQ(property.SubscriptionCount(), 1U);

    std::vector<int> odd;
    (void)property.Subscribe([&odd](const int& now) { odd.push_back(now); },
                             [](const int& now) { return now % 2 == 1; });
    // The old values are 0, 3, 1 and 5 in turn, so 3 and 5 count as rising while 1 and 4 do not.
    // The other filter looks at the new value alone and drops only 4.
    for (const int value : {3, 1, 5, 4}) {
        property.SetValueAndForceNotify(value);
    }
    EXPECT_EQ(rising, (std::vector<int>{3, 5}));
    EXPECT_EQ(odd, (std::vector<int>{3, 1, 5}));
}

TEST_F(ListenerCenterTest, SubscriptionEndsWithItsObject) {
    auto* view = Engine::GameObject::Create("view");
    auto* other = Engine::GameObject::Create("other");
    std::vector<std::string> calls;
    (void)EventListenerCenter::Subscribe<int>("coins", view,
                                              [&calls](const int&) { calls.push_back("view"); });
    (void)EventListenerCenter::Subscribe<int>("coins", other,
                                              [&calls](const int&) { calls.push_back("other"); });
    EventListenerCenter::TriggerEvent("coins", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "view"}));

    Engine::Destroy(view);
    Step();  // the object is gone now
    calls.clear();
    EventListenerCenter::TriggerEvent("coins", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"other"}));
    // A count of 1 shows that the entry of the destroyed object was removed, not merely skipped.
    EXPECT_EQ(EventListenerCenter::Default()->GetNotification<int>("coins").SubscriptionCount(),
              1U);
}

TEST_F(ListenerCenterTest, PoolsKeepValuesAndTheirKeysType) {
    auto pool = EventListenerCenter::GetPool("shop");
    EXPECT_EQ(EventListenerCenter::GetPool("shop"), pool);
    EXPECT_NE(EventListenerCenter::Default(), pool);

    // Nobody listens yet: the value is kept, a later subscriber hears nothing until told again.
    pool->Trigger("gems", 7);
    std::vector<std::pair<int, int>> heard;
    // Tied to no object at all: it reads as gone and is dropped at the next notification.
    (void)pool->SubscribeUntilDestroy<int>(
        "gems", nullptr,
        [&heard](const int& now, const int& before) { heard.emplace_back(now, before); });
    EXPECT_TRUE(heard.empty());
    (void)pool->GetNotification<int>("gems").Subscribe(
        [&heard](const int& now, const int& before) { heard.emplace_back(now, before); });
    // This resends the stored 7 with its old value 0. The subscriber tied to null is dropped in
    // the same pass, so one pair is recorded and one subscription stays.
    pool->ForceNotify("gems");
    pool->ForceNotify("unknown");  // nothing to tell
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{7, 0}}));
    EXPECT_EQ(pool->GetNotification<int>("gems").SubscriptionCount(), 1U);

    // The integer trigger fixed the type of this key, so using it with a string throws instead of
    // converting or replacing the value.
    try {
        pool->Trigger<std::string>("gems", "seven");
        FAIL() << "a text on an integer key";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "The Reactive property you ask is not of the same type.");
    }

    EventListenerCenter::DestroyPool("shop");
    EXPECT_FALSE(EventListenerCenter::HasPool("shop"));
    // GetPool still hands back a usable pool after the destroy, but the old key and its value are
    // gone.
    EXPECT_FALSE(EventListenerCenter::GetPool("shop")->Has("gems"));
}

TEST_F(ListenerCenterTest, ObservablePropertyHandlersReadThePreviousValue) {
    ObservableProperty<int> lives(1);
    std::vector<std::pair<int, int>> changes;
    std::vector<int> seen;
    const auto connection =
        lives.OnValueChanged.Connect([&](const int& previous, const int& current) {
            changes.emplace_back(previous, current);
            // The new value is stored after the handlers have run: during the change from 1 to 2,
            // Value() still gives 1. Code that needs the new value must take it from the second
            // argument.
            seen.push_back(lives.Value());
        });
    lives.SetValue(2);
    lives.SetValue(2);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    const int now = lives;
    EXPECT_EQ(now, 2);
}

}  // namespace

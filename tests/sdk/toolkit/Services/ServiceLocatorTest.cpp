/*
 * Tests a lookup that finds a component of a given type in the running engine, keeps it for later
 * calls, and on request creates one when none is found. The bool argument decides between creating
 * and failing with ServiceNotFoundError. Two tests cover how a kept component can go stale: its
 * object is destroyed, or the whole engine is replaced.
 */
#include <string>

#include <gtest/gtest.h>

#include "harness/sdk/SdkTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "sdk/toolkit/Services/ServiceLocator.h"
#include "sdk/toolkit/Services/ServiceState.h"

namespace LocatorFixtures {
class Manager : public Engine::Behaviour {};
class Other : public Engine::Behaviour {};
}  // namespace LocatorFixtures

namespace {

using LocatorFixtures::Manager;
using Vorlin::Tools::ServiceLocator;
using Vorlin::Tools::ServiceNotFoundError;

class ServiceLocatorTest : public TestHarness::SdkTest {
  protected:
    static Manager* AddManager(const char* objectName) {
        return Engine::GameObject::Create(objectName)->AddComponent<Manager>();
    }
};

TEST_F(ServiceLocatorTest, KeepsTheFoundComponentUntilItIsDestroyed) {
    Manager* first = AddManager("first");
    Manager* second = AddManager("second");
    EXPECT_EQ(ServiceLocator::GetService<Manager>(false), first);
    EXPECT_EQ(ServiceLocator::GetService<Manager>(false), first);

    Engine::Destroy(first->gameObject());
    Step();
    // The kept component is gone after the Step, so the search runs again and finds the remaining
    // one.
    EXPECT_EQ(ServiceLocator::GetService<Manager>(false), second);
    EXPECT_EQ(ServiceLocator::GetService<LocatorFixtures::Other>(true)->name(), "Other")
        << "types are kept apart";
    EXPECT_EQ(ServiceLocator::GetService<Manager>(false), second);
}

TEST_F(ServiceLocatorTest, CreatesOneObjectNamedAfterTheShortTypeName) {
    Manager* made = ServiceLocator::GetService<Manager>(true);
    ASSERT_NE(made, nullptr);
    // The type lives in a namespace, but the object is named after the last part only.
    EXPECT_EQ(made->gameObject()->name(), "Manager");
    EXPECT_EQ(ServiceLocator::GetService<Manager>(true), made);
    EXPECT_EQ(ServiceLocator::GetService<Manager>(false), made);
    EXPECT_EQ(Engine::FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(ServiceLocatorTest, FailsWithTheFlagInTheMessage) {
    // An inactive component is not found.
    Engine::GameObject* hidden = Engine::GameObject::Create("hidden");
    hidden->AddComponent<Manager>();
    hidden->SetActive(false);
    try {
        (void)ServiceLocator::GetService<Manager>(false);
        // Reached only if no exception came; the failure is recorded and the test goes on.
        ADD_FAILURE() << "no error without a component";
    } catch (const ServiceNotFoundError& error) {
        EXPECT_STREQ(error.what(),
                     "Can't find requested service, and create new one is set to False");
    }
    // An error on the way (here: no engine to create the object in) is the same error.
    StopRuntime();
    try {
        (void)ServiceLocator::GetService<Manager>(true);
        ADD_FAILURE() << "no error without an engine";
    } catch (const ServiceNotFoundError& error) {
        EXPECT_STREQ(error.what(),
                     "Can't find requested service, and create new one is set to True");
    }
}

TEST_F(ServiceLocatorTest, AKeptComponentDoesNotOutliveItsEngine) {
    Manager* old = ServiceLocator::GetService<Manager>(true);
    ASSERT_NE(old, nullptr);
    // Replaces the engine, so old must not be dereferenced from here on.
    StartRuntime();
    Manager* fresh = ServiceLocator::GetService<Manager>(true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->name(), "Manager");
    // The new object may reuse the old address, so comparing the two pointers would prove nothing;
    // finding it in the new engine does.
    EXPECT_EQ(Engine::FindObjectOfType<Manager>(), fresh);
}

}  // namespace

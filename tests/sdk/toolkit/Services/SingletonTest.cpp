/*
 * Tests three kinds of single instance: a plain object made on first access, a scene component
 * found or created and kept on a persistent object, and a settings object loaded from an asset or
 * built with defaults. They differ in what makes the instance go away, such as the engine
 * stopping, its object being destroyed or a service reset. The tests therefore restart or shut
 * down the engine between accesses, and where old state must be gone, ResetServiceState follows
 * the change of engine.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/sdk/SdkTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneSystem.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/toolkit/Events/EventDispatcher.h"
#include "sdk/toolkit/Services/SceneSingleton.h"
#include "sdk/toolkit/Services/ScriptableSingleton.h"
#include "sdk/toolkit/Services/ServiceLocator.h"
#include "sdk/toolkit/Services/ServiceState.h"
#include "sdk/toolkit/Services/Singleton.h"

namespace SingletonFixtures {

class Counter : public Vorlin::Tools::Singleton<Counter> {
  public:
    static inline int constructed = 0;
    int value = 0;

  private:
    // The constructor is private, so the base class needs friendship to make the instance.
    friend class Vorlin::Tools::Singleton<Counter>;
    Counter() { ++constructed; }
};

class Tracker : public Vorlin::Tools::SceneSingleton<Tracker> {};

// Asks for its own instance while it is being made.
class Eager : public Vorlin::Tools::SceneSingleton<Eager> {
  public:
    static inline Eager* seenInAwake = nullptr;
    // Runs while the first Instance() call is still adding the component, so the inner call must
    // return this object and not start a second one.
    void Awake() override { seenInAwake = Instance(); }
};

class ShellSettings : public Vorlin::Tools::ScriptableSingleton<ShellSettings> {
  public:
    std::string prefix = "default";
};

// Not added to the type registry, so the engine cannot create it by type.
class Unregistered : public Vorlin::Tools::ScriptableSingleton<Unregistered> {
  public:
    int level = 3;
};

}  // namespace SingletonFixtures

namespace {

using namespace SingletonFixtures;

class SingletonTest : public TestHarness::SdkTest {
  protected:
    // The type and its field are registered before the base set-up, so that an asset can name
    // ShellSettings and fill prefix.
    void SetUp() override {
        Engine::TypeRegistry::Global()
            .Add<ShellSettings, Engine::ScriptableObject>("ShellSettings")
            .Field("prefix", &ShellSettings::prefix);
        SdkTest::SetUp();
    }
    [[nodiscard]] bool Persistent(const Engine::GameObject& object) {
        return object.sceneHandle() == runtime().scenes().PersistentHandle();
    }
};

TEST_F(SingletonTest, PlainSingletonIsMadeOnceOnFirstAccess) {
    // The count is static, so it is zeroed to cover only what this test makes.
    Counter::constructed = 0;
    Counter::Instance().value = 4;
    EXPECT_EQ(Counter::Instance().value, 4);
    EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
    EXPECT_EQ(Counter::constructed, 1);
}

TEST_F(SingletonTest, SceneSingletonIsMadeOnAPersistentObjectThatSurvivesLoads) {
    TestHarness::TempFolder assets;
    assets.Write("scenes/build.json", R"({"scenes": ["One", "Two"]})");
    assets.Write("scenes/One.json", R"({"objects": [{"name": "a"}]})");
    assets.Write("scenes/Two.json", R"({"objects": [{"name": "b"}]})");
    StartRuntime({.assetsFolder = assets.path()});
    runtime().LoadFirstScene();

    Tracker* tracker = Tracker::Instance();
    ASSERT_NE(tracker, nullptr);
    // A created object is named ~ plus the full type name, with a dot after the namespace.
    EXPECT_EQ(tracker->gameObject()->name(), "~SingletonFixtures.Tracker");
    EXPECT_TRUE(Persistent(*tracker->gameObject()));
    EXPECT_EQ(Tracker::Instance(), tracker);

    Engine::SceneManager::LoadScene("Two");
    Step();
    // The object of scene One is gone, so the load did replace the scene that was open when the
    // tracker was made.
    EXPECT_EQ(Engine::GameObject::Find("a"), nullptr);
    EXPECT_EQ(Tracker::Instance(), tracker);
    EXPECT_EQ(Engine::FindObjectsOfType<Tracker>().size(), 1u);
}

TEST_F(SingletonTest, SceneSingletonAdoptsTheOneInTheScene) {
    Engine::GameObject* parent = Engine::GameObject::Create("parent");
    Engine::GameObject* holder = Engine::GameObject::Create("holder");
    holder->transform()->SetParent(parent->transform());
    Tracker* placed = holder->AddComponent<Tracker>();

    // The component already in the scene is adopted rather than a new one made, and its object
    // keeps its name.
    EXPECT_EQ(Tracker::Instance(), placed);
    EXPECT_EQ(holder->transform()->parent(), nullptr) << "detached to be kept across loads";
    EXPECT_TRUE(Persistent(*holder));
    EXPECT_EQ(holder->name(), "holder");
}

TEST_F(SingletonTest, SceneSingletonWithTwoInTheSceneKeepsTheFirstAndSaysSo) {
    Tracker* first = Engine::GameObject::Create("first")->AddComponent<Tracker>();
    Engine::GameObject::Create("second")->AddComponent<Tracker>();
    EXPECT_EQ(Tracker::Instance(), first);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error,
                               "[SceneSingleton] Something went really wrong  - there should "
                               "never be more than 1 singleton! Reopenning the scene might fix "
                               "it."));
}

TEST_F(SingletonTest, SceneSingletonAskedForDuringItsOwnAwakeIsStillOne) {
    Eager::seenInAwake = nullptr;
    Eager* eager = Eager::Instance();
    ASSERT_NE(eager, nullptr);
    EXPECT_EQ(Eager::seenInAwake, eager);
    EXPECT_EQ(Engine::FindObjectsOfType<Eager>().size(), 1u);
}

TEST_F(SingletonTest, SceneSingletonIsGoneForGoodAfterQuitOrLosingTheKeptInstance) {
    const std::string warning =
        "[SceneSingleton] Instance 'SingletonFixtures.Tracker' already destroyed on application "
        "quit. Won't create again - returning null.";
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "after quit" : "after destroying the kept instance");
        StartRuntime();                      // the engine that goes takes its singletons along ...
        Vorlin::Tools::ResetServiceState();  // ... so the reset comes after it
        log().Clear();
        Tracker* tracker = Tracker::Instance();
        ASSERT_NE(tracker, nullptr);
        if (quit) {
            runtime().Shutdown();
        } else {
            Engine::Destroy(tracker->gameObject());
            Step();
        }
        // Either way the loss is final until a reset: Instance() warns and returns null.
        EXPECT_EQ(Tracker::Instance(), nullptr);
        EXPECT_TRUE(log().Contains(Engine::LogType::Warning, warning));
        // Shutdown leaves the object to be found, so the count is 1 after a quit; Destroy leaves
        // none.
        EXPECT_EQ(Engine::FindObjectsOfType<Tracker>().size(), quit ? 1u : 0u)
            << "nothing new is made";
    }
}

TEST_F(SingletonTest, SceneSingletonDestroyedOutsideThePersistentSceneComesBack) {
    Tracker* placed = Engine::GameObject::Create("placed")->AddComponent<Tracker>();
    // SetInstance does not move the object to the persistent scene. Losing it there counts as an
    // ordinary loss, so the next access makes a new one instead of returning null as in the test
    // above.
    Tracker::SetInstance(placed);  // kept without being moved across loads
    Engine::Destroy(placed->gameObject());
    Step();
    Tracker* fresh = Tracker::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->name(), "~SingletonFixtures.Tracker");
}

TEST_F(SingletonTest, SettingsSingletonLoadsShellDataByShortTypeName) {
    TestHarness::TempFolder assets;
    // The path is Resources/ShellData plus the short type name, and the fields entry overrides the
    // default prefix.
    assets.Write("Resources/ShellData/ShellSettings.json",
                 R"({"type": "ShellSettings", "fields": {"prefix": "dig_"}})");
    StartRuntime({.assetsFolder = assets.path()});
    ShellSettings& settings = ShellSettings::Instance();
    EXPECT_EQ(settings.prefix, "dig_");
    EXPECT_EQ(&ShellSettings::Instance(), &settings);

    // The next engine loads its own copy; nothing points into the one that went.
    StartRuntime();
    // No assets folder this time, so getting dig_ here would mean the old copy was still in use.
    EXPECT_EQ(ShellSettings::Instance().prefix, "default");
}

TEST_F(SingletonTest, SettingsSingletonWithoutAnAssetHasDefaults) {
    ShellSettings& settings = ShellSettings::Instance();
    EXPECT_EQ(settings.prefix, "default");
    settings.prefix = "changed";
    EXPECT_EQ(ShellSettings::Instance().prefix, "changed");

    // Without an engine, or for a type the engine does not know, an in-memory default.
    EXPECT_EQ(Unregistered::Instance().level, 3);
    EXPECT_EQ(&Unregistered::Instance(), &Unregistered::Instance());
    StopRuntime();
    // Clears the instance that was changed above; the next access then has no engine and falls
    // back to defaults.
    Vorlin::Tools::ResetServiceState();
    EXPECT_EQ(ShellSettings::Instance().prefix, "default");
}

TEST_F(SingletonTest, ResetServiceStateStartsTheProcessAfresh) {
    Counter::constructed = 0;
    Counter::Instance().value = 9;
    ASSERT_NE(Tracker::Instance(), nullptr);
    ShellSettings::Instance().prefix = "changed";
    auto ref = std::make_shared<Vorlin::Tools::ListenerRef>();
    (void)Vorlin::Tools::EventDispatcher::Listen<int>(ref, "e", [](int) {});
    runtime().Shutdown();
    // After a quit the tracker stays null, and this is part of the state the reset has to clear.
    ASSERT_EQ(Tracker::Instance(), nullptr);

    StartRuntime();
    Vorlin::Tools::ResetServiceState();
    EXPECT_EQ(Counter::Instance().value, 0);
    // One construction before the reset and one after it.
    EXPECT_EQ(Counter::constructed, 2);
    EXPECT_NE(Tracker::Instance(), nullptr);
    EXPECT_EQ(ShellSettings::Instance().prefix, "default");
    EXPECT_EQ(Vorlin::Tools::EventDispatcher::Listen<int>(ref, "e", [](int) {}), 1);
}

}  // namespace

/*
 * Turns small JSON files into live scenes, templates and settings objects, and checks what comes
 * out. Before each test the fixture registers the component types, writes the files into a
 * temporary folder and starts the runtime on that folder; the tests then load by name and look at
 * the result through the engine's static functions. The component under test records what it could
 * see when it awoke, so the order of loading and awaking can be checked afterwards. Loads asked of
 * the scene manager take effect while frames are stepped, whereas LoadNow is finished when it
 * returns.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/AssetError.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneSystem.h"
#include "platform/engine/TypeRegistry.h"

namespace {

enum class Kind { Mine, Camp };

// A nested record, not a component: it is registered with AddRecord and read from a JSON object
// inside a component's fields. Its own reference has to be resolved as well, one level deeper than
// the component's.
struct Cargo {
    int weight = 0;
    std::string label;
    Engine::Ref<Engine::GameObject> origin;
};

class Digger : public Engine::Behaviour {
  public:
    float speed = 1.0f;
    // Left out of the registered fields, so a scene file cannot set it; the tests change it
    // through the Hit and Reset messages.
    int hits = 0;
    std::string label;
    Kind kind = Kind::Mine;
    glm::vec3 offset{0.0f};
    std::vector<int> levels;
    Cargo cargo;
    Engine::Ref<Engine::GameObject> target;
    Engine::Ref<Digger> partner;
    // Gains one entry for each Awake, so its size also tells how often the component awoke.
    std::vector<std::string> awakenWith;
    std::size_t diggersSeenAtAwake = 0;

    // Runs during loading and keeps what was visible at that moment. In the Boot scene the
    // Worker's partner is component 11, so the entry is "Helper"; with no partner set it is
    // "none".
    void Awake() override {
        awakenWith.push_back(partner ? partner->name() : "none");
        diggersSeenAtAwake = Engine::FindObjectsOfType<Digger>().size();
    }
    void Hit(int amount) { hits += amount; }
    void Rename(const std::string& text) { label = text; }
    void Reset() { hits = 0; }
};

// The initial values here are what a settings file gets for members it leaves out, and what a
// missing file gives altogether.
class DiggerConfig : public Engine::ScriptableObject {
  public:
    int maxDiggers = 3;
    std::string title = "default";
};

}  // namespace

template <>
struct Engine::EnumNames<Kind> {
    // The specialization has to stand outside the unnamed namespace and before the registration
    // that uses the Kind field, because a template may not be specialized after it was already
    // instantiated for that type.
    static constexpr bool defined = true;
    static std::vector<std::pair<Kind, const char*>> Names() {
        // The text is what a file must contain: "Camp" is read as Kind::Camp, while a text not
        // listed here, such as "Lake", is an error.
        return {{Kind::Mine, "Mine"}, {Kind::Camp, "Camp"}};
    }
};

namespace {

// Ties the names used in the JSON files and in SendMessage to the C++ members. A name changed here
// must change in those texts too, or loading reports an unknown type or field.
void RegisterTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.AddRecord<Cargo>("Cargo")
        .Field("weight", &Cargo::weight)
        .Field("label", &Cargo::label)
        .Field("origin", &Cargo::origin);
    registry.Add<Digger, Engine::Behaviour>("Digger")
        .Field("speed", &Digger::speed)
        .Field("label", &Digger::label)
        .Field("kind", &Digger::kind)
        .Field("offset", &Digger::offset)
        .Field("levels", &Digger::levels)
        .Field("cargo", &Digger::cargo)
        .Field("target", &Digger::target)
        .Field("partner", &Digger::partner)
        .Method("Hit", &Digger::Hit)
        .Method("Rename", &Digger::Rename)
        .Method("Reset", &Digger::Reset);
    registry.Add<DiggerConfig, Engine::ScriptableObject>("DiggerConfig")
        .Field("maxDiggers", &DiggerConfig::maxDiggers)
        .Field("title", &DiggerConfig::title);
}

// The order gives the build index: Boot is 0 and is the one LoadFirstScene opens.
constexpr const char* kBuild = R"({"scenes": ["Boot", "Map"]})";

// Ids are shared by objects (1, 2) and components (10, 11). The Worker refers to 11 before the
// Helper is described, so references cannot be settled in a single pass from top to bottom. Shaft
// is an inactive object, while Helper is an active object with a disabled component.
constexpr const char* kBoot = R"({
  "name": "Boot",
  "objects": [
    {"name": "Site", "id": 1, "position": [1, 2, 3], "children": [
      {"name": "Shaft", "id": 2, "active": false}
    ]},
    {"name": "Worker", "components": [
      {"type": "Digger", "id": 10, "fields": {
        "speed": 2.5, "label": "first", "kind": "Camp", "offset": [0, 1, 0],
        "levels": [1, 2, 3], "target": {"ref": 2}, "partner": {"ref": 11},
        "cargo": {"weight": 7, "label": "gold", "origin": {"ref": 1}}}}
    ]},
    {"name": "Helper", "components": [{"type": "Digger", "id": 11, "enabled": false}]}
  ]
})";

// Has no name of its own, yet the loaded scene is expected to be called "Map".
constexpr const char* kMap = R"({"objects": [{"name": "MapRoot"}]})";

class SceneTest : public TestHarness::EngineTest {
  protected:
    // Types and files are in place before the runtime starts, so any load a test asks for finds
    // both.
    void SetUp() override {
        RegisterTypes();
        EngineTest::SetUp();
        assets.Write("scenes/build.json", kBuild);
        assets.Write("scenes/Boot.json", kBoot);
        assets.Write("scenes/Map.json", kMap);
        // The Digger points at the Lid by id 2, inside the same template, so each copy must end up
        // with its own Lid.
        assets.Write("templates/Crate.json", R"({"objects": [{"name": "Crate", "id": 1,
            "children": [{"name": "Lid", "id": 2}],
            "components": [{"type": "Digger", "fields": {"target": {"ref": 2}, "speed": 4}}]}]})");
        // Sets one of the two fields; the title is left to its default.
        assets.Write("Resources/Config/Diggers.json",
                     R"({"type": "DiggerConfig", "fields": {"maxDiggers": 9}})");
        StartRuntime({.assetsFolder = assets.path()});
    }
    // GoogleTest builds a new fixture for each test, so a Boot.json overwritten by one test
    // belongs to that test's own folder object.
    TestHarness::TempFolder assets;
};

TEST_F(SceneTest, LoadsObjectsComponentsFieldsAndReferences) {
    runtime().LoadFirstScene();
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Boot");
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().buildIndex(), 0);

    auto* worker = Engine::GameObject::Find("Worker");
    ASSERT_NE(worker, nullptr);
    auto* digger = worker->GetComponent<Digger>();
    ASSERT_NE(digger, nullptr);
    EXPECT_FLOAT_EQ(digger->speed, 2.5f);
    EXPECT_EQ(digger->kind, Kind::Camp);
    EXPECT_EQ(digger->levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(digger->cargo.weight, 7);
    // The reference inside the nested record leads to the same object as a search by name.
    EXPECT_EQ(digger->cargo.origin.get(), Engine::GameObject::Find("Site"));
    ASSERT_TRUE(digger->target);
    EXPECT_EQ(digger->target->name(), "Shaft");
    // An inactive object can still be the target of a reference.
    EXPECT_FALSE(digger->target->activeInHierarchy());
    ASSERT_TRUE(digger->partner);
    EXPECT_FALSE(digger->partner->enabled());
    // References are in place before anything awakes.
    EXPECT_EQ(digger->awakenWith, (std::vector<std::string>{"Helper"}));
    EXPECT_NEAR(Engine::GameObject::Find("Site")->transform()->position().z, 3.0f, 1e-6);
}

TEST_F(SceneTest, MalformedFilesNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* path;
        // A part of the expected message, searched for as a substring; the path, by contrast, must
        // match exactly.
        const char* problem;
    };
    // Paths name members and array positions from the root: the misspelt member of the first
    // object is "/objects/0/nmae". A lone "/" stands for the whole document.
    const std::vector<Case> cases = {
        {R"({"objects": [ {"name": "a",] })", "/", "invalid JSON at line 1"},
        {R"({"objects": {}})", "/objects", "expected an array"},
        {R"({"objects": [], "extra": 1})", "/extra", "unknown member"},
        {R"({"objects": [{"nmae": "x"}]})", "/objects/0/nmae", "unknown member"},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type",
         "unknown component type"},
        {R"({"objects": [{"components": [{"type": "Digger", "fields": {"speed": "fast"}}]}]})",
         "/objects/0/components/0/fields/speed", "expected a number"},
        {R"({"objects": [{"components": [{"type": "Digger", "fields": {"sped": 1}}]}]})",
         "/objects/0/components/0/fields/sped", "unknown field"},
        {R"({"objects": [{"components": [{"type": "Digger", "fields": {"target": {"ref": 9}}}]}]})",
         "/objects/0/components/0/fields/target/ref", "no object or component with id 9"},
        {R"({"objects": [{"id": 1, "children": [{"id": 1}]}]})", "/objects/0/children/0/id",
         "used twice"},
        {R"({"objects": [{"components": [{"type": "Digger", "fields": {"kind": "Lake"}}]}]})",
         "/objects/0/components/0/fields/kind", "unknown enumeration value"},
        {R"({"objects": [{"components": [{"type": "Digger", "fields": {"cargo": {"weight": 1.5}}}]}]})",
         "/objects/0/components/0/fields/cargo/weight", "expected an integer"},
    };
    for (const auto& c : cases) {
        assets.Write("scenes/Boot.json", c.text);
        try {
            // LoadNow throws to its caller, so the error can be caught here without stepping a
            // frame.
            runtime().scenes().LoadNow("Boot", Engine::LoadSceneMode::Single);
            // Notes the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Engine::AssetError& error) {
            EXPECT_EQ(error.file(), "scenes/Boot.json") << c.text;
            // The std::string makes this a comparison of text; two const char pointers would be
            // compared by address. The "/" of the table becomes the empty path that the error
            // carries for the root.
            EXPECT_EQ(error.path(), c.path == std::string("/") ? "" : c.path) << c.text;
            EXPECT_NE(error.problem().find(c.problem), std::string::npos)
                << c.text << " gave " << error.what();
        }
        // Many of the cases fail inside a Digger's fields or references, and even then no
        // half-built component may be found.
        EXPECT_EQ(Engine::FindObjectOfType<Digger>(), nullptr) << "nothing left behind";
    }
}

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    runtime().LoadFirstScene();
    auto* keeper = Engine::GameObject::Create("Keeper");
    Engine::DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed; a plain pointer could not be tested after
    // the load.
    Engine::Ref<Engine::GameObject> site(Engine::GameObject::Find("Site"));

    Engine::SceneManager::LoadScene("Map");
    EXPECT_TRUE(site) << "a plain load happens at the end of the frame";
    Step();
    EXPECT_FALSE(site);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Map");
    EXPECT_NE(Engine::GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(Engine::GameObject::Find("MapRoot"), nullptr);

    // Adds Boot beside Map without making it the active scene. The count is then 2: the persistent
    // scene that holds Keeper is not in it.
    Engine::SceneManager::LoadScene("Boot", Engine::LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(Engine::SceneManager::sceneCount(), 2);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Map");
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    auto operation = Engine::SceneManager::LoadSceneAsync("Map");
    // Set before the first step; otherwise the load would be free to activate as soon as it was
    // ready.
    operation->SetAllowSceneActivation(false);
    int completions = 0;
    operation->completed.Listen([&completions](Engine::AsyncOperation&) { ++completions; });
    EXPECT_FLOAT_EQ(operation->progress(), 0.0f);
    Step();
    // A load held back from activating stops at 0.9, and further frames neither finish it nor
    // create its objects.
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    Step(3);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(Engine::GameObject::Find("MapRoot"), nullptr);
    operation->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(operation->isDone());
    // Listeners hear of the end once, not once per frame.
    EXPECT_EQ(completions, 1);
    EXPECT_NE(Engine::GameObject::Find("MapRoot"), nullptr);

    // An unknown scene still yields an operation, already done and carrying an error, so the
    // caller has something to examine without waiting.
    auto missing = Engine::SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->error().empty());
}

TEST_F(SceneTest, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    runtime().LoadFirstScene();
    auto* original = Engine::GameObject::Find("Worker")->GetComponent<Digger>();
    // Given a component, Instantiate copies the whole object that holds it and returns the
    // matching component of the copy.
    auto* copy = Engine::Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->gameObject()->name(), "Worker(Clone)");
    EXPECT_FLOAT_EQ(copy->speed, 2.5f);
    EXPECT_EQ(copy->levels, original->levels);
    // The partner sits on Helper, outside the copied tree, so original and copy share it.
    EXPECT_EQ(copy->partner.get(), original->partner.get()) << "outside references stay";

    auto* crate = Engine::Resources::LoadTemplate("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(Engine::GameObject::Find("Crate"), nullptr) << "templates are not in any scene";
    // Two copies of one template show that the inner reference is worked out anew for each: the
    // first copy's target lies under the first, the second's under the second.
    auto* first = Engine::Instantiate(*crate);
    auto* second = Engine::Instantiate(*crate);
    auto* firstDigger = first->GetComponent<Digger>();
    auto* secondDigger = second->GetComponent<Digger>();
    ASSERT_TRUE(firstDigger->target);
    EXPECT_EQ(firstDigger->target->transform()->parent(), first->transform());
    EXPECT_EQ(secondDigger->target->transform()->parent(), second->transform());
    // The copy awoke exactly once, and no earlier entry came over from the template.
    EXPECT_EQ(firstDigger->awakenWith.size(), 1u);
    EXPECT_TRUE(first->activeInHierarchy());
}

TEST_F(SceneTest, InstantiateKeepsSiblingOrderAtEveryDepth) {
    auto* root = Engine::GameObject::Create("root");
    // Children are appended as they are attached, so the order under root is a, b, c.
    for (const char* name : {"a", "b", "c"}) {
        Engine::GameObject::Create(name)->transform()->SetParent(root->transform());
    }
    for (const char* name : {"a1", "a2"}) {
        Engine::GameObject::Create(name)->transform()->SetParent(root->transform()->GetChild(0));
    }
    // Lists the direct children only, so each depth needs a call of its own.
    const auto names = [](const Engine::Transform* node) {
        std::vector<std::string> children;
        for (const auto* child : node->children()) {
            children.push_back(child->name());
        }
        return children;
    };
    auto* copy = Engine::Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(names(copy->transform()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(names(copy->transform()->GetChild(0)), (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(SceneTest, OnlyThePersistentSceneIsLeftOutOfTheCount) {
    runtime().LoadFirstScene();
    Engine::DontDestroyOnLoad(Engine::GameObject::Create("Keeper"));
    EXPECT_EQ(Engine::SceneManager::sceneCount(), 1);
    // A scene that merely has this name is counted like any other: the persistent scene cannot be
    // told apart by its name.
    const auto named = Engine::SceneManager::CreateScene("DontDestroyOnLoad");
    EXPECT_EQ(Engine::SceneManager::sceneCount(), 2);
    EXPECT_EQ(Engine::SceneManager::GetSceneAt(1), named);
    // Indices 0 and 1 are taken, so 2 is past the end and gives an invalid scene.
    EXPECT_FALSE(Engine::SceneManager::GetSceneAt(2).IsValid());
}

TEST_F(SceneTest, SettingsAssetsLoadByPathWithDefaultsWhenAbsent) {
    auto* config = Engine::Resources::Load<DiggerConfig>("Config/Diggers");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->maxDiggers, 9);
    EXPECT_EQ(config->title, "default");
    // A second load gives back the same object, so a change made through one pointer is seen
    // through the other.
    EXPECT_EQ(Engine::Resources::Load<DiggerConfig>("Config/Diggers"), config);

    // A missing file gives an object with the class defaults instead of null. Only Exists tells
    // the two situations apart, and it still says no after the load.
    auto* absent = Engine::Resources::Load<DiggerConfig>("Config/Missing");
    ASSERT_NE(absent, nullptr);
    EXPECT_EQ(absent->maxDiggers, 3);
    EXPECT_FALSE(Engine::Resources::Exists("Config/Missing"));
    // The file really is there, one level above Resources, so the answer depends on the path being
    // refused and not on the file being absent.
    assets.Write("outside.json", R"({"type": "DiggerConfig", "fields": {"maxDiggers": 1}})");
    EXPECT_FALSE(Engine::Resources::Exists("../outside")) << "paths stay inside Resources";
}

TEST_F(SceneTest, MessagesByNameReachRegisteredMethods) {
    runtime().LoadFirstScene();
    auto* site = Engine::GameObject::Find("Site");
    auto* worker = Engine::GameObject::Find("Worker");
    // Puts the Worker below Site, so that a broadcast from Site travels down to its Digger.
    worker->transform()->SetParent(site->transform());
    auto* digger = worker->GetComponent<Digger>();

    // The amounts add up: 3 sent directly and 2 broadcast from above make 5.
    worker->SendMessage("Hit", 3);
    site->BroadcastMessage("Hit", 2);
    EXPECT_EQ(digger->hits, 5);
    worker->SendMessage("Rename", std::string("renamed"));
    EXPECT_EQ(digger->label, "renamed");
    // The method is found but its argument is of the wrong type, so it is not called: hits stays
    // at 5 and an error is logged.
    worker->SendMessage("Hit", std::string("not a number"));
    EXPECT_EQ(digger->hits, 5);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "does not fit"));
    worker->SendMessage("Missing");
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "SendMessage Missing has no receiver!"));
    worker->SendMessage("Reset");
    EXPECT_EQ(digger->hits, 0);
}

}  // namespace

namespace {

// As a scene comes alive, an Awake already finds the objects that awake after it (the game's
// managers are found and started by one object's Awake), never the inactive ones.
TEST_F(SceneTest, AnAwakeFindsTheSceneObjectsThatAwakeAfterIt) {
    runtime().scenes().LoadNow("Boot", Engine::LoadSceneMode::Single);
    auto* worker = Engine::GameObject::Find("Worker")->GetComponent<Digger>();
    ASSERT_NE(worker, nullptr);
    // The Helper's component is disabled on an active object and still counts. A result of 1 would
    // mean that the Worker awoke before the Helper could be found.
    EXPECT_EQ(worker->diggersSeenAtAwake, 2u) << "its own and the later Helper's";
}

}  // namespace

/*
 * Checks typed lookups in an asset bundle and events that carry one argument. The bundle is a
 * temporary folder holding one encoded image, and each lookup reports through both its return
 * value and an out parameter, so the tests look at both. The events are invoked with listener
 * lambdas and with persistent calls, which name a method on a receiver component.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/graphics/Texture.h"
#include "sdk/toolkit/Extensions/ArgumentEvents.h"
#include "sdk/toolkit/Extensions/AssetBundleExtensions.h"

namespace {

namespace AssetBundleExtensions = Vorlin::Tools::Extensions::AssetBundleExtensions;
using Engine::TextAsset;
using Engine::Texture2D;

// Records each call as text, so one vector shows which methods ran, in what order and with which
// argument.
class Receiver final : public Engine::Behaviour {
  public:
    std::vector<std::string> calls;
    void Take(int value) { calls.push_back("Take " + std::to_string(value)); }
    void Ping() { calls.push_back("Ping"); }
};

class BundlesAndEventsTest : public TestHarness::EngineTest {};

TEST_F(BundlesAndEventsTest, TryGetObjectTellsPresenceFromType) {
    TestHarness::TempFolder folder;
    const auto png = *Texture2D(2, 2).EncodeToPNG();
    // The file has an extension, yet the lookups below use the bare name "banner".
    folder.Write("bundle/banner.png", std::string(png.begin(), png.end()));
    auto bundle = Engine::AssetBundle::LoadFromFile(folder.path() / "bundle");
    ASSERT_NE(bundle, nullptr);

    std::shared_ptr<Texture2D> texture;
    EXPECT_TRUE(AssetBundleExtensions::TryGetObject(bundle.get(), "banner", texture));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 2);

    // The pointer starts out non-null so that the null check proves the lookup overwrote it. The
    // return value alone does not mean that there is an object to use.
    std::shared_ptr<TextAsset> text = std::make_shared<TextAsset>("old", "");
    EXPECT_TRUE(AssetBundleExtensions::TryGetObject(bundle.get(), "banner", text));
    EXPECT_EQ(text, nullptr);  // held, but of another type
    text = std::make_shared<TextAsset>("old", "");
    EXPECT_FALSE(AssetBundleExtensions::TryGetObject(bundle.get(), "absent", text));
    EXPECT_EQ(text, nullptr);
    // The texture still holds the image from the first lookup, so this shows that a null bundle
    // clears the out parameter too.
    EXPECT_FALSE(AssetBundleExtensions::TryGetObject(nullptr, "banner", texture));
    EXPECT_EQ(texture, nullptr);

    std::shared_ptr<Engine::AssetBundleRequest> request;
    EXPECT_TRUE(AssetBundleExtensions::TryGetObjectAsync(bundle.get(), "banner", request));
    ASSERT_NE(request, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Texture2D>(request->asset()), nullptr);
    EXPECT_FALSE(AssetBundleExtensions::TryGetObjectAsync(bundle.get(), "absent", request));
    EXPECT_EQ(request, nullptr);
}

TEST_F(BundlesAndEventsTest, OneArgumentEventsReachListenersAndPersistentCalls) {
    // Persistent calls hold method names as text; this registration ties those names to the member
    // functions.
    Engine::TypeRegistry::Global()
        .Add<Receiver, Engine::Behaviour>("ArgumentEventReceiver")
        .Method("Take", &Receiver::Take)
        .Method("Ping", &Receiver::Ping);
    auto* receiver = Engine::GameObject::Create("Receiver")->AddComponent<Receiver>();

    Shell::Tools::Extensions::IntEvent onCount;
    // Without a stored argument the call receives the invoked value, 3; with one, the stored 5 is
    // used instead. They run in list order.
    onCount.persistentCalls().push_back({receiver, "Take", std::nullopt});
    onCount.persistentCalls().push_back({receiver, "Take", Engine::PersistentArgument(5)});
    int heard = 0;
    onCount.AddListener([&heard](const int& value) { heard = value; });
    onCount.Invoke(3);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Take 3", "Take 5"}));
    EXPECT_EQ(heard, 3);

    // A value that a method cannot take is passed to listeners only.
    Shell::Tools::Extensions::ListVector3Event onPath;
    onPath.persistentCalls().push_back({receiver, "Ping", std::nullopt});
    std::vector<glm::vec3> path;
    const auto id =
        onPath.AddListener([&path](const std::vector<glm::vec3>& value) { path = value; });
    onPath.Invoke({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(path.size(), 2u);
    EXPECT_EQ(receiver->calls.back(), "Ping");
    EXPECT_TRUE(onPath.RemoveListener(id));
    // An empty list would set the path to size 0 if the removed listener still ran.
    onPath.Invoke({});
    EXPECT_EQ(path.size(), 2u);

    Shell::Tools::Extensions::SceneObjectEvent onPick;
    Engine::GameObject* picked = nullptr;
    onPick.AddListener([&picked](Engine::GameObject* const& value) { picked = value; });
    onPick.Invoke(receiver->gameObject());
    EXPECT_EQ(picked, receiver->gameObject());
}

}  // namespace

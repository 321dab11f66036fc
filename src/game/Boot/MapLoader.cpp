/*
 * Picks the map to start on, loads it behind a loading screen and later switches maps on request.
 * Awake settles _sceneIndex from the save and then starts FirstLoad; LoadNewMap changes and stores
 * the index before SwitchMap loads it. Both coroutines publish their operation in loading_, which
 * isLoading reads to turn away overlapping requests, and withdraw it through Forget.
 */
#include "game/Boot/MapLoader.h"

#include <exception>
#include <string>

#include "game/Screens/ShopPacks.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/services/Monetization/MonetizationManager.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::Monetization::MonetizationManager;

void Show(const Engine::Ref<Engine::GameObject>& screen, bool shown) {
    if (screen) {
        screen->SetActive(shown);
    }
}

}  // namespace

int MapLoader::Close() {
    // Hashed on the first call and kept, so later switches reuse the id.
    static const int close = Engine::Animator::StringToHash("Close");
    return close;
}

bool MapLoader::isLoading() const {
    return loading_ && !loading_->isDone();
}

// Compares identity, not completion: isLoading turns false as soon as an operation is done, so a
// new switch can store its own operation before the older coroutine resumes and gets here.
void MapLoader::Forget(const std::shared_ptr<Engine::AsyncOperation>& operation) {
    if (loading_ == operation) {
        loading_.reset();
    }
}

bool MapLoader::IsDeveloperScene(const std::string& name) {
    return name == "GameToolsCheck";
}

bool MapLoader::IsServiceScene(const std::string& name) {
    return name == "CrossPromoInterstitial";
}

// The first non-map scene ends the range, so a map placed after it would be refused. With
// bootstrap, two maps and GameToolsCheck at index 3 this gives 3, and maps are 1 and 2; with the
// bootstrap alone it gives 1 and no index is a map.
int MapLoader::MapsEnd() {
    const int count = Engine::SceneManager::sceneCountInBuildSettings();
    for (int index = 1; index < count; ++index) {
        const std::string name = Engine::SceneManager::GetSceneNameByBuildIndex(index);
        if (IsDeveloperScene(name) || IsServiceScene(name)) {
            return index;
        }
    }
    return count;
}

bool MapLoader::IsMapIndex(int index) {
    return index >= 1 && index < MapsEnd();
}

void MapLoader::Awake() {
    Engine::DontDestroyOnLoad(gameObject());
    // Before the store can deliver a purchase paid in an earlier run.
    ShopPacks::InstallReplayedPurchaseHook();
    // Nothing waits for the front: the first load only polls whether it is ready.
    MonetizationManager::Instance().Init().Catch(
        [](const std::exception_ptr& error) { Engine::Debug::LogException(error); });
    // Must precede FirstLoad, which loads whatever _sceneIndex holds.
    PatchData();
    StartCoroutine(FirstLoad());
}

void MapLoader::PatchData() {
    const int stored = DataSave::Get<int>(LastLoadedSceneKey, 1);
    // The build list can be shorter than when the index was saved. Only the member falls back to
    // 1; the saved value stays as it is.
    if (!IsMapIndex(stored)) {
        Engine::Debug::LogWarning("The stored map index " + std::to_string(stored) +
                                  " is not a map of this build; the first map loads instead");
        _sceneIndex = 1;
        return;
    }
    _sceneIndex = stored;
}

Engine::Routine MapLoader::FirstLoad() {
    Show(_firstLoadingScreen, true);
    readinessPolls_ = 0;
    // The check comes before each wait: a front ready at once costs no wait.
    while (!MonetizationManager::Instance().IsCorrectlyInit() &&
           readinessPolls_ < MaxReadinessPolls) {
        ++readinessPolls_;
        co_await Engine::WaitForSeconds{ReadinessPollSeconds};
    }
    co_await Engine::WaitForSecondsRealtime{FirstLoadRealSeconds};
    // The local handle keeps this load's identity for Forget, even if loading_ is replaced
    // meanwhile.
    const auto operation = Engine::SceneManager::LoadSceneAsync(_sceneIndex);
    loading_ = operation;
    co_await operation;
    Forget(operation);
    Show(_firstLoadingScreen, false);
}

void MapLoader::LoadNewMap(int index) {
    if (!IsMapIndex(index)) {
        Engine::Debug::LogError("LoadNewMap: build index " + std::to_string(index) +
                                " is not a map (maps are 1 to " + std::to_string(MapsEnd() - 1) +
                                ")");
        return;
    }
    // Comes before the screen, the index and the save are touched, so an ignored request leaves
    // the running load's state alone.
    if (isLoading()) {
        Engine::Debug::LogWarning("LoadNewMap: a map is loading already; the request for map " +
                                  std::to_string(index) + " is ignored");
        return;
    }
    Show(_switchMapLoadingScreen, true);
    _sceneIndex = index;
    // Stored before the load starts: a run that ends during the switch starts on the new map.
    DataSave::Set(LastLoadedSceneKey, index);
    StartCoroutine(SwitchMap());
}

Engine::Routine MapLoader::SwitchMap() {
    const auto operation = Engine::SceneManager::LoadSceneAsync(_sceneIndex);
    loading_ = operation;
    while (!operation->isDone()) {
        co_await Engine::NextFrame{};
    }
    Forget(operation);
    // The screen is not hidden here: the trigger starts its closing animation, whose end event
    // does that. Without an animator this step is skipped.
    if (_animator) {
        _animator->SetTrigger(Close());
    }
}

}  // namespace Dunmere

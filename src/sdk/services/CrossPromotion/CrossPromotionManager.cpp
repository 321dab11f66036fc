/*
 * Prepares promotions ahead of time and shows them on request. Init loads the app list of each
 * format, and PrepareFormat draws an app and a creative, then registers an image manager at once
 * or a video manager after the file is downloaded and the player prepared. Everything meets in
 * process-wide maps keyed by an id made of slug, format and creative, which the showing methods
 * look up. Start has to claim the instance first, and OnDestroy takes this object's entries out
 * again. A show request that finds nothing prepared starts Init again for a later attempt.
 */
#include "sdk/services/CrossPromotion/CrossPromotionManager.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/web/HttpRequest.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/services/Analytics/Events/AdsEvents.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

using Tools::LogSource;
using Tools::ShellLog;
namespace fs = std::filesystem;

namespace {

struct ManagerState {
    Engine::Ref<CrossPromotionManager> instance;
    // Keyed by the concatenated id; an entry here is what makes a promotion showable.
    std::map<std::string, std::unique_ptr<ICrossPromotionUIManager>> uiInstances;
    // Format name to the ids of videos whose player finished preparing; image promotions are not
    // listed.
    std::map<std::string, std::vector<std::string>> idsPerFormats;
    // Format name to the creative chosen last. Ids and file names are derived from it, so changing
    // an entry changes the id computed for every model of that format.
    std::map<std::string, std::string> currentCreatives;
};
using State = Tools::ProcessState<ManagerState>;

std::runtime_error Refusal(const std::string& message) {
    return std::runtime_error(message);
}

}  // namespace

// --- Process-wide maps ---

std::map<std::string, std::unique_ptr<ICrossPromotionUIManager>>&
CrossPromotionManager::CrossPromoUIInstances() {
    return State::Get().uiInstances;
}

std::map<std::string, std::vector<std::string>>& CrossPromotionManager::CrossPromoIdsPerFormats() {
    return State::Get().idsPerFormats;
}

std::map<std::string, std::string>&
CrossPromotionManager::CrossPromoCurrentCreativesIdBeforeInit() {
    return State::Get().currentCreatives;
}

// Returns null, with a warning in the log, until Start has run on a component, so callers have to
// test the result.
CrossPromotionManager* CrossPromotionManager::Instance() {
    if (auto* manager = State::Get().instance.get()) {
        return manager;
    }
    ShellLog::LogWarning(LogSource::CrossPromotion,
                         "The CrossPromotionManager component is missing from the scene");
    return nullptr;
}

// --- Life ---

void CrossPromotionManager::Start() {
    auto& state = State::Get();
    if (state.instance && state.instance.get() != this) {
        // A second component removes itself. Its OnDestroy then sees that it is not the registered
        // instance and leaves the shared maps untouched.
        Engine::Destroy(gameObject());
        return;
    }
    state.instance = this;
    Engine::DontDestroyOnLoad(gameObject());
    Init(preloadFormats)
        .Done([] {},
              [](const std::exception_ptr& error) {
                  ShellLog::LogWarning(LogSource::CrossPromotion, Engine::ExceptionMessage(error));
              });
}

void CrossPromotionManager::OnDestroy() {
    auto& state = State::Get();
    if (state.instance.get() != this) {
        return;
    }
    // The players are this object's components: the UI managers over them go too.
    for (const auto& id : registeredIds_) {
        // The id has to leave both maps: one left in idsPerFormats could still be drawn by
        // GetRandomLocalCrossPromo although no manager answers to it.
        state.uiInstances.erase(id);
        for (auto& [format, ids] : state.idsPerFormats) {
            std::erase(ids, id);
        }
    }
    registeredIds_.clear();
    players_.clear();
    state.instance.Reset();
}

// --- Names and paths ---

bool CrossPromotionManager::IsSafeNamePart(const std::string& part) {
    return !part.empty() && part.find("..") == std::string::npos &&
           part.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           !fs::path(part).is_absolute() && !(part.size() > 1 && part[1] == ':');
}

std::optional<std::string> CrossPromotionManager::GetConcatenateCrossPromoIdBeforeInit(
    const CrossPromotionModelRef& model) {
    if (!model) {
        return std::nullopt;
    }
    const auto& creatives = State::Get().currentCreatives;
    const auto found = creatives.find(model->AdsFormat());
    if (found == creatives.end()) {
        return std::nullopt;
    }
    // Slug "runner", format "F" and creative "12" give "runner$F$12". The creative comes from the
    // map and not from the model, so it has to be chosen before this is called.
    return model->Slug() + "$" + model->AdsFormat() + "$" + found->second;
}

std::optional<fs::path> CrossPromotionManager::GetCrossPromoLocalPath(
    const CrossPromotionModelRef& model) {
    const auto& creatives = State::Get().currentCreatives;
    if (!model) {
        return std::nullopt;
    }
    const auto found = creatives.find(model->AdsFormat());
    if (found == creatives.end() || !IsSafeNamePart(model->Slug()) ||
        !IsSafeNamePart(model->AdsFormat()) || !IsSafeNamePart(found->second)) {
        return std::nullopt;
    }
    // The file name is the id plus ".mp4", which lets SearchLocalCreative recover slug and
    // creative by splitting at the dollar signs.
    return Engine::Application::persistentDataPath() / MEDIA_FOLDER /
           (model->Slug() + "$" + model->AdsFormat() + "$" + found->second + ".mp4");
}

CrossPromotionModelRef CrossPromotionManager::GetCurrentCrossPromoModelBeforeInit(
    CROSSPROMOTION_FORMAT format) {
    const auto& promotions = CrossPromotionController::promotions();
    const auto found = promotions.find(FormatTypeText(format));
    return found == promotions.end() ? CrossPromotionModelRef() : found->second;
}

std::optional<std::string> CrossPromotionManager::GetRandomLocalCrossPromo(
    const std::string& formatName) {
    const auto& ids = State::Get().idsPerFormats;
    const auto found = ids.find(formatName);
    if (found == ids.end() || found->second.empty()) {
        return std::nullopt;
    }
    // The upper bound is exclusive: three ids give an index from 0 to 2. The empty list was turned
    // away above, so the range holds at least one value.
    const int k = Engine::Random::Range(0, static_cast<int>(found->second.size()));
    return found->second[static_cast<std::size_t>(k)];
}

// --- Preparing ---

Platform::Promise<void> CrossPromotionManager::Init(
    const std::vector<CROSSPROMOTION_FORMAT>& formats) {
    if (CrossPromotionController::HasNoAds()) {
        // With no-ads bought, preparing counts as done although nothing is loaded, so callers see
        // success and no error.
        return Platform::Promise<void>::Resolved();
    }
    Engine::Ref<CrossPromotionManager> self(this);
    return GamingCloud::ApplicationController::GetSelectedApplication(false).Then(
        [self, formats](const GamingCloud::ApplicationRef&) -> Platform::Promise<void> {
            if (!self) {
                return Platform::Promise<void>::Resolved();
            }
            std::vector<Platform::Promise<CrossPromotionList>> loads;
            for (const auto format : formats) {
                auto cached = self->CachedPromises.find(format);
                // A list that is loading or already loaded is shared, so repeated calls to Init do
                // not ask for it again. The draw in PrepareFormat is still made anew each time.
                if (cached != self->CachedPromises.end()) {
                    loads.push_back(cached->second);
                    continue;
                }
                auto load = CrossPromotionController::GetCrossPromos(format);
                // Stored before the failure handler is attached, so the handler has an entry to
                // erase even if it runs at once. Erasing it lets a later Init try the format
                // again.
                self->CachedPromises.insert_or_assign(format, load);
                load.Done([](const CrossPromotionList&) {},
                          [self, format](const std::exception_ptr&) {
                              if (self) {
                                  self->CachedPromises.erase(format);
                              }
                          });
                loads.push_back(load);
            }
            return Platform::All(loads).Then(
                [self, formats](const std::vector<CrossPromotionList>& lists) {
                    if (!self) {
                        return;
                    }
                    // Lists are matched to formats by position, so this depends on the results
                    // coming back in the order in which the loads were added.
                    for (std::size_t i = 0; i < formats.size() && i < lists.size(); ++i) {
                        self->PrepareFormat(formats[i], lists[i]);
                    }
                });
        });
}

void CrossPromotionManager::PrepareFormat(CROSSPROMOTION_FORMAT format,
                                          const CrossPromotionList& list) {
    if (list.empty()) {
        return;
    }
    // The draw also records the model as the current one of its format. When no app can be chosen
    // the model is empty, and the test for creatives below stops it.
    auto model = CrossPromotionController::GetRandomCrossPromo(list);
    if (!model || model->Creatives().empty() || !model->FormatConfig()) {
        return;
    }
    (void)format;
    auto& state = State::Get();
    // Written before the id is built, because the id and the local path both read the creative
    // from this map.
    state.currentCreatives[model->AdsFormat()] = model->GetRandomCreativeId();
    const auto id = GetConcatenateCrossPromoIdBeforeInit(model);
    if (!id) {
        return;
    }
    // Images need no local file or player, so their manager is registered immediately and under
    // the same kind of id.
    if (!model->FormatConfig()->IsVideo) {
        if (!state.uiInstances.contains(*id)) {
            state.uiInstances.emplace(*id, std::make_unique<CrossPromotionUIImageManager>(model));
            registeredIds_.push_back(*id);
        }
        return;
    }
    // This creative already has a manager, so neither a second download nor a second player is
    // started.
    if (state.uiInstances.contains(*id)) {
        return;
    }
    Engine::Ref<CrossPromotionManager> self(this);
    DownloadCrossPromoLocally(model).Done(
        [self, model] {
            if (self) {
                self->CreateVideoPlayer(model, true);
            }
        },
        [self, model](const std::exception_ptr& error) {
            ShellLog::LogError(LogSource::CrossPromotion, Engine::ExceptionMessage(error));
            if (!self) {
                return;
            }
            // The fallback after a failed download has two stages: first another creative of the
            // format that is already on disk, then streaming the original from its address when
            // none is found.
            self->SearchLocalCreative(model).Done(
                [self, model](const CrossPromotionModelRef& found) {
                    if (!self) {
                        return;
                    }
                    if (!found) {
                        self->CreateVideoPlayer(model, false);
                        return;
                    }
                    // The id is computed afresh because a successful search has switched the
                    // current creative of the format to the file it found. If that id has a
                    // manager already, there is nothing left to create.
                    const auto foundId = GetConcatenateCrossPromoIdBeforeInit(found);
                    if (foundId && !CrossPromoUIInstances().contains(*foundId)) {
                        self->CreateVideoPlayer(found, true);
                    }
                },
                [](const std::exception_ptr& searchError) {
                    ShellLog::LogWarning(LogSource::CrossPromotion,
                                         Engine::ExceptionMessage(searchError));
                });
        });
}

Platform::Promise<void> CrossPromotionManager::DownloadCrossPromoLocally(
    const CrossPromotionModelRef& model) {
    using Result = Platform::Promise<void>;
    const auto path = GetCrossPromoLocalPath(model);
    const auto& creatives = State::Get().currentCreatives;
    // A null model yields the end iterator, which then gives a null creative and is rejected below
    // without being dereferenced.
    const auto current = model ? creatives.find(model->AdsFormat()) : creatives.end();
    const auto creative = current != creatives.end() && model ? model->FindCreative(current->second)
                                                              : CrossPromotionCreativeRef();
    if (!creative) {
        static constexpr const char* missing =
            "The given key was not present in the dictionary in "
            "CrossPromoCurrentCreativesIdBeforeInit or crossPromoModel.Creatives";
        Engine::Debug::LogWarning(missing);
        return Result::Rejected(Refusal(missing));
    }
    if (!path) {
        // Reading current is valid here: a non-null creative proves that the map held an entry for
        // the format.
        return Result::Rejected(Refusal("Refused cross-promotion file name: " + model->Slug() +
                                        "$" + model->AdsFormat() + "$" + current->second));
    }
    std::error_code error;
    // The error code overload does not throw. If the folder cannot be made, the trouble shows up
    // later as a failed download or rename.
    fs::create_directories(path->parent_path(), error);
    // An existing target counts as the finished download, because only a checked body is ever
    // renamed to that name here. A different creative id gives a different name, so it is fetched
    // separately.
    if (fs::exists(*path, error)) {
        return Result::Resolved();
    }
    // The body goes to a file beside the target and replaces nothing until it is checked.
    fs::path partial = *path;
    // "runner$F$12.mp4" is fetched as "runner$F$12.mp4.download". Leftovers of an interrupted
    // attempt are removed before the request starts.
    partial += ".download";
    fs::remove(partial, error);
    auto request = Engine::HttpRequest::Get(creative->Url);
    request.SetTimeout(60);
    request.SetDownloadFile(partial);
    // The copy captured by finish and the one returned stand for the same promise, so settling it
    // in the handler reaches the caller.
    Result result;
    const auto operation = request.Send();
    // The checks run from transport to status to file, and the first problem found is the one
    // reported. A 404 reply with a body therefore fails on its status and its text is not stored
    // as a video.
    auto finish = [result, partial, target = *path](Engine::AsyncOperation& done) {
        auto& http = static_cast<Engine::HttpOperation&>(done);
        std::error_code fileError;
        std::string problem;
        if (http.result() != Engine::HttpResult::Success) {
            problem = http.error().empty() ? std::string("Download failed") : http.error();
        } else if (http.responseCode() < 200 || http.responseCode() > 299) {
            problem = Engine::WebErrors::HttpStatus(http.responseCode());
        } else if (!fs::is_regular_file(partial, fileError) ||
                   fs::file_size(partial, fileError) == 0) {
            problem = "Empty download: " + http.url();
        } else {
            fs::rename(partial, target, fileError);
            if (fileError) {
                problem = "Cannot store the download: " + fileError.message();
            }
        }
        if (!problem.empty()) {
            // A rejected body is deleted, so a failed attempt leaves no partial file behind for
            // the next one.
            fs::remove(partial, fileError);
            result.Reject(Refusal(problem));
            return;
        }
        std::string shown = target.string();
        // Only the logged text gets backslashes; the stored path is unchanged.
        std::replace(shown.begin(), shown.end(), '/', '\\');
        ShellLog::Log(LogSource::CrossPromotion, "Download saved to: " + shown + "\r\n");
        result.Resolve();
    };
    // An operation that is already done is finished directly instead of waiting for its completion
    // event; otherwise the same function runs when the event fires.
    if (operation->isDone()) {
        finish(*operation);
    } else {
        operation->completed.Connect(finish).Release();
    }
    return result;
}

Platform::Promise<CrossPromotionModelRef> CrossPromotionManager::SearchLocalCreative(
    const CrossPromotionModelRef& model) {
    using Result = Platform::Promise<CrossPromotionModelRef>;
    if (!model) {
        return Result::Resolved(nullptr);
    }
    const fs::path folder = Engine::Application::persistentDataPath() / MEDIA_FOLDER;
    std::vector<std::string> names;
    std::error_code error;
    // A missing folder sets the error and ends the loop before it begins, which leaves the list
    // empty and resolves to null.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) {
            continue;
        }
        const std::string name = it->path().filename().string();
        // Partial files also contain ".mp4" in their names, so the ending is tested separately to
        // keep them out.
        if (name.find(".mp4") != std::string::npos &&
            name.find(model->AdsFormat()) != std::string::npos && !name.ends_with(".download")) {
            names.push_back(name);
        }
    }
    if (names.empty()) {
        return Result::Resolved(nullptr);
    }
    // Directory order is unspecified; sorting makes a given random index stand for the same file
    // whenever the folder holds the same files.
    std::sort(names.begin(), names.end());
    const std::string name =
        names[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(names.size())))];
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const auto at = name.find('$', start);
        // "runner$F$12.mp4" splits into "runner", "F" and "12.mp4"; the last piece is added when
        // no further dollar sign is found.
        parts.push_back(
            name.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            break;
        }
        start = at + 1;
    }
    if (parts.size() < 3) {
        return Result::Resolved(nullptr);
    }
    const std::string slug = parts[0];
    std::string creativeId = parts[2];
    // Dropping the four characters of ".mp4" turns "12.mp4" back into the creative id "12".
    if (creativeId.ends_with(".mp4")) {
        creativeId.resize(creativeId.size() - 4);
    }
    const std::string formatName = model->AdsFormat();
    return CrossPromotionController::GetCrossPromos(model->AdsFormatEnum())
        .Then([slug, creativeId, formatName](const CrossPromotionList& list) {
            CrossPromotionModelRef found;
            for (const auto& entry : list) {
                // The file alone is not enough, since a model is needed to show it: the app must
                // still be in the format's list. If several entries match, the last one is kept.
                if (entry && entry->Slug() == slug && entry->AdsFormat() == formatName) {
                    found = entry;
                }
            }
            if (found) {
                // Makes the id and local path of the found model point at the file on disk.
                // Without a match the entry stays as it was, so the caller can still stream the
                // original creative.
                CrossPromoCurrentCreativesIdBeforeInit()[formatName] = creativeId;
            }
            return found;
        });
}

void CrossPromotionManager::CreateVideoPlayer(const CrossPromotionModelRef& crossPromoModel,
                                              bool useLocalVideo) {
    const auto id = GetConcatenateCrossPromoIdBeforeInit(crossPromoModel);
    // A null model gives no id, so the first test also protects the access to the format settings.
    if (!id || !crossPromoModel->FormatConfig()) {
        return;
    }
    std::string source;
    if (useLocalVideo) {
        const auto path = GetCrossPromoLocalPath(crossPromoModel);
        std::error_code error;
        // The source is settled before a component is added, so an absent file or creative returns
        // without leaving an unused player on the object.
        if (!path || !fs::exists(*path, error)) {
            return;
        }
        source = path->string();
    } else {
        if (Engine::Application::internetReachability() ==
            Engine::NetworkReachability::NotReachable) {
            return;
        }
        // The key is present, as the id above could not have been built without it, so the lookup
        // adds no empty entry.
        const auto creative = crossPromoModel->FindCreative(
            CrossPromoCurrentCreativesIdBeforeInit()[crossPromoModel->AdsFormat()]);
        if (!creative) {
            return;
        }
        source = creative->Url;
    }
    auto* player = gameObject()->AddComponent<Engine::VideoPlayer>();
    player->SetPlayOnAwake(false);
    player->SetSource(Engine::VideoSource::Url);
    player->SetUrl(source);
    player->SetIsLooping(crossPromoModel->FormatConfig()->DoesLoop);
    player->SetAspectRatio(Engine::VideoAspectRatio::Stretch);
    player->SetAudioOutputMode(Engine::VideoAudioOutputMode::Direct);
    if (crossPromoModel->FormatConfig()->DisableSound) {
        player->SetDirectAudioMute(0, true);
    }
    player->Stop();
    player->Prepare();
    players_.emplace_back(player);
    // Nothing is registered yet: the id becomes showable only once the coroutine sees the player
    // prepared.
    StartCoroutine(PrepareRoutine(player, crossPromoModel, *id));
}

// Parameters are taken by value because the coroutine outlives the call in CreateVideoPlayer;
// references to that function's locals would dangle after the first wait.
Engine::Routine CrossPromotionManager::PrepareRoutine(Engine::Ref<Engine::VideoPlayer> player,
                                                      CrossPromotionModelRef model,
                                                      std::string id) {
    // Real time is used so that the timeout still runs out while the game's time scale is 0, as it
    // is during an interstitial.
    const double deadline = Engine::Time::realtimeSinceStartupAsDouble() + prepareTimeout;
    // Only trivially destructible captures: GCC 12 destroys the awaited temporary twice.
    co_await Engine::WaitUntil{[&player, deadline] {
        return !player || player->isPrepared() || !player->lastError().empty() ||
               Engine::Time::realtimeSinceStartupAsDouble() >= deadline;
    }};
    // A destroyed player, a player error and the timeout all end here. A player that still exists
    // is taken out of the list and destroyed, and the id stays unregistered.
    if (!player || !player->isPrepared()) {
        ShellLog::LogWarning(LogSource::CrossPromotion, "Video not prepared:", id,
                             player ? player->lastError() : std::string("player gone"));
        if (player) {
            std::erase(players_, player);
            Engine::Destroy(player.get());
        }
        co_return;
    }
    // Preparing leaves the video paused at its first frame, ready to be shown from the beginning.
    player->Pause();
    player->SetFrame(0);
    auto& state = State::Get();
    if (!state.uiInstances.contains(id)) {
        // Created for the first video and then passed to each video manager made here, so they
        // share one render target.
        if (!texture) {
            texture = std::make_shared<Engine::RenderTexture>(404, 434);
        }
        state.uiInstances.emplace(
            id, std::make_unique<CrossPromotionUIVideoManager>(model, player.get(), texture));
        registeredIds_.push_back(id);
    }
    // From here on GetRandomLocalCrossPromo can pick this video for its format.
    state.idsPerFormats[model->AdsFormat()].push_back(id);
}

// --- Showing ---

bool CrossPromotionManager::IsCrossPromoReady(CROSSPROMOTION_FORMAT crossPromoFormat,
                                              const CrossPromotionModelRef& crossPromoModel) {
    if (CrossPromotionController::HasNoAds()) {
        return false;
    }
    const auto model =
        crossPromoModel ? crossPromoModel : GetCurrentCrossPromoModelBeforeInit(crossPromoFormat);
    if (!model) {
        return false;
    }
    const auto id = GetConcatenateCrossPromoIdBeforeInit(model);
    if (!id) {
        return false;
    }
    const auto& table = FormatTable();
    const auto descriptor = table.find(crossPromoFormat);
    const bool isVideo = descriptor != table.end() && descriptor->second.isVideo;
    // Only video formats need a registered manager to count as ready. For other formats, and for
    // those absent from the table, having an id is enough.
    const bool videoMissing = isVideo && !CrossPromoUIInstances().contains(*id);
    if (crossPromoModel) {
        return !videoMissing;
    }
    // Without a given model, another prepared video of the format will do, even if the current
    // creative is still downloading. With one, only its own current creative counts.
    return GetRandomLocalCrossPromo(FormatTypeText(crossPromoFormat)).has_value() || !videoMissing;
}

Platform::Promise<CrossPromotionModelRef> CrossPromotionManager::CheckAndShowCrossPromo(
    CROSSPROMOTION_FORMAT crossPromoFormat, const std::string& location) {
    using Result = Platform::Promise<CrossPromotionModelRef>;
    auto ignore = [](const std::exception_ptr&) {};
    if (CrossPromotionController::HasNoAds()) {
        return Result::Rejected(Refusal("Cross promo disabled because of No Ads"));
    }
    const auto model = GetCurrentCrossPromoModelBeforeInit(crossPromoFormat);
    if (!model) {
        // Preparation starts in the background with its errors ignored, while this call is
        // rejected straight away; a later call can then succeed.
        Init(crossPromoFormat).Done([] {}, ignore);
        return Result::Rejected(Refusal("No cross promotions"));
    }
    const auto id = GetConcatenateCrossPromoIdBeforeInit(model);
    if (!id) {
        Init(crossPromoFormat).Done([] {}, ignore);
        return Result::Rejected(
            Refusal("No crossPromo id for format : " + std::string(EnumName(crossPromoFormat))));
    }
    // Whatever is visible goes first, so two promotions are not up together. This happens even
    // when the request is rejected further down.
    HideAllCrossPromos();
    if (IsCrossPromoReady(crossPromoFormat, model)) {
        return ShowCrossPromoPrintEvent(*id, location);
    }
    // The current creative is not ready, so an already prepared one of the same format stands in
    // for it.
    const auto picked = GetRandomLocalCrossPromo(model->AdsFormat());
    if (!picked) {
        Init(crossPromoFormat).Done([] {}, ignore);
        return Result::Rejected(Refusal("No crossPromo locally found"));
    }
    Engine::Ref<CrossPromotionManager> self(this);
    // Init may switch the current creative, but it removes no managers, so the id picked
    // beforehand can still be shown. If Init fails, its rejection passes on to the caller.
    return Init(crossPromoFormat).Then([self, picked, location]() -> Result {
        if (!self) {
            return Result::Rejected(Refusal("No crossPromo locally found"));
        }
        return self->ShowCrossPromoPrintEvent(*picked, location);
    });
}

Platform::Promise<CrossPromotionModelRef> CrossPromotionManager::ShowCrossPromoPrintEvent(
    const std::string& crossPromoId, const std::string& location) {
    auto& instances = CrossPromoUIInstances();
    const auto found = instances.find(crossPromoId);
    if (found == instances.end()) {
        return Platform::Promise<CrossPromotionModelRef>::Rejected(
            Refusal("No crossPromo locally found"));
    }
    // The event is sent only after showing has resolved with a model. A null model is passed on
    // without an event, and a rejection skips this step.
    return found->second->ShowCrossPromo(crossPromoId)
        .Then([location](const CrossPromotionModelRef& model) {
            if (model) {
                ExternalServices::Ads::AdsEvents::PrintCrossPromotion(*model, location);
            }
            return model;
        });
}

void CrossPromotionManager::HideAllCrossPromos() {
    for (auto& [id, manager] : CrossPromoUIInstances()) {
        manager->HideCrossPromo();
    }
}

void CrossPromotionManager::HideCrossPromo(const std::string& crossPromoId) {
    auto& instances = CrossPromoUIInstances();
    // An unknown id is ignored, so hiding a promotion that was never registered does no harm.
    if (const auto found = instances.find(crossPromoId); found != instances.end()) {
        found->second->HideCrossPromo();
    }
}

void CrossPromotionManager::ClickGoToStore(const CrossPromotionModelRef& crossPromoModel,
                                           const std::string& crossPromoId,
                                           Engine::GameObject* resumeOverlay) {
    auto& instances = CrossPromoUIInstances();
    // The click goes to the manager registered under the id; without one nothing opens and no
    // error is reported.
    if (const auto found = instances.find(crossPromoId); found != instances.end()) {
        found->second->ClickGoToStore(crossPromoModel, crossPromoId, resumeOverlay);
    }
}

}  // namespace Vorlin::Services::MetaGame::CrossPromotion

#pragma once
// CrossPromotionManager: the scene component that prepares the current promotion of each display
// format (drawn by weight, one creative chosen), downloads video creatives to the device and
// prepares a player for them ahead of time, keeps the UI manager of every prepared promotion and
// shows the current one to the views that ask.
//
// A promotion is named by its cross-promotion id, slug$format$creative; its video lives in the
// persistent data folder as "CrossPromoMedias/<id>.mp4". A slug, format or creative id that
// could leave that folder ("..", a slash or backslash, NUL, an absolute path) names no file:
// such a promotion is never downloaded or read from the device.
//
// The first manager to start is the one (later ones destroy their object); it survives scene
// loads. When it goes, its players and the UI managers over them go with it.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/video/VideoPlayer.h"
#include "platform/promise/Promise.h"
#include "sdk/services/CrossPromotion/CrossPromotionController.h"
#include "sdk/services/CrossPromotion/CrossPromotionUIManager.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

class CrossPromotionManager final : public Engine::Behaviour {
  public:
    static constexpr const char* MEDIA_FOLDER = "CrossPromoMedias";

    // --- set in the scene ---
    std::vector<CROSSPROMOTION_FORMAT> preloadFormats;
    // Seconds of real time a player may take to prepare before its creative counts as not ready.
    float prepareTimeout = 10.0f;
    // The render texture prepared videos play into (made at 404 x 434 when none is given).
    std::shared_ptr<Engine::RenderTexture> texture;

    std::map<CROSSPROMOTION_FORMAT, Platform::Promise<CrossPromotionList>> CachedPromises;

    // The registered manager; none (with a warning) when the scene has none.
    [[nodiscard]] static CrossPromotionManager* Instance();

    // Shared by the process: id -> UI manager; format name -> prepared ids; format name -> the
    // creative id chosen for its current model.
    [[nodiscard]] static std::map<std::string, std::unique_ptr<ICrossPromotionUIManager>>&
    CrossPromoUIInstances();
    [[nodiscard]] static std::map<std::string, std::vector<std::string>>& CrossPromoIdsPerFormats();
    [[nodiscard]] static std::map<std::string, std::string>&
    CrossPromoCurrentCreativesIdBeforeInit();

    [[nodiscard]] Platform::Promise<void> Init(const std::vector<CROSSPROMOTION_FORMAT>& formats);
    [[nodiscard]] Platform::Promise<void> Init(CROSSPROMOTION_FORMAT format) {
        return Init(std::vector<CROSSPROMOTION_FORMAT>{format});
    }
    [[nodiscard]] bool IsCrossPromoReady(CROSSPROMOTION_FORMAT crossPromoFormat,
                                         const CrossPromotionModelRef& crossPromoModel);
    [[nodiscard]] Platform::Promise<CrossPromotionModelRef> CheckAndShowCrossPromo(
        CROSSPROMOTION_FORMAT crossPromoFormat, const std::string& location);
    void HideAllCrossPromos();
    void HideCrossPromo(const std::string& crossPromoId);
    void ClickGoToStore(const CrossPromotionModelRef& crossPromoModel,
                        const std::string& crossPromoId, Engine::GameObject* resumeOverlay);

    void CreateVideoPlayer(const CrossPromotionModelRef& crossPromoModel, bool useLocalVideo);
    [[nodiscard]] static std::optional<std::string> GetConcatenateCrossPromoIdBeforeInit(
        const CrossPromotionModelRef& model);
    // The local video file, or none when the id is missing or would leave the media folder.
    [[nodiscard]] static std::optional<std::filesystem::path> GetCrossPromoLocalPath(
        const CrossPromotionModelRef& model);
    // Downloads the current creative's video once; a failed download leaves no file.
    [[nodiscard]] Platform::Promise<void> DownloadCrossPromoLocally(
        const CrossPromotionModelRef& model);
    [[nodiscard]] Platform::Promise<CrossPromotionModelRef> SearchLocalCreative(
        const CrossPromotionModelRef& model);
    [[nodiscard]] static CrossPromotionModelRef GetCurrentCrossPromoModelBeforeInit(
        CROSSPROMOTION_FORMAT format);
    [[nodiscard]] static std::optional<std::string> GetRandomLocalCrossPromo(
        const std::string& formatName);
    [[nodiscard]] Platform::Promise<CrossPromotionModelRef> ShowCrossPromoPrintEvent(
        const std::string& crossPromoId, const std::string& location);

    // Whether a piece of a file name stays inside its folder.
    [[nodiscard]] static bool IsSafeNamePart(const std::string& part);

    void Start() override;
    void OnDestroy() override;

  private:
    Engine::Routine PrepareRoutine(Engine::Ref<Engine::VideoPlayer> player,
                                   CrossPromotionModelRef model, std::string id);
    void PrepareFormat(CROSSPROMOTION_FORMAT format, const CrossPromotionList& list);

    std::vector<Engine::Ref<Engine::VideoPlayer>> players_;
    std::vector<std::string> registeredIds_;
};

void RegisterCrossPromotionTypes();

}  // namespace Vorlin::Services::MetaGame::CrossPromotion

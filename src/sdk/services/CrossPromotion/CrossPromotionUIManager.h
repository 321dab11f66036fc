#pragma once
// The UI managers that the cross-promotion manager registers for each prepared promotion: one for
// image formats and one for video formats (which owns nothing but points at the prepared player
// and the render texture it plays into). A click on a promotion goes through ClickGoToStore.
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/video/VideoPlayer.h"
#include "platform/promise/Promise.h"
#include "sdk/services/CrossPromotion/CrossPromotionModel.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

class ICrossPromotionUIManager {
  public:
    ICrossPromotionUIManager() = default;
    ICrossPromotionUIManager(const ICrossPromotionUIManager&) = delete;
    ICrossPromotionUIManager& operator=(const ICrossPromotionUIManager&) = delete;
    virtual ~ICrossPromotionUIManager() = default;

    [[nodiscard]] virtual Platform::Promise<CrossPromotionModelRef> ShowCrossPromo(
        const std::string& crossPromoId) = 0;
    virtual void HideCrossPromo() = 0;

    // With a resume overlay: shows it and stops game time. Then sends the click-tracking GET
    // (not awaited) and opens the app's store page through the platform's store-page opener.
    void ClickGoToStore(const CrossPromotionModelRef& promotedApplication,
                        const std::string& creativeId, Engine::GameObject* resumeOverlay);
};

class CrossPromotionUIImageManager final : public ICrossPromotionUIManager {
  public:
    explicit CrossPromotionUIImageManager(CrossPromotionModelRef model)
        : _crossPromotionModel(std::move(model)) {}
    // Marks the model as shown under the id and resolves with it.
    [[nodiscard]] Platform::Promise<CrossPromotionModelRef> ShowCrossPromo(
        const std::string& crossPromoId) override;
    void HideCrossPromo() override {}

  private:
    CrossPromotionModelRef _crossPromotionModel;
};

class CrossPromotionUIVideoManager final : public ICrossPromotionUIManager {
  public:
    CrossPromotionUIVideoManager(CrossPromotionModelRef model, Engine::VideoPlayer* videoPlayer,
                                 std::shared_ptr<Engine::RenderTexture> texture)
        : _crossPromotionModel(std::move(model)),
          _videoPlayer(videoPlayer),
          _texture(std::move(texture)) {}
    // Plays the prepared video into the texture and prepares the format's next promotion;
    // rejects "Video is not ready to be displayed" when the player is not prepared (or gone).
    [[nodiscard]] Platform::Promise<CrossPromotionModelRef> ShowCrossPromo(
        const std::string& crossPromoId) override;
    // Detaches the player from the texture, pauses it and rewinds it.
    void HideCrossPromo() override;
    void TrackImpression(const std::string& /*adType*/) {}

    [[nodiscard]] Engine::VideoPlayer* videoPlayer() const { return _videoPlayer.get(); }

  private:
    CrossPromotionModelRef _crossPromotionModel;
    Engine::Ref<Engine::VideoPlayer> _videoPlayer;
    std::shared_ptr<Engine::RenderTexture> _texture;
};

}  // namespace Vorlin::Services::MetaGame::CrossPromotion

#pragma once
// The cross-promotion records: one promoted app of the maker for one display format, as the
// backend's promotion route sends it, with its organisation, its creatives (images or videos) of
// that format, the format's media settings and its click and impression tracking links; and the
// table of display formats.
//
//   CrossPromotionModelRef model = CrossPromotionModel::Make(json, CROSSPROMOTION_FORMAT::POPUP);
//   if (auto url = model->ClickTrackingLinks()->GetURL()) Engine::Application::OpenURL(*url);
//
// A record that misses a required part ("icon_url", "cross_promotion_config" with its "links",
// a click link) reads as incomplete: InitWithCheck answers false and the record keeps what was
// read before the missing part.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/graphics/Sprite.h"
#include "platform/promise/Promise.h"
#include "sdk/services/SharedEnums.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

using SpriteRef = std::shared_ptr<Engine::Sprite>;

// One display format: its type text, whether it shows videos, its size (width, height).
class CrossPromotionFormat {
  public:
    CrossPromotionFormat(std::string adsType, float width, float height, bool isVideo)
        : adsType(std::move(adsType)), isVideo(isVideo), size(width, height) {}

    std::string adsType;
    bool isVideo = false;
    std::pair<float, float> size;
};

// The format table, built once.
[[nodiscard]] const std::map<CROSSPROMOTION_FORMAT, CrossPromotionFormat>& FormatTable();
// The type text of a format ("" for a value outside the table).
[[nodiscard]] std::string FormatTypeText(CROSSPROMOTION_FORMAT format);

class CrossPromotionOrganization final : public Libs::JSON::JSONBasedClass {
  public:
    CrossPromotionOrganization() = default;
    using JSONBasedClass::Init;
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    std::string Name;
    std::string Slug;
};

class CrossPromotionCreative final : public Libs::JSON::JSONBasedClass {
  public:
    CrossPromotionCreative() = default;
    using JSONBasedClass::Init;
    // "creative_id" and "url", the url with the storage-host rewrites applied.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // The creative's image: the remembered one, or Media::GetSprite of Url (remembered).
    [[nodiscard]] Platform::Promise<SpriteRef> GetSprite();

    // The two fixed rewrites of storage addresses, production then staging; each replaces the
    // prefix setting "crosspromotion_<env>_storage_prefix" by "crosspromotion_<env>_media_host"
    // when both are set (no rewrite otherwise).
    [[nodiscard]] static std::string RewriteStorageUrl(std::string url);

    std::string Url;
    std::string CreativeId;
    std::string AdsFormat;
    SpriteRef _sprite;
};

class CrossPromotionFormatConfig final : public Libs::JSON::JSONBasedClass {
  public:
    CrossPromotionFormatConfig() = default;
    using JSONBasedClass::Init;
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    int Width = 0;
    int Height = 0;
    bool IsVideo = false;
    bool DisableSound = false;
    bool DoesLoop = false;
    std::string AdsFormat;
};

class CrossPlaterformLinks final : public Libs::JSON::JSONBasedClass {
  public:
    CrossPlaterformLinks() = default;
    using JSONBasedClass::Init;
    // Every member, its value as text.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    [[nodiscard]] std::optional<std::string> TryGetValue(const std::string& key) const;
    // The link of the first of "universal", "android", "web", "ios" that has one, with
    // "advertising_id", "site_id" and a fresh "remote_click_id" appended; none without a link.
    // With both a format and a creative id the site id is slug$format$creative.
    [[nodiscard]] std::optional<std::string> GetURL(
        const std::optional<std::string>& adsFormat = std::nullopt,
        const std::optional<std::string>& creativeId = std::nullopt) const;

    std::vector<std::pair<std::string, std::string>> links;
};

using CrossPromotionCreativeRef = Libs::JSON::JSONRef<CrossPromotionCreative>;
using CrossPromotionFormatConfigRef = Libs::JSON::JSONRef<CrossPromotionFormatConfig>;
using CrossPlaterformLinksRef = Libs::JSON::JSONRef<CrossPlaterformLinks>;
using CrossPromotionOrganizationRef = Libs::JSON::JSONRef<CrossPromotionOrganization>;

class CrossPromotionModel;
using CrossPromotionModelRef = Libs::JSON::JSONRef<CrossPromotionModel>;

class CrossPromotionModel final : public Libs::JSON::JSONBasedClass {
  public:
    using Creative = std::pair<std::string, CrossPromotionCreativeRef>;

    CrossPromotionModel() = default;
    explicit CrossPromotionModel(CROSSPROMOTION_FORMAT format);
    [[nodiscard]] static CrossPromotionModelRef Make(const Libs::JSON::JSONObjectRef& json,
                                                     CROSSPROMOTION_FORMAT format);
    [[nodiscard]] static CrossPromotionModelRef Make(CROSSPROMOTION_FORMAT format);

    using JSONBasedClass::Init;
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    [[nodiscard]] bool InitWithCheck(const Libs::JSON::JSONObjectRef& json);
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    // One creative id drawn uniformly (engine random source); "" when there is none.
    [[nodiscard]] std::string GetRandomCreativeId() const;
    // The creative of that id, or null.
    [[nodiscard]] CrossPromotionCreativeRef FindCreative(const std::string& creativeId) const;
    [[nodiscard]] Platform::Promise<SpriteRef> GetAppIcon();

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] const std::string& Slug() const { return slug_; }
    [[nodiscard]] const std::string& IconUrl() const { return iconUrl_; }
    [[nodiscard]] const std::string& iOSAppId() const { return iosAppId_; }
    [[nodiscard]] const std::string& AndroidAppId() const { return androidAppId_; }
    [[nodiscard]] const CrossPromotionOrganizationRef& Organization() const {
        return organization_;
    }
    [[nodiscard]] int Weight() const { return weight_; }
    [[nodiscard]] const std::string& AdsFormat() const { return adsFormat_; }
    // POPUP for a model made without a format (see HasFormat).
    [[nodiscard]] CROSSPROMOTION_FORMAT AdsFormatEnum() const {
        return adsFormatEnum_.value_or(CROSSPROMOTION_FORMAT::POPUP);
    }
    [[nodiscard]] bool HasFormat() const { return adsFormatEnum_.has_value(); }
    [[nodiscard]] const CrossPromotionFormatConfigRef& FormatConfig() const {
        return formatConfig_;
    }
    [[nodiscard]] const CrossPlaterformLinksRef& ClickTrackingLinks() const { return clickLinks_; }
    [[nodiscard]] const CrossPlaterformLinksRef& ImpressionTrackingLinks() const {
        return impressionLinks_;
    }
    [[nodiscard]] const std::vector<Creative>& Creatives() const { return creatives_; }
    [[nodiscard]] const std::string& LoadedCrossPromoId() const { return loadedCrossPromoId_; }
    void SetLoadedCrossPromoId(std::string id) { loadedCrossPromoId_ = std::move(id); }
    [[nodiscard]] const SpriteRef& AppIconSprite() const { return appIconSprite_; }

  private:
    std::string name_;
    std::string slug_;
    std::string iconUrl_;
    std::string iosAppId_;
    std::string androidAppId_;
    CrossPromotionOrganizationRef organization_;
    int weight_ = 0;
    std::string adsFormat_;
    std::optional<CROSSPROMOTION_FORMAT> adsFormatEnum_;
    CrossPromotionFormatConfigRef formatConfig_;
    CrossPlaterformLinksRef clickLinks_;
    CrossPlaterformLinksRef impressionLinks_;
    std::vector<Creative> creatives_;
    std::string loadedCrossPromoId_;
    SpriteRef appIconSprite_;
};

}  // namespace Vorlin::Services::MetaGame::CrossPromotion

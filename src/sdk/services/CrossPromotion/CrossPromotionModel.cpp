/*
 * Turns the backend's promotion JSON into records and back, and builds the links and sprites they
 * offer. A model is made for one format, and reading it keeps just the media stored under that
 * format's type text. Reading goes from required parts to optional ones and stops at the first
 * required part that is missing, so later fields keep their earlier values. Sprites are fetched on
 * first request and then remembered in the record.
 */
#include "sdk/services/CrossPromotion/CrossPromotionModel.h"

#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/engine/util/Guid.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/environment/Media/Media.h"
#include "sdk/environment/Settings/ServiceSettings.h"
#include "sdk/toolkit/NET/WebRequest.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONArrayRef;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

namespace {

// The member as an object, or null (absent, null or of another kind).
JSONObjectRef ObjectMember(const JSONObjectRef& json, std::string_view key) {
    // Accepting a null json lets calls be nested: a missing outer object gives null for the inner
    // one too, with no check in between.
    if (!json || !json->Has(key)) {
        return nullptr;
    }
    return json->Get(key).As<JSONObject>();
}

// A missing member and a null json both give an empty string, so callers can't tell absent from
// empty; where that matters they test Has first, as InitWithCheck does for "icon_url".
std::string TextMember(const JSONObjectRef& json, std::string_view key) {
    return json && json->Has(key) ? json[key].ToText() : std::string();
}

}  // namespace

// The type text in each entry is also the key under which InitWithCheck looks up the media, so it
// must match the backend's spelling.
const std::map<CROSSPROMOTION_FORMAT, CrossPromotionFormat>& FormatTable() {
    static const std::map<CROSSPROMOTION_FORMAT, CrossPromotionFormat> table = {
        {CROSSPROMOTION_FORMAT::POPUP, CrossPromotionFormat("popup", 900, 1500, false)},
        {CROSSPROMOTION_FORMAT::HUB_FEATURE, CrossPromotionFormat("hub_feature", 720, 400, false)},
        {CROSSPROMOTION_FORMAT::VIDEO_SQUARE_404_434,
         CrossPromotionFormat("video_square_404_434", 404, 434, true)},
        {CROSSPROMOTION_FORMAT::VIDEO_INTERSTITIAL_320_570,
         CrossPromotionFormat("video_interstitial_320_570", 320, 570, true)},
        {CROSSPROMOTION_FORMAT::BANNER_728_90,
         CrossPromotionFormat("banner_728_90", 728, 90, false)},
    };
    return table;
}

std::string FormatTypeText(CROSSPROMOTION_FORMAT format) {
    const auto& table = FormatTable();
    const auto found = table.find(format);
    return found == table.end() ? std::string() : found->second.adsType;
}

// --- Organisation ---

void CrossPromotionOrganization::Init(const JSONObjectRef& json) {
    Name = TextMember(json, "name");
    Slug = TextMember(json, "slug");
}

JSONObjectRef CrossPromotionOrganization::ToJSON() const {
    auto json = JSONObject::Create();
    json->Set("name", JSONNodeRef(Name));
    json->Set("slug", JSONNodeRef(Slug));
    return json;
}

// --- Creative ---

std::string CrossPromotionCreative::RewriteStorageUrl(std::string url) {
    using Vorlin::Environment::ServiceSettings;
    // The staging pass works on the result of the production pass. An empty prefix is skipped
    // because find would match it at every position and the loop below would not end.
    for (const char* environment : {"production", "stage"}) {
        const std::string base = std::string("crosspromotion_") + environment;
        const auto prefix = ServiceSettings::Read(base + "_storage_prefix");
        const auto alias = ServiceSettings::Read(base + "_media_host");
        if (!prefix || !alias || prefix->empty()) {
            continue;
        }
        // The search resumes after the inserted alias, so an alias that contains the prefix is not
        // rewritten again. With prefix "ab" and alias "xab", "ab/1" becomes "xab/1" and the search
        // goes on from index 3; resuming at index 0 would match again and grow the text forever.
        for (auto at = url.find(*prefix); at != std::string::npos;
             at = url.find(*prefix, at + alias->size())) {
            url.replace(at, prefix->size(), *alias);
        }
    }
    return url;
}

void CrossPromotionCreative::Init(const JSONObjectRef& json) {
    CreativeId = TextMember(json, "creative_id");
    Url = RewriteStorageUrl(TextMember(json, "url"));
}

// Writes the url after its rewrite, not the address originally received.
JSONObjectRef CrossPromotionCreative::ToJSON() const {
    auto json = JSONObject::Create();
    json->Set("creative_id", JSONNodeRef(CreativeId));
    json->Set("url", JSONNodeRef(Url));
    return json;
}

// The sprite is stored only when the fetch succeeds, so a failed one is tried again at the next
// call. Calls made before the first fetch ends each ask Media.
Platform::Promise<SpriteRef> CrossPromotionCreative::GetSprite() {
    if (_sprite) {
        return Platform::Promise<SpriteRef>::Resolved(_sprite);
    }
    auto self = Self().As<CrossPromotionCreative>();
    return Medias::Media::GetSprite(Url).Then([self](const SpriteRef& sprite) {
        if (self) {
            self->_sprite = sprite;
        }
        return sprite;
    });
}

// --- Format configuration ---

void CrossPromotionFormatConfig::Init(const JSONObjectRef& json) {
    // Without a config object the fields keep their values, which are 0 and false in a new record.
    if (!json) {
        return;
    }
    Width = json["width"].ToInt();
    Height = json["height"].ToInt();
    IsVideo = json["isVideo"].ToBool();
    DisableSound = json["disableSound"].ToBool();
    DoesLoop = json["doesLoop"].ToBool();
}

JSONObjectRef CrossPromotionFormatConfig::ToJSON() const {
    auto json = JSONObject::Create();
    json->Set("width", JSONNodeRef(Width));
    json->Set("height", JSONNodeRef(Height));
    json->Set("isVideo", JSONNodeRef(IsVideo));
    json->Set("disableSound", JSONNodeRef(DisableSound));
    json->Set("doesLoop", JSONNodeRef(DoesLoop));
    return json;
}

// --- Links ---

void CrossPlaterformLinks::Init(const JSONObjectRef& json) {
    // Clearing first means that a second Init replaces the links, and that a null json leaves
    // none.
    links.clear();
    if (!json) {
        return;
    }
    for (const auto& member : *json) {
        links.emplace_back(member.first, member.second ? member.second->Value() : std::string());
    }
}

JSONObjectRef CrossPlaterformLinks::ToJSON() const {
    auto json = JSONObject::Create();
    for (const auto& [platform, url] : links) {
        json->Set(platform, JSONNodeRef(url));
    }
    return json;
}

// A present key gives its text even when that is empty; nullopt means that the key is absent.
std::optional<std::string> CrossPlaterformLinks::TryGetValue(const std::string& key) const {
    for (const auto& [platform, url] : links) {
        if (platform == key) {
            return url;
        }
    }
    return std::nullopt;
}

// The site id names the running app, not the promoted one: its slug, or the application identifier
// when there is no slug. For slug "game", format "popup" and creative "c1" it is "game$popup$c1";
// if either argument is missing it stays "game". The new click id makes each call's result
// different, so fetch the URL once per click and don't compare two results.
std::optional<std::string> CrossPlaterformLinks::GetURL(
    const std::optional<std::string>& adsFormat,
    const std::optional<std::string>& creativeId) const {
    std::optional<std::string> link;
    for (const char* platform : {"universal", "android", "web", "ios"}) {
        if ((link = TryGetValue(platform))) {
            break;
        }
    }
    if (!link) {
        return std::nullopt;
    }
    const auto& application = GamingCloud::ApplicationController::Application();
    std::string siteId =
        application && application->Slug ? *application->Slug : Engine::Application::identifier();
    if (adsFormat && creativeId) {
        siteId += "$" + *adsFormat + "$" + *creativeId;
    }
    auto query = JSONObject::Create();
    query->Set("advertising_id", JSONNodeRef(Engine::SystemInfo::deviceUniqueIdentifier()));
    query->Set("site_id", JSONNodeRef(siteId));
    query->Set("remote_click_id", JSONNodeRef(Engine::NewGuid(Engine::GuidFormat::Hyphens)));
    return Tools::NET::WebRequest::BuildQueryString(*link, query);
}

// --- Promoted app ---

CrossPromotionModel::CrossPromotionModel(CROSSPROMOTION_FORMAT format)
    : adsFormat_(FormatTypeText(format)), adsFormatEnum_(format) {}

CrossPromotionModelRef CrossPromotionModel::Make(CROSSPROMOTION_FORMAT format) {
    return CrossPromotionModelRef(std::make_shared<CrossPromotionModel>(format));
}

// The result is never null, even for incomplete json, because Init drops the verdict. Code that
// must know whether the record is complete has to call InitWithCheck itself.
CrossPromotionModelRef CrossPromotionModel::Make(const JSONObjectRef& json,
                                                 CROSSPROMOTION_FORMAT format) {
    auto model = Make(format);
    model->Init(json);
    return model;
}

void CrossPromotionModel::Init(const JSONObjectRef& json) {
    (void)InitWithCheck(json);
}

// Fills the record in a fixed order and returns false at the first required part that is missing.
// Fields already read are not rolled back.
bool CrossPromotionModel::InitWithCheck(const JSONObjectRef& json) {
    if (!json || json->IsNull()) {
        return false;
    }
    name_ = TextMember(json, "name");
    slug_ = TextMember(json, "slug");
    if (!json->Has("icon_url")) {
        return false;
    }
    iconUrl_ = TextMember(json, "icon_url");
    iosAppId_ = TextMember(json, "iosAppId");
    androidAppId_ = TextMember(json, "androidAppId");
    // Without a "weight" member the earlier value stays, 0 in a new model.
    if (json->Has("weight")) {
        weight_ = json["weight"].ToInt();
    }
    const auto config = ObjectMember(json, "cross_promotion_config");
    const auto clickLinks = ObjectMember(config, "links");
    if (!clickLinks) {
        return false;
    }
    organization_ = CrossPromotionOrganizationRef(std::make_shared<CrossPromotionOrganization>());
    organization_->Init(ObjectMember(json, "organization"));
    clickLinks_ = CrossPlaterformLinksRef(std::make_shared<CrossPlaterformLinks>());
    clickLinks_->Init(clickLinks);
    impressionLinks_ = CrossPlaterformLinksRef(std::make_shared<CrossPlaterformLinks>());
    impressionLinks_->Init(ObjectMember(config, "impression_tracking_links"));
    // GetURL is called here only to learn whether a click link exists; its text is discarded. A
    // model made without a format fails here too, since it has no key for finding its media.
    if (!clickLinks_->GetURL() || !adsFormatEnum_) {
        return false;
    }
    const auto media = ObjectMember(ObjectMember(json, "cross_promotion_medias"), adsFormat_);
    // A promotion without media for this format still counts as complete. Creatives and format
    // config are left untouched, so in a new model FormatConfig() is null and callers must test
    // it.
    if (!media || media->Count() == 0) {
        return true;
    }
    creatives_.clear();
    if (json->Has("cross_promotion_medias")) {
        const auto list =
            media->Has("creatives") ? media->Get("creatives").As<JSONArray>() : JSONArrayRef();
        if (list) {
            for (const auto& element : *list) {
                auto creative =
                    CrossPromotionCreativeRef(std::make_shared<CrossPromotionCreative>());
                creative->AdsFormat = adsFormat_;
                creative->Init(element.As<JSONObject>());
                // Entries without a "creative_id" share the empty id, so at most one of them is
                // kept.
                if (FindCreative(creative->CreativeId)) {
                    continue;  // ids are unique within a format; the first one stands
                }
                creatives_.emplace_back(creative->CreativeId, creative);
            }
        }
    }
    // Created even when the media has no "config" member; it then holds the defaults.
    formatConfig_ = CrossPromotionFormatConfigRef(std::make_shared<CrossPromotionFormatConfig>());
    formatConfig_->AdsFormat = adsFormat_;
    formatConfig_->Init(ObjectMember(media, "config"));
    return true;
}

// Writes the layout that InitWithCheck reads, with media under this model's format only. The
// loaded promotion id and the icon sprite are runtime state and are left out. Without click links
// "links" is omitted, so reading the result back reports an incomplete record.
JSONObjectRef CrossPromotionModel::ToJSON() const {
    auto json = JSONObject::Create();
    json->Set("name", JSONNodeRef(name_));
    json->Set("slug", JSONNodeRef(slug_));
    json->Set("icon_url", JSONNodeRef(iconUrl_));
    json->Set("iosAppId", JSONNodeRef(iosAppId_));
    json->Set("androidAppId", JSONNodeRef(androidAppId_));
    json->Set("weight", JSONNodeRef(weight_));
    if (organization_) {
        json->Set("organization", organization_->ToJSON());
    }
    auto config = JSONObject::Create();
    if (clickLinks_) {
        config->Set("links", clickLinks_->ToJSON());
    }
    if (impressionLinks_) {
        config->Set("impression_tracking_links", impressionLinks_->ToJSON());
    }
    json->Set("cross_promotion_config", config);
    auto medias = JSONObject::Create();
    // A model with neither config nor creatives writes an empty media object, which reads back as
    // complete but without media.
    if (formatConfig_ || !creatives_.empty()) {
        auto entry = JSONObject::Create();
        auto list = JSONArray::Create();
        for (const auto& [id, creative] : creatives_) {
            list->Add(creative->ToJSON());
        }
        entry->Set("creatives", list);
        if (formatConfig_) {
            entry->Set("config", formatConfig_->ToJSON());
        }
        medias->Set(adsFormat_, entry);
    }
    json->Set("cross_promotion_medias", medias);
    return json;
}

std::string CrossPromotionModel::GetRandomCreativeId() const {
    if (creatives_.empty()) {
        return {};
    }
    // The index relies on Range excluding its upper bound: three creatives give 0, 1 or 2. The
    // check above keeps an empty list from being indexed.
    const int k = Engine::Random::Range(0, static_cast<int>(creatives_.size()));
    return creatives_[static_cast<std::size_t>(k)].first;
}

// A linear scan in backend order. InitWithCheck also uses it while filling the list, to detect ids
// already taken.
CrossPromotionCreativeRef CrossPromotionModel::FindCreative(const std::string& creativeId) const {
    for (const auto& [id, creative] : creatives_) {
        if (id == creativeId) {
            return creative;
        }
    }
    return nullptr;
}

// Works like the creative's GetSprite, but remembers the app icon on the model, separately from
// the sprites of its creatives.
Platform::Promise<SpriteRef> CrossPromotionModel::GetAppIcon() {
    if (appIconSprite_) {
        return Platform::Promise<SpriteRef>::Resolved(appIconSprite_);
    }
    auto self = Self().As<CrossPromotionModel>();
    return Medias::Media::GetSprite(iconUrl_).Then([self](const SpriteRef& sprite) {
        if (self) {
            self->appIconSprite_ = sprite;
        }
        return sprite;
    });
}

}  // namespace Vorlin::Services::MetaGame::CrossPromotion

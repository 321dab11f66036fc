/*
 * Binds a cross-promotion model to a row whose icon arrives later through a promise. Init stores
 * the model and drops the old tap handler, the icon callback adds the new one, and OnTap acts on
 * the model the row holds at that moment. A row can be rebound or destroyed while an icon is on
 * its way, so the callback checks both before touching it.
 */
#include "sdk/services/Hub/AppLineBehaviour.h"

#include "platform/engine/Application.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::MetaGame::Hub {

using CrossPromotion::CrossPromotionModelRef;
using CrossPromotion::SpriteRef;

void AppLineBehaviour::Init(const CrossPromotionModelRef& model) {
    RemoveTapHandler();
    model_ = model;
    if (!model) {
        return;
    }
    Engine::Ref<AppLineBehaviour> self(this);
    model->GetAppIcon().Done(
        [self, model](const SpriteRef& icon) {
            // A later Init has taken the row over.
            if (!self || self->model_.get() != model.get()) {
                return;
            }
            self->iconSprite_ = icon;
            if (self->button) {
                // The button is kept with the listener id, because the public field may point
                // elsewhere by the time the listener is removed.
                self->listenedButton_ = self->button;
                self->tapListener_ = self->button->onClick.AddListener([self] {
                    if (self) {
                        self->OnTap();
                    }
                });
            }
        },
        [](const std::exception_ptr& error) {
            Tools::ShellLog::LogWarning(Tools::LogSource::CrossPromotion,
                                        Engine::ExceptionMessage(error));
        });
}

void AppLineBehaviour::OnTap() {
    if (!model_) {
        return;
    }
    // Sent before the link is looked up, so a tap on a model without a click link is still
    // counted.
    ExternalServices::Analytics::AnalyticsCenter::SendGamePlayEvent(
        "HUB_APP_CLICKED", 1, {{"APP_NAME", model_->Name()}, {"TYPE", model_->AdsFormat()}});
    if (!model_->ClickTrackingLinks()) {
        return;
    }
    if (const auto url = model_->ClickTrackingLinks()->GetURL()) {
        Engine::Application::OpenURL(*url);
    }
}

void AppLineBehaviour::RemoveTapHandler() {
    // The listener is removed only while its button still exists; both fields are reset either
    // way, so repeated calls do no harm.
    if (tapListener_ && listenedButton_) {
        listenedButton_->onClick.RemoveListener(*tapListener_);
    }
    tapListener_.reset();
    listenedButton_ = nullptr;
}

void AppLineBehaviour::OnDestroy() {
    RemoveTapHandler();
}

// Templates refer to the type and its members by these strings, so renaming one breaks the
// templates that use it.
void RegisterHubTypes() {
    Engine::TypeRegistry::Global()
        .Add<AppLineBehaviour, Engine::Behaviour>("AppLineBehaviour")
        .Field("Icon", &AppLineBehaviour::Icon)
        .Field("button", &AppLineBehaviour::button)
        .Method("OnTap", &AppLineBehaviour::OnTap);
}

}  // namespace Vorlin::Services::MetaGame::Hub

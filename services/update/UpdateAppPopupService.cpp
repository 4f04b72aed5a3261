/*
 * Shows the update popup, reacts to its buttons and the back key, and lets a caller wait until it
 * is hidden. ShowAsync creates the view on first use and a new completion source for each showing;
 * WaitForPopupHideAsync then awaits that source, and HideAsync completes it. The update button
 * leads through the parental gate to the store page, while the close button quits the app after a
 * short delay.
 */
#include "services/update/UpdateAppPopupService.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/net/Links.h"
#include "engine/task/Wait.h"
#include "frame/popups/EscapeButtonClickHandler.h"

namespace services {

using frame::EscapeButtonClickHandler;

namespace {

// Opens the store page once the adult has passed the gate; a failed or closed gate does nothing.
engine::Task<> GoToStoreAfterGate(std::shared_ptr<MathParentalGateService> gate, std::string link,
                                  engine::CancellationToken token) {
    // Opening comes first because it creates the verdict the next line waits for; without one that
    // wait returns false at once.
    co_await gate->ShowAsync(token);
    bool passed = co_await gate->WaitForResultAsync(token);
    if (!passed || link.empty()) co_return;
    engine::Links::Open(link);
}

engine::Task<> QuitAfter(float seconds) {
    co_await engine::Delay(seconds);
    engine::Engine::Quit();
}

}  // namespace

UpdateAppPopupService::UpdateAppPopupService(UpdateAppData data, std::shared_ptr<MathParentalGateService> gate)
    : _updateAppData(std::move(data)), _parentalGateService(std::move(gate)) {}

UpdateAppPopupService::~UpdateAppPopupService() {
    // The back key subscription is filed under this object's address, so it has to end with the
    // object.
    UnbindBackKey();
    if (_popupIterationComplete) _popupIterationComplete->TrySetCanceled();
}

engine::Task<> UpdateAppPopupService::ShowAsync(UpdateType type, engine::CancellationToken token) {
    // Holds the service alive until the coroutine ends, even if the owner lets go of it during an
    // await.
    auto keep = shared_from_this();
    _cachedToken = token;
    if (!_popupView) {
        _popupView = UpdateAppPopupView::FromTemplate(_updateAppData._updatePopupTemplate);
        if (!_popupView) co_return;  // nothing to show: the check goes on as after an answered popup
        // The buttons get a weak pointer, so their listeners do not keep the service alive and do
        // nothing once it is gone. They are bound only when the view is created; binding at each
        // showing would run an action several times per click.
        std::weak_ptr<UpdateAppPopupService> self = keep;
        auto bind = [self](const engine::Ref<engine::Button>& button, void (UpdateAppPopupService::*action)()) {
            if (!button) return;
            button->OnClick().AddListener([self, action] {
                if (auto service = self.lock()) (service.get()->*action)();
            });
        };
        bind(_popupView->_closeButton, &UpdateAppPopupService::CloseApp);
        bind(_popupView->_updateLaterButton, &UpdateAppPopupService::HidePopup);
        bind(_popupView->_updateNowButton, &UpdateAppPopupService::TryGoToAppStore);
    }
    engine::Ref<UpdateAppPopupView> view = _popupView;
    view->SetType(type);
    view->SetLocalizationTerms(_updateAppData._terms);
    // Releases those still waiting on an earlier showing before its source is replaced.
    if (_popupIterationComplete) _popupIterationComplete->TrySetCanceled();
    _popupIterationComplete.emplace();
    co_await view->ShowPopupAsync(token);
    BindBackKey(type);
}

engine::Task<> UpdateAppPopupService::HideAsync(engine::CancellationToken token) {
    auto keep = shared_from_this();
    UnbindBackKey();
    if (engine::Ref<UpdateAppPopupView> view = _popupView) co_await view->HidePopupAsync(token);
    if (_popupIterationComplete) {
        // Completed only after the view has finished hiding, so waiters do not go on under a
        // visible popup. With the source then reset, a later wait returns at once.
        _popupIterationComplete->TrySetResult();
        _popupIterationComplete.reset();
    }
}

engine::Task<> UpdateAppPopupService::WaitForPopupHideAsync(engine::CancellationToken token) {
    if (!_popupIterationComplete) co_return;
    // The task is taken out first, as HideAsync resets the member while this coroutine is waiting.
    engine::Task<> hidden = _popupIterationComplete->GetTask();
    co_await engine::WaitFor(hidden, token);
}

void UpdateAppPopupService::HidePopup() { engine::Forget(HideAsync({})); }

void UpdateAppPopupService::TryGoToAppStore() {
    engine::Forget(GoToStoreAfterGate(_parentalGateService, _updateAppData.GetStoreLink(), _cachedToken));
}

void UpdateAppPopupService::BindBackKey(UpdateType type) {
    // Drops an earlier binding, so a repeated showing leaves one handler. Back then hides a soft
    // popup but quits the app from a forced one.
    UnbindBackKey();
    std::weak_ptr<UpdateAppPopupService> self = weak_from_this();
    if (type == UpdateType::Soft) {
        EscapeButtonClickHandler::Subscribe([self] {
            if (auto service = self.lock()) service->HidePopup();
        }, this);
    } else if (type == UpdateType::Force) {
        EscapeButtonClickHandler::Subscribe([] { DelayedCloseApp(); }, this);
    } else {
        return;
    }
    _backKeyBound = true;
}

void UpdateAppPopupService::UnbindBackKey() {
    if (!_backKeyBound) return;
    EscapeButtonClickHandler::Unsubscribe(static_cast<const void*>(this));
    _backKeyBound = false;
}

void UpdateAppPopupService::CloseApp() { DelayedCloseApp(); }

void UpdateAppPopupService::DelayedCloseApp() { engine::Forget(QuitAfter(kCloseAppSeconds)); }

}  // namespace services

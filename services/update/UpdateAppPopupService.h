#pragma once
#include <memory>
#include <optional>

#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "services/update/MathParentalGateService.h"
#include "services/update/UpdateAppData.h"
#include "services/update/UpdateAppPopupView.h"
#include "services/update/UpdateType.h"

namespace services {

// Shows the update popup and answers its buttons and the back key: later hides a soft popup,
// close quits, update now leads through the parental gate to the app's store page.
class UpdateAppPopupService : public std::enable_shared_from_this<UpdateAppPopupService> {
public:
    static constexpr float kCloseAppSeconds = 0.3f;

    UpdateAppPopupService(UpdateAppData data, std::shared_ptr<MathParentalGateService> gate);
    ~UpdateAppPopupService();

    engine::Task<> ShowAsync(UpdateType type, engine::CancellationToken token);
    engine::Task<> HideAsync(engine::CancellationToken token);
    // Ends once the current showing was hidden; at once when nothing is shown.
    engine::Task<> WaitForPopupHideAsync(engine::CancellationToken token);

    engine::Ref<UpdateAppPopupView> View() const { return _popupView; }

private:
    void HidePopup();
    void TryGoToAppStore();
    void BindBackKey(UpdateType type);
    void UnbindBackKey();
    void CloseApp();
    static void DelayedCloseApp();

    UpdateAppData _updateAppData;
    std::shared_ptr<MathParentalGateService> _parentalGateService;
    engine::Ref<UpdateAppPopupView> _popupView;
    std::optional<engine::TaskCompletionSource<>> _popupIterationComplete;
    engine::CancellationToken _cachedToken;
    bool _backKeyBound = false;
};

}  // namespace services

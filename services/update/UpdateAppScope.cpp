/*
 * Builds the parental gate, the popup service and the update check together, on the first request
 * or at start, and hands out that same check afterwards.
 */
#include "services/update/UpdateAppScope.h"

#include "engine/scene/Reflection.h"

namespace services {

std::shared_ptr<services::UpdateAppService> UpdateAppScope::UpdateAppService() {
    if (!_updateAppService) {
        _parentalGateService = std::make_shared<MathParentalGateService>();
        _updateAppPopupService = std::make_shared<UpdateAppPopupService>(_updateAppData, _parentalGateService);
        _updateAppService = std::make_shared<services::UpdateAppService>(_updateAppData, _updateAppPopupService);
    }
    return _updateAppService;
}

void UpdateAppScope::OnStarted() { UpdateAppService(); }

void UpdateAppScope::OnDestroyed() {
    // Let go in the reverse of the building order, users before what they use.
    _updateAppService.reset();
    _updateAppPopupService.reset();
    _parentalGateService.reset();
}

ENGINE_REGISTER(UpdateAppScope, "Services.UpdateAppScope") {
    t.Field("_updateAppData", &UpdateAppScope::_updateAppData);
}

}  // namespace services

#pragma once
#include <memory>

#include "engine/scene/Reflect.h"
#include "services/update/MathParentalGateService.h"
#include "services/update/UpdateAppData.h"
#include "services/update/UpdateAppPopupService.h"
#include "services/update/UpdateAppService.h"
#include "toolkit/singleton/BehaviourSingleton.h"

namespace services {

// The single update-check scope: builds the update check when it starts.
class UpdateAppScope : public toolkit::BehaviourSingleton<UpdateAppScope> {
    ENGINE_REFLECT(UpdateAppScope);

public:
    UpdateAppData _updateAppData;

    // The check the scope built. Asked before the scope started, it is built then, so an early
    // caller never finds it missing.
    std::shared_ptr<services::UpdateAppService> UpdateAppService();

protected:
    void OnStarted() override;
    void OnDestroyed() override;

private:
    std::shared_ptr<MathParentalGateService> _parentalGateService;
    std::shared_ptr<UpdateAppPopupService> _updateAppPopupService;
    std::shared_ptr<services::UpdateAppService> _updateAppService;
};

}  // namespace services

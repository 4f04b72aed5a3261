#include "services/update/UpdateAppScope.h"

#include "engine/scene/Reflection.h"

namespace services {

std::shared_ptr<services::UpdateAppService> UpdateAppScope::UpdateAppService() {
    if (!_updateAppService) _updateAppService = std::make_shared<services::UpdateAppService>();
    return _updateAppService;
}

void UpdateAppScope::OnStarted() { UpdateAppService(); }

void UpdateAppScope::OnDestroyed() { _updateAppService.reset(); }

ENGINE_REGISTER(UpdateAppScope, "Services.UpdateAppScope") {}

}  // namespace services

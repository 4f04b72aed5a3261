/*
 * Fills the service container during construction, then selects the interface language. Services
 * go in as shared pointers under their interface types, and those that need another service
 * receive it as a constructor argument: the theme service gets the save service, and the scene
 * manager gets the lifetime controller. Enter and Exit do nothing, so the state's work is finished
 * once the constructor returns.
 */
#include "frame/bootstrap/BootstrapState.h"

#include "engine/core/Object.h"
#include "engine/io/AppInfo.h"
#include "frame/language/IfLanguage.h"
#include "frame/scenes/SceneLifeTimeController.h"
#include "frame/scenes/SceneTransition.h"
#include "frame/scenes/ScenesManager.h"
#include "frame/services/AlertsService.h"
#include "frame/services/AssetProvider.h"
#include "frame/services/ConnectionStatus.h"
#include "frame/services/ConnectionStatusTester.h"
#include "frame/services/SaveService.h"
#include "frame/services/ThemeService.h"

namespace frame {

BootstrapState::BootstrapState(GameStateMachine& stateMachine, AllServices& services,
                               std::shared_ptr<IBehaviourProvider> behaviourProvider, const AlertsLocalization& alerts)
    : _stateMachine(stateMachine), _services(services), _behaviourProvider(std::move(behaviourProvider)) {
    RegisterServices(alerts);
    IfLanguage::SetupLanguage();
}

void BootstrapState::RegisterServices(const AlertsLocalization& alerts) {
    _services.RegisterSingle<IBehaviourProvider>(_behaviourProvider);
    _services.RegisterSingle<IAlertsService>(std::make_shared<AlertsService>(alerts));
    _services.RegisterSingle<IAssetProvider>(std::make_shared<AssetProvider>());

    // Kept in a local so that the container and the theme service share one SaveService.
    auto saves = std::make_shared<SaveService>();
    _services.RegisterSingle<ISaveService>(saves);
    _services.RegisterSingle<IThemeService>(std::make_shared<ThemeService>(saves));

    auto connection = std::make_shared<ConnectionStatus>();
    // In the editor the registered service is made from a tester component and the
    // ConnectionStatus; elsewhere the ConnectionStatus is registered directly. Either way the
    // interface is registered once.
    if (engine::AppInfo::IsEditor()) {
        engine::Object holder = engine::Object::Create("[ConnectionStatusTESTER]");
        // The service made from the tester is used across scenes, so the object carrying it has to
        // outlast a scene change.
        holder.KeepAcrossLoads();
        auto tester = holder.AddComponent<ConnectionStatusTester>();
        tester->Construct(connection);
        _services.RegisterSingle<IConnectionStatusService>(ConnectionStatusTester::AsService(tester, connection));
    } else {
        _services.RegisterSingle<IConnectionStatusService>(connection);
    }

    RegisterSceneServices();
}

// The scene lifetime controller, then the scene manager over the fade canvas: the first use of
// the canvas, so it is made here, before the first scene.
void BootstrapState::RegisterSceneServices() {
    auto lifeTime = std::make_shared<SceneLifeTimeController>();
    _services.RegisterSingle<ISceneLifeTimeController>(lifeTime);
    _services.RegisterSingle<IScenesManager>(std::make_shared<ScenesManager>(SceneTransition::_instance(), lifeTime));
}

}  // namespace frame

/*
 * Translates the device profile's network state into a yes or no and into NetworkTypes. Nothing is
 * cached, so each call reflects the state at that moment.
 */
#include "toolkit/platform/InternetManager.h"

#include "engine/device/DeviceProfile.h"
#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(InternetManager, "EngineUtils.InternetManager") {}

bool InternetManager::IsInternetWorking() { return CheckIsInternetConnected(); }

// This tests for a network, not for a server that answers, so a request can still fail after true.
bool InternetManager::CheckIsInternetConnected() { return engine::DeviceProfile::Network() != engine::NetworkType::None; }

InternetManager::NetworkTypes InternetManager::NetworkType() { return CheckInternetType(); }

InternetManager::NetworkTypes InternetManager::CheckInternetType() {
    switch (engine::DeviceProfile::Network()) {
        case engine::NetworkType::Local: return NetworkTypes::WiFi;
        case engine::NetworkType::Carrier: return NetworkTypes::Mobile;
        // None leaves the switch for the shared return below, as would a value without a case.
        case engine::NetworkType::None: break;
    }
    return NetworkTypes::None;
}

}  // namespace toolkit

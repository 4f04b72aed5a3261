#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// Reachability as the platform reports it: the one "online" test of the game.
class InternetManager : public engine::Component {
    ENGINE_REFLECT(InternetManager);

public:
    enum class NetworkTypes { None = 0, Mobile = 1, WiFi = 2 };

    // Reachable over carrier data or over a local network.
    static bool IsInternetWorking();
    static bool CheckIsInternetConnected();
    static NetworkTypes NetworkType();
    static NetworkTypes CheckInternetType();
};

}  // namespace toolkit

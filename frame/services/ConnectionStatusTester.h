#pragma once
#include <memory>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "frame/services/IConnectionStatusService.h"

namespace frame {

// Editor-only stand-in for the connection service: answers as the real one, or always
// offline, or always online, as its mode is set in the editor.
class ConnectionStatusTester : public engine::Component, public IConnectionStatusService {
    ENGINE_REFLECT(ConnectionStatusTester);

public:
    enum class ConnectionCheckMode { Default = 0, NoInternet = 1, HasInternet = 2 };

    void Construct(std::shared_ptr<IConnectionStatusService> service);
    // A mode outside the three members is a NotImplementedError naming it.
    bool IsInternetAvailable() const override;

    ConnectionCheckMode Mode() const { return _connectionCheckMode; }
    void SetMode(ConnectionCheckMode mode) { _connectionCheckMode = mode; }

    // The tester as a registry entry: a scene object may go while the registry lives on, so
    // the entry holds a handle and falls back to the wrapped service once the tester is gone.
    static std::shared_ptr<IConnectionStatusService> AsService(engine::Ref<ConnectionStatusTester> tester,
                                                               std::shared_ptr<IConnectionStatusService> wrapped);

private:
    ConnectionCheckMode _connectionCheckMode = ConnectionCheckMode::Default;
    std::shared_ptr<IConnectionStatusService> _connectionStatusService;
};

class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace frame

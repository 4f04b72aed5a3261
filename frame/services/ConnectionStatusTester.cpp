/*
 * Lets a scene component override the connection answer by its mode, and wraps it as a registry
 * entry that can outlive it. A query on the entry goes to the live tester, which in Default mode
 * asks the service given to Construct. Once the tester is gone, the entry asks its own wrapped
 * service instead.
 */
#include "frame/services/ConnectionStatusTester.h"

#include <string>

#include "engine/scene/Reflection.h"

namespace frame {

ENGINE_REGISTER(ConnectionStatusTester, "WendaKolp.Structure.Services.ConnectionStatusTester") {
    t.Field("_connectionCheckMode", &ConnectionStatusTester::_connectionCheckMode);
}

namespace {

class TesterEntry : public IConnectionStatusService {
public:
    TesterEntry(engine::Ref<ConnectionStatusTester> tester, std::shared_ptr<IConnectionStatusService> wrapped)
        : tester_(tester), wrapped_(std::move(wrapped)) {}
    bool IsInternetAvailable() const override {
        if (auto* tester = tester_.Get()) return tester->IsInternetAvailable();
        // Offline when there is no wrapped service to ask.
        return wrapped_ && wrapped_->IsInternetAvailable();
    }

private:
    engine::Ref<ConnectionStatusTester> tester_;
    std::shared_ptr<IConnectionStatusService> wrapped_;
};

}  // namespace

void ConnectionStatusTester::Construct(std::shared_ptr<IConnectionStatusService> service) {
    _connectionStatusService = std::move(service);
}

bool ConnectionStatusTester::IsInternetAvailable() const {
    switch (_connectionCheckMode) {
        // Before Construct, or after it was given a null service, Default mode answers offline.
        case ConnectionCheckMode::Default: return _connectionStatusService && _connectionStatusService->IsInternetAvailable();
        case ConnectionCheckMode::NoInternet: return false;
        case ConnectionCheckMode::HasInternet: return true;
    }
    // Reached for a value outside the enumerators, such as a cast 3, since the switch has no
    // default.
    throw NotImplementedError("The connection check mode " + std::to_string(static_cast<int>(_connectionCheckMode)) +
                              " is not implemented");
}

std::shared_ptr<IConnectionStatusService> ConnectionStatusTester::AsService(
    engine::Ref<ConnectionStatusTester> tester, std::shared_ptr<IConnectionStatusService> wrapped) {
    return std::make_shared<TesterEntry>(tester, std::move(wrapped));
}

}  // namespace frame

#pragma once
#include "frame/services/IConnectionStatusService.h"

namespace frame {

// Online as the platform reports it.
class ConnectionStatus : public IConnectionStatusService {
public:
    bool IsInternetAvailable() const override;
};

}  // namespace frame

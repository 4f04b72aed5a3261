/*
 * Lets callers query connectivity without knowing whether a tester answers.
 */
#pragma once
#include "frame/services/IService.h"

namespace frame {

class IConnectionStatusService : public IService {
public:
    virtual bool IsInternetAvailable() const = 0;
};

}  // namespace frame

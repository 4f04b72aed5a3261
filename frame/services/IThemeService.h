#pragma once
#include "frame/services/IService.h"

namespace frame {

class IThemeService : public IService {
public:
    // True while the stored themed-mode choice is 1; read afresh on every call.
    virtual bool IsHalloweenOn() const = 0;
};

}  // namespace frame

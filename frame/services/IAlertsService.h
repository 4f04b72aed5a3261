#pragma once
#include "frame/services/IService.h"

namespace frame {

class IAlertsService : public IService {
public:
    // The native no-internet alert in the current interface language, one "OK" button.
    virtual void ShowNoInternetAlert() = 0;
};

}  // namespace frame

#pragma once
#include <string>

#include "engine/scene/Reflect.h"

namespace frame {

// The localization terms of the no-internet alert, set on the bootstrap template.
struct AlertsLocalization {
    ENGINE_REFLECT(AlertsLocalization);

    std::string titleNoInternet;
    std::string messageNoInternet;
};

}  // namespace frame

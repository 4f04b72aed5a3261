#pragma once
#include "engine/scene/Reflect.h"
#include "services/parents/PageSetup.h"

namespace services {

// The downloads page's root: it keeps the area's settings like any page.
class DownloadsController : public PageSetup {
    ENGINE_REFLECT(DownloadsController);
};

}  // namespace services

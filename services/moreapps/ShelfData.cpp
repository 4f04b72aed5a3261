#include "services/moreapps/ShelfData.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Reflection.h"

namespace services {

namespace {
const bool kResetRegistered = (engine::Engine::AddResetHook([] {
                                   ShelfData::_instance.Reset();
                                   ShelfData::isAllShelfItemsDownloaded = false;
                               }),
                               true);
}  // namespace

void ShelfData::Start() {
    if (isAllShelfItemsDownloaded) return;
    if (!_instance) {
        _instance = engine::RefTo(this);
        object().KeepAcrossLoads();
    }
    DownloadMetadata();
}

// Without a configured catalogue server the shelf stays empty and nothing is requested.
void ShelfData::DownloadMetadata() {
    if (engine::AppInfo::Remote().moreAppsServer.empty()) return;
    engine::Log::Warning("ShelfData: the more-apps catalogue download is not available; the shelf stays empty");
}

std::string ShelfData::GetCurrentAppStoreUrl() const {
    const std::string& self = engine::AppInfo::ApplicationIdentifier();
    for (const auto& item : _listOfShelfItems)
        if (item.bundleId == self) return item.url;
    return {};
}

bool ShelfData::HasShelfHash() { return engine::Preferences::HasKey(SHELF_HASH); }

ENGINE_REGISTER(ShelfData, "Services.ShelfData") {}

}  // namespace services

#include "toolkit/bundles/ClearCache.h"

#include <filesystem>
#include <vector>

#include "engine/bundle/BundleCache.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/scene/Reflection.h"

namespace toolkit {

namespace fs = std::filesystem;

ENGINE_REGISTER(ClearCache, "EngineUtils.ClearCache") { t.Method("OnButtonClicked", &ClearCache::OnButtonClicked); }

void ClearCache::OnButtonClicked() {
    engine::BundleCache::ClearAll();
    // The cache's own folder is left to ClearAll: what it keeps there (downloads under way, the
    // files of bundles loaded now) is in use and stays until they are done with.
    const fs::path root = engine::Files::PersistentDataPath();
    const fs::path cache = engine::BundleCache::Root().lexically_normal();
    std::vector<fs::path> doomed;
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().lexically_normal() != cache) doomed.push_back(it->path());
    for (const fs::path& path : doomed) {
        std::error_code typeError;
        fs::file_status status = fs::symlink_status(path, typeError);
        if (fs::is_directory(status)) {
            engine::Files::DeleteUnder(path);
            fs::remove(path, typeError);
        } else {
            engine::Files::DeleteFile(path);
        }
    }
    engine::Log::Message("ClearCache: the bundle cache and the data folder are cleared");
}

}  // namespace toolkit

/*
 * Starts a catalogue load of one data asset and reports the outcome through one of two events.
 * LoadAsset returns at once; the completion callback later raises success with the asset or
 * failure without one. Path and asset name are read when the load starts, so SetAsset affects only
 * later loads.
 */
#include "frame/storage/DataLoader.h"

#include "engine/bundle/Catalogue.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"

namespace frame {

ENGINE_REGISTER(DataLoader, "WendaKolp.Structure.DataLoader") {
    t.Field("_path", &DataLoader::_path);
    t.Field("_assetName", &DataLoader::_assetName);
    t.Field("_onLoadSuccess", &DataLoader::_onLoadSuccess);
    t.Field("_onLoadFail", &DataLoader::_onLoadFail);
    t.Method("LoadAsset", &DataLoader::LoadAsset);
}

namespace {
// An asset's name: the last part of its path, without extension.
std::string NameOf(const engine::DataAsset& asset) {
    // The folder is removed first, so a dot in a folder name cannot cut the result:
    // "Assets/Settings/Sound.v2.asset" gives "Sound.v2". A name whose only dot comes first is kept
    // whole.
    std::string name = asset.Path();
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return name;
}
}  // namespace

void DataLoader::LoadAsset() {
    // The parts are joined as they are, so _path has to end with a slash.
    auto handle = engine::Catalogue::Load<engine::DataAsset>(_path + _assetName + ".asset");
    engine::Ref<DataLoader> self = engine::RefTo(this);
    handle.OnCompleted([self](const engine::AssetHandle<engine::DataAsset>& done) {
        // The loader may have gone with its scene while the load ran.
        DataLoader* loader = self.Get();
        if (!loader) return;
        // A load that succeeds but yields no asset is treated as a failure, so success listeners
        // never receive null.
        auto asset = done.Status() == engine::LoadStatus::Succeeded ? done.Result() : nullptr;
        if (asset) {
            engine::Log::Message("Asset has been loaded: [" + NameOf(*asset) + "]");
            loader->_onLoadSuccess.Invoke(asset);
        } else {
            engine::Log::Message("Asset load has failed!");
            loader->_onLoadFail.Invoke();
        }
    });
}

}  // namespace frame

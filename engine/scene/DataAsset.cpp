/*
 * Loads JSON data assets by path and shares one instance per path through a static cache, which
 * also remembers the paths that failed. A load tries the cache, then reads the file, looks its
 * type up in the registry, creates an instance, parses the fields, applies them and calls OnLoad.
 * Parsing can load further assets through the same entry point, so the instance is cached before
 * its fields are parsed and taken out again if that fails.
 */
#include "engine/scene/DataAsset.h"

#include <filesystem>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/scene/Assets.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneInternal.h"

namespace engine {

struct DataAssetAccess {
    static void SetPath(DataAsset& asset, const std::string& path) { asset.path_ = path; }
};

namespace {

// Assets may refer to each other in a ring; when all of them are let go (a reset, the end of
// the process) their fields go back to defaults first, so the ring cannot keep itself alive.
void Release(std::unordered_map<std::string, std::shared_ptr<DataAsset>>& assets) {
    for (auto& [path, asset] : assets) {
        // typeid on the dereferenced pointer gives the concrete type, so derived fields are reset
        // too. A type that is unregistered or cannot be created has no defaults to copy from and
        // is skipped.
        const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(*asset)));
        if (!type || !type->createAsset) continue;
        auto fresh = type->createAsset();
        CopyContext context;
        codec::CopyFields(*type, type->fromAsset(fresh.get()), type->fromAsset(asset.get()), context);
    }
    // The map holds every asset until here, so resetting one asset's references cannot destroy
    // another that the loop has yet to visit.
    assets.clear();
}

struct DataState {
    std::unordered_map<std::string, std::shared_ptr<DataAsset>> assets;
    std::set<std::string> failed;  // reported once; retried after Unload or Clear
    // The destructor body runs before the members are destroyed, so the map is still usable here.
    ~DataState() { Release(assets); }
};

DataState& D() {
    static DataState state;
    return state;
}

std::string FileOf(const std::string& path) { return "data/" + path + ".json"; }

struct ReadResult {
    std::shared_ptr<DataAsset> asset;
    bool missing = false;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// With cache, the new instance is shared before its fields are read, so assets that refer to
// each other end up with each other's shared instances.
ReadResult Read(const std::string& path, bool strict, bool cache) {
    ReadResult r;
    std::string file = FileOf(path);
    std::string full = Assets::FullPath(file);
    std::error_code ec;
    if (full.empty() || !std::filesystem::is_regular_file(full, ec)) {
        r.missing = true;
        r.errors.push_back(file + ": no such data asset");
        return r;
    }
    auto text = Files::ReadText(full);
    auto parsed = text ? Json::Parse(*text) : JsonResult<Json::Value>{std::nullopt, "unreadable"};
    if (!parsed) {
        r.errors.push_back(file + ": not valid JSON: " + parsed.error);
        return r;
    }
    const auto& document = *parsed.value;
    ParseContext context(file, strict);
    if (!document.is_object() || !document.contains("type")) {
        context.Fail("a data asset is {\"type\": ..., \"fields\": {...}}");
        r.errors = context.Errors();
        return r;
    }
    for (auto& [key, value] : document.items()) {
        if (key != "type" && key != "fields" && !detail::IsComment(key)) context.Unknown("unknown member '" + key + "'");
    }
    const TypeInfo* type = nullptr;
    {
        ParseContext::Scope scope(context, "type");
        auto name = codec::ReadString(document["type"], context);
        if (name) {
            type = TypeRegistry::Find(*name);
            if (!type) context.Fail("unknown type '" + *name + "'");
            else if (type->kind != TypeKind::DataAsset) context.Fail(type->name + " is not a data asset type");
            else if (!type->createAsset) context.Fail(type->name + " cannot be created (abstract, or no default constructor)");
        }
    }
    if (context.Failed() || !type || !type->createAsset) {
        r.errors = context.Errors();
        r.warnings = context.Warnings();
        return r;
    }
    auto asset = type->createAsset();
    DataAssetAccess::SetPath(*asset, path);
    // Example: a refers to b and b to a. Parsing a loads b, whose reference back finds a here;
    // without this entry a would be read again without end. While b's OnLoad runs, a's fields are
    // not applied yet.
    if (cache) D().assets[path] = asset;
    context.SetOwner(type->name);
    static const Json::Value kNoFields;
    // Absent fields are passed as JSON null, which ParseFields takes as an empty list, so the
    // asset keeps its defaults.
    auto fields = codec::ParseFields(*type, document.contains("fields") ? document["fields"] : kNoFields, context);
    r.errors = context.Errors();
    r.warnings = context.Warnings();
    if (!fields || !r.errors.empty()) {
        // Later loads would otherwise return this instance, whose fields were never applied.
        if (cache) D().assets.erase(path);
        return r;
    }
    ApplyContext apply;
    codec::ApplyFields(*fields, type->fromAsset(asset.get()), apply);
    // A standard exception from OnLoad is logged and does not fail the load: the asset is returned
    // with its fields set.
    try {
        asset->OnLoad();
    } catch (const std::exception& e) {
        Log::Exception(type->name + ".OnLoad: " + e.what());
    }
    r.asset = std::move(asset);
    return r;
}

}  // namespace

namespace detail {

std::shared_ptr<DataAsset> LoadDataAsset(const std::string& path, std::string& error) {
    auto& d = D();
    if (auto it = d.assets.find(path); it != d.assets.end()) return it->second;
    if (d.failed.count(path)) {
        error = FileOf(path) + " could not be read (see the errors logged then)";
        return nullptr;
    }
    auto r = Read(path, StrictLoading(), true);
    for (const auto& w : r.warnings) Log::Warning(w);
    if (!r.asset) {
        d.failed.insert(path);
        if (r.missing) {
            Log::Warning("Data asset '" + path + "' couldn't be loaded: " + r.errors.front());
        } else {
            for (const auto& e : r.errors) Log::Error(e);
        }
        error = r.errors.empty() ? "unknown failure" : r.errors.front();
        return nullptr;
    }
    return r.asset;
}

// Holders of the shared pointer keep the old instance; the next load reads the file into a new
// one.
void UnloadDataAsset(const std::string& path) {
    D().assets.erase(path);
    D().failed.erase(path);
}

// With release, the fields are reset first, which breaks rings; without it, instances still held
// elsewhere keep their values.
void ClearDataAssets(bool release) {
    if (release) Release(D().assets);
    D().assets.clear();
    D().failed.clear();
}

// The checked asset stays out of the cache, but assets it refers to go through LoadDataAsset and
// are cached. OnLoad still runs on the temporary instance once its fields are applied.
std::vector<std::string> CheckDataAsset(const std::string& path) { return Read(path, true, false).errors; }

}  // namespace detail

std::shared_ptr<DataAsset> Assets::LoadData(const std::string& path) {
    std::string error;
    return detail::LoadDataAsset(path, error);
}

void Assets::WarnWrongType(const DataAsset& asset, const std::type_info& wanted) {
    Log::Warning("Data asset '" + asset.Path() + "' is a " + codec::TypeName(typeid(asset)) + ", not a " +
                 codec::TypeName(wanted));
}

// A null asset removes the entry. Either way the failure mark goes, so the path can be loaded
// again.
void Assets::AddData(const std::string& path, std::shared_ptr<DataAsset> asset) {
    D().failed.erase(path);
    if (!asset) {
        D().assets.erase(path);
        return;
    }
    DataAssetAccess::SetPath(*asset, path);
    D().assets[path] = std::move(asset);
}

// True also for assets added from code without a file. The file is not parsed, so a load may still
// fail.
bool Assets::DataExists(const std::string& path) {
    if (D().assets.count(path)) return true;
    std::string full = FullPath(FileOf(path));
    std::error_code ec;
    return !full.empty() && std::filesystem::is_regular_file(full, ec);
}

}  // namespace engine

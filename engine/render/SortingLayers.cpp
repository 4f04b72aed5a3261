/*
 * Keeps one process-wide list of layer names in which a name's index is both its id and its draw
 * position, so lookups are linear scans and adding only appends.
 */
#include "engine/render/SortingLayers.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{SortingLayers::kDefaultName};
    return layers;
}

}  // namespace

// The lookup comes first, so a known name still gets its id when the list is full. "Default"
// counts towards the 64.
std::optional<int> SortingLayers::Add(std::string_view name) {
    if (auto id = Find(name)) return id;
    auto& layers = Layers();
    if (static_cast<int>(layers.size()) >= kMaxLayers) {
        Log::Error("Too many sorting layers; cannot add " + std::string(name));
        return std::nullopt;
    }
    layers.emplace_back(name);
    return static_cast<int>(layers.size()) - 1;
}

std::optional<int> SortingLayers::Find(std::string_view name) {
    auto& layers = Layers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

bool SortingLayers::IsValid(int id) { return id >= 0 && id < Count(); }

// The reference points into the list, so copy the name before a later Add or Reset.
const std::string& SortingLayers::NameOf(int id) {
    static const std::string none;
    return IsValid(id) ? Layers()[static_cast<size_t>(id)] : none;
}

std::vector<std::string> SortingLayers::Names() { return Layers(); }
int SortingLayers::Count() { return static_cast<int>(Layers().size()); }

void SortingLayers::Reset() { Layers() = {kDefaultName}; }

}  // namespace engine

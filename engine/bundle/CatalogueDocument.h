#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// What a catalogue key stands for: a template (Templates path), a data asset (Assets path of a
// DataAsset type) or any other registered asset type (Assets path).
enum class AssetKind { Template, Data, Asset };

const char* ToString(AssetKind kind);

struct CatalogueEntry {
    std::string path;
    AssetKind kind = AssetKind::Asset;
};

// A catalogue document: the game's "catalogue.json" under the assets folder, or one inside a
// bundle.
//   {"entries": {"Assets/Settings/Forest.asset": {"path": "Settings/Forest", "kind": "data"},
//                "menu/bear": {"path": "Menu/bear", "kind": "template"}}}
// Keys are non-empty text without control characters, at most kMaxKeyLength bytes; paths
// follow BundlePath::IsSafe. One bad entry refuses the document. Other members are ignored.
class CatalogueDocument {
public:
    static constexpr std::size_t kMaxKeyLength = 1024;

    static std::optional<CatalogueDocument> Parse(std::string_view text, std::string& error);

    const CatalogueEntry* Find(const std::string& key) const;
    std::size_t Size() const { return entries_.size(); }

private:
    std::unordered_map<std::string, CatalogueEntry> entries_;
};

}  // namespace engine

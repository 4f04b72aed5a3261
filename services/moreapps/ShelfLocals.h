#pragma once
#include <string>
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

namespace services {

// The tiles' button labels and the featured label per language code
// (assets/data/ShelfLocals.json); a code a column lacks reads as English.
class ShelfLocals : public engine::DataAsset {
    ENGINE_REFLECT(ShelfLocals);

public:
    static constexpr const char* kAssetPath = "ShelfLocals";

    struct Row {
        ENGINE_REFLECT(Row);

        std::string code;
        std::string open;
        std::string getNow;
        std::string featured;
    };

    std::vector<Row> rows;

    static std::string GetDefaultLanguageOpen();
    static std::string GetDefaultLanguageGetNow();
    static std::string GetDefaultLanguageFeatured();
};

}  // namespace services

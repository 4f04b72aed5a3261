#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

namespace services {

// The gate's title per language code (assets/data/ParetalGateTitleTexts.json).
class ParetalGateTitleTexts : public engine::DataAsset {
    ENGINE_REFLECT(ParetalGateTitleTexts);

public:
    static constexpr const char* kAssetPath = "ParetalGateTitleTexts";

    struct Row {
        ENGINE_REFLECT(Row);

        std::string code;
        std::string text;
    };

    std::vector<Row> quitGameLocalization;
};

// Puts the gate's title, in the current language, on the label of its object.
class ParetalGateTitle : public engine::Component {
    ENGINE_REFLECT(ParetalGateTitle);

public:
    std::string fontGeneral;
    std::string fontThai;

    void Start() override;

    // The title of the current language code, else the English one.
    static std::string GetDefaultLanguageQuitTitle();
};

}  // namespace services

#pragma once
#include <string>
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

namespace services {

// The store dialog's texts per language code (assets/data/RateUsLocalization.json). A title
// holds "#" where the app's name goes, a description "$" where the store's name goes.
class RateUsLocalization : public engine::DataAsset {
    ENGINE_REFLECT(RateUsLocalization);

public:
    static constexpr const char* kAssetPath = "RateUsLocalization";

    struct Texts {
        ENGINE_REFLECT(Texts);

        std::string code;
        std::string rateMeTitle;
        std::string rateMeDescription;
        std::string rateMeNow;
        std::string rateMeLater;
    };

    std::vector<Texts> texts;

    // The current language's texts, or the English ones for a code the table lacks.
    static std::string GetDefaultLanguageRateUsTitle();
    static std::string GetDefaultLanguageRateUsDescription();
    static std::string GetDefaultLanguageRateUsNow();
    static std::string GetDefaultLanguageRateUsLater();

private:
    static Texts Current();
};

}  // namespace services

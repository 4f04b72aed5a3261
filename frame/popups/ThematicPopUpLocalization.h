#pragma once
#include <string>

#include "engine/locale/LocalizedString.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

namespace frame {

// The four terms of the themed-mode offer's texts and fonts.
struct ThematicPopUpLocalizationTerms {
    ENGINE_REFLECT(ThematicPopUpLocalizationTerms);

public:
    engine::LocalizedString HeaderTitleText{"thematic-pop-up-header-title"};
    engine::LocalizedString BottomTitleText{"thematic-pop-up-bottom-title"};
    engine::LocalizedString HeaderFontTerm{"thematic-pop-up-header-font"};
    engine::LocalizedString BottomFontTerm{"thematic-pop-up-bottom-font"};

private:
    // Authored as the terms themselves.
    template <engine::LocalizedString ThematicPopUpLocalizationTerms::*Member>
    std::string Term() const {
        return (this->*Member).term;
    }
    template <engine::LocalizedString ThematicPopUpLocalizationTerms::*Member>
    void SetTerm(std::string term) {
        (this->*Member).term = std::move(term);
    }
};

// The offer's terms as a data asset (assets/data/ThematicPopUpLocalization.json).
class ThematicPopUpLocalization : public engine::DataAsset {
    ENGINE_REFLECT(ThematicPopUpLocalization);

public:
    static constexpr const char* kAssetPath = "ThematicPopUpLocalization";

    ThematicPopUpLocalizationTerms PopupLocalizationTerms;
};

}  // namespace frame

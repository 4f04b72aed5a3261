/*
 * Registers the offer's terms and the asset that holds them under fixed type names, with the asset
 * exposing its whole block of terms as a single field.
 */
#include "frame/popups/ThematicPopUpLocalization.h"

#include "engine/scene/Reflection.h"

namespace frame {

ENGINE_REGISTER(ThematicPopUpLocalizationTerms, "WendaKolp.Structure.ThematicPopUpLocalizationTerms") {
    using Terms = ThematicPopUpLocalizationTerms;
    // Each property goes through Term and SetTerm, so reflection reads and writes only the term
    // string inside the LocalizedString.
    t.Property("HeaderTitleText", &Terms::Term<&Terms::HeaderTitleText>, &Terms::SetTerm<&Terms::HeaderTitleText>);
    t.Property("BottomTitleText", &Terms::Term<&Terms::BottomTitleText>, &Terms::SetTerm<&Terms::BottomTitleText>);
    t.Property("HeaderFontTerm", &Terms::Term<&Terms::HeaderFontTerm>, &Terms::SetTerm<&Terms::HeaderFontTerm>);
    t.Property("BottomFontTerm", &Terms::Term<&Terms::BottomFontTerm>, &Terms::SetTerm<&Terms::BottomFontTerm>);
}

ENGINE_REGISTER(ThematicPopUpLocalization, "WendaKolp.Structure.ThematicPopUpLocalization") {
    t.Field("PopupLocalizationTerms", &ThematicPopUpLocalization::PopupLocalizationTerms);
}

}  // namespace frame

#include "services/parents/DropDownBehaviour.h"

#include "engine/scene/Reflection.h"

namespace services {

ENGINE_REGISTER(DropDownBehaviour, "WendaKolpUtils.WKToolkitUtilities.ForParents.DropDownBehaviour") {
    t.Field("_button", &DropDownBehaviour::_button);
    t.Field("_paragraph", &DropDownBehaviour::_paragraph);
    t.Field("_isOpenOnAwake", &DropDownBehaviour::_isOpenOnAwake);
    t.Method("ShowHide", &DropDownBehaviour::ShowHide);
}

// Folded once its arrow button is set up too, so the arrow shows the folded state.
void DropDownBehaviour::Start() {
    if (!_isOpenOnAwake) ShowHide();
}

void DropDownBehaviour::ShowHide() {
    if (_button) _button->ChangeState();
    if (_paragraph) _paragraph.SetActive(!_paragraph.ActiveSelf());
}

}  // namespace services

/*
 * Holds hand-set layout sizes and reports each effective change to the UI system. The setters
 * store a value only when it differs and then call Changed, which marks both the element's own
 * rectangle and its parent's for the next layout pass. Enabling and disabling take the same path.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER(LayoutElement, "Engine.UI.LayoutElement") {
    t.Field("ignoreLayout", &LayoutElement::ignore_);
    t.Field("minWidth", &LayoutElement::minWidth_);
    t.Field("minHeight", &LayoutElement::minHeight_);
    t.Field("preferredWidth", &LayoutElement::preferredWidth_);
    t.Field("preferredHeight", &LayoutElement::preferredHeight_);
    t.Field("flexibleWidth", &LayoutElement::flexibleWidth_);
    t.Field("flexibleHeight", &LayoutElement::flexibleHeight_);
    t.Field("layoutPriority", &LayoutElement::priority_);
}

// Does nothing on an object without a rectangle. There is no check for being active, so the call
// from OnDisable still marks.
void LayoutElement::Changed() {
    if (auto rect = RectTransform::Of(object())) {
        detail::UiSystem::Get().MarkLayout(rect.Get());
        // Ignoring or joining changes the parent's list even when this element is no layout root.
        if (auto parent = RectTransform::Of(transform().Parent())) detail::UiSystem::Get().MarkLayout(parent.Get());
    }
}

void LayoutElement::SetIgnoreLayout(bool on) {
    if (on == ignore_) return;
    ignore_ = on;
    Changed();
}

// Setting the value already held returns early, so code may call a setter every frame without
// causing rebuilds.
#define ENGINE_LAYOUT_SETTER(Name, member) \
    void LayoutElement::Set##Name(float v) { \
        if (v == member) return;               \
        member = v;                            \
        Changed();                             \
    }
ENGINE_LAYOUT_SETTER(MinWidth, minWidth_)
ENGINE_LAYOUT_SETTER(MinHeight, minHeight_)
ENGINE_LAYOUT_SETTER(PreferredWidth, preferredWidth_)
ENGINE_LAYOUT_SETTER(PreferredHeight, preferredHeight_)
ENGINE_LAYOUT_SETTER(FlexibleWidth, flexibleWidth_)
ENGINE_LAYOUT_SETTER(FlexibleHeight, flexibleHeight_)
#undef ENGINE_LAYOUT_SETTER

void LayoutElement::SetLayoutPriority(int p) {
    if (p == priority_) return;
    priority_ = p;
    Changed();
}

// Size queries count only enabled components, so switching this one on or off can change the
// result though no value here changed.
void LayoutElement::OnEnable() { Changed(); }
void LayoutElement::OnDisable() { Changed(); }

}  // namespace engine

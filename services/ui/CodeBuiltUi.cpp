/*
 * Creates rectangles and labels in code, adding the needed component to an object and setting it
 * up before returning it.
 */
#include "services/ui/CodeBuiltUi.h"

namespace services {

engine::Ref<engine::RectTransform> Element(const std::string& name, engine::Transform parent, engine::Vector2 position,
                                           engine::Vector2 size) {
    engine::Object o = engine::Object::Create(name, parent);
    auto rect = o.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::Ref<engine::Label> PlainLabel(engine::Object object, int fontSize) {
    auto label = object.AddComponent<engine::Label>();
    label->SetFontSize(fontSize);
    label->SetAnchor(engine::TextAnchor::MiddleCenter);
    // Markup in a text shows as typed, and with the raycast target off a touch can reach what lies
    // beneath.
    label->SetRichText(false);
    label->SetRaycastTarget(false);
    label->SetColor({0.2f, 0.25f, 0.35f, 1});
    return label;
}

}  // namespace services

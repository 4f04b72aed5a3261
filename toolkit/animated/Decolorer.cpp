/*
 * OnCreate remembers the material the object starts with; Decolor(bool) and Color then go through
 * the overload taking a material, which sets it on the image and the sprite, whichever exist.
 */
#include "toolkit/animated/Decolorer.h"

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/UiImage.h"

namespace toolkit {

ENGINE_REGISTER(Decolorer, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.Decolorer") {
    t.Field("_decolorMaterial", &Decolorer::_decolorMaterial);
    t.Field("_decolorWithDurationMaterial", &Decolorer::_decolorWithDurationMaterial);
    // The cast picks the bool overload, since the bare name would be ambiguous.
    t.Method("Decolor", static_cast<void (Decolorer::*)(bool)>(&Decolorer::Decolor));
    t.Method("Color", &Decolorer::Color);
}

void Decolorer::OnCreate() {
    if (auto image = GetComponent<engine::UiImage>()) _defaultMaterial = image->GetMaterial();
    // With both components present the sprite's material wins, and Color later gives it to the
    // image too.
    if (auto sprite = GetComponent<engine::SpriteRenderer>()) _defaultMaterial = sprite->SharedMaterial();
}

void Decolorer::Decolor(std::shared_ptr<engine::Material> material) {
    if (auto image = GetComponent<engine::UiImage>()) image->SetMaterial(material);
    if (auto sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetSharedMaterial(material);
}

void Decolorer::Decolor(bool hasDuration) {
    Decolor(hasDuration ? _decolorWithDurationMaterial.Get() : _decolorMaterial.Get());
}

void Decolorer::Color() { Decolor(_defaultMaterial); }

}  // namespace toolkit

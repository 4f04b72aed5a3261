/*
 * Sets colour, alpha, sorting, transform, size and position on a scene object, and reads some of
 * them back. Colour, alpha and sorting calls go through one component walk, which hands each
 * component it finds to a small lambda. The 2D transform and size calls work on the object alone,
 * and those that change one axis first read the other so they can write it back. A null object
 * makes setters do nothing and getters return zero or null. No state is kept between calls.
 */
#include "toolkit/extensions/SceneObjectExtension.h"

#include "engine/anim/Skeleton.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSkeletonGraphic.h"
#include "toolkit/screen/EngineScreenUtils.h"

namespace toolkit::SceneObjectExtension {

using engine::Color;
using engine::Object;
using engine::Vector2;
using engine::Vector3;

namespace {

// The object's own component, then, when recursively, every one down the tree (the object's
// own again among them).
template <class T, class Apply>
void ForEach(Object obj, bool recursively, Apply apply) {
    // The null test for colour, alpha and sorting calls sits here, so the functions built on this
    // walk pass obj on untested.
    if (!obj) return;
    if (auto own = obj.GetComponent<T>()) apply(*own);
    if (!recursively) return;
    // The object's own component is applied a second time here, so apply must give the same result
    // when repeated. The lambdas in use write fixed values; one that added or multiplied would
    // count twice on the object itself.
    for (const auto& found : obj.GetComponentsInChildren<T>())
        if (found) apply(*found);
}

// Writes all four channels, so an alpha set earlier through SetAlphaOf is replaced by the alpha of
// color.
template <class T>
void SetColorOf(Object obj, Color color, bool recursively) {
    ForEach<T>(obj, recursively, [color](T& target) { target.SetColor(color); });
}

// Reads the colour back and changes only its alpha: (0.2, 0.4, 0.6, 1) with opacity 0.5 becomes
// (0.2, 0.4, 0.6, 0.5). The value is not clamped here.
template <class T>
void SetAlphaOf(Object obj, float opacity, bool recursively) {
    ForEach<T>(obj, recursively, [opacity](T& target) {
        Color c = target.GetColor();
        c.a = opacity;
        target.SetColor(c);
    });
}

engine::Ref<engine::RectTransform> RectOf(Object obj) { return obj ? engine::RectTransform::Of(obj) : nullptr; }

}  // namespace

// Skeleton components are not touched by colour, whereas SetOpacity does reach them.
void SetColor(Object obj, Color color, bool recursively) {
    SetImageColor(obj, color, recursively);
    SetSpriteRendererColor(obj, color, recursively);
    SetSkeletonGraphicColor(obj, color, recursively);
}

void SetImageColor(Object obj, Color color, bool recursively) { SetColorOf<engine::UiImage>(obj, color, recursively); }
void SetSpriteRendererColor(Object obj, Color color, bool recursively) {
    SetColorOf<engine::SpriteRenderer>(obj, color, recursively);
}
void SetSkeletonGraphicColor(Object obj, Color color, bool recursively) {
    SetColorOf<engine::UiSkeletonGraphic>(obj, color, recursively);
}

// Each of the four calls walks the tree by itself, so a recursive call on a large tree costs four
// walks.
void SetOpacity(Object obj, float opacity, bool recursively) {
    SetImageOpacity(obj, opacity, recursively);
    SetSpriteRendererOpacity(obj, opacity, recursively);
    SetSkeletonGraphicOpacity(obj, opacity, recursively);
    SetSkeletonAnimationOpacity(obj, opacity, recursively);
}

void SetImageOpacity(Object obj, float opacity, bool recursively) {
    SetAlphaOf<engine::UiImage>(obj, opacity, recursively);
}
void SetSpriteRendererOpacity(Object obj, float opacity, bool recursively) {
    SetAlphaOf<engine::SpriteRenderer>(obj, opacity, recursively);
}
void SetSkeletonGraphicOpacity(Object obj, float opacity, bool recursively) {
    SetAlphaOf<engine::UiSkeletonGraphic>(obj, opacity, recursively);
}
// A skeleton takes its alpha directly, so no colour has to be read back first.
void SetSkeletonAnimationOpacity(Object obj, float opacity, bool recursively) {
    ForEach<engine::Skeleton>(obj, recursively, [opacity](engine::Skeleton& s) { s.SetAlpha(opacity); });
}

void SetSortingLayer(Object obj, std::string_view layerName, bool recursively) {
    // Tested once before the walk, so an unknown name cannot leave a tree half changed.
    if (!IsSortingLayerValid(layerName)) return;
    ForEach<engine::Renderer>(obj, recursively, [layerName](engine::Renderer& r) { r.SetSortingLayerName(layerName); });
}

bool IsSortingLayerValid(std::string_view layerName) { return engine::SortingLayers::IsValid(layerName); }

void SetOrderInLayer(Object obj, int zOrder, bool recursively) {
    ForEach<engine::Renderer>(obj, recursively, [zOrder](engine::Renderer& r) { r.SetSortingOrder(zOrder); });
}

// The two halves are independent: with an unknown layer name the layer stays as it was, but the
// order is still written.
void SetSortingLayerAndOrderInLayer(Object obj, std::string_view layerName, int zOrder, bool recursively) {
    SetSortingLayer(obj, layerName, recursively);
    SetOrderInLayer(obj, zOrder, recursively);
}

void SetScaleX2D(Object obj, float scale) {
    if (!obj) return;
    // A local scale of (2, 3, 1) with scale 5 becomes (5, 3, 0).
    obj.transform().SetLocalScale({scale, obj.transform().LocalScale().y, 0});
}
void SetScaleY2D(Object obj, float scale) {
    if (!obj) return;
    obj.transform().SetLocalScale({obj.transform().LocalScale().x, scale, 0});
}
// Zero also stands for a null object, so the result alone does not tell that from a real zero
// scale.
float GetScaleX2D(Object obj) { return obj ? obj.transform().LocalScale().x : 0; }
float GetScaleY2D(Object obj) { return obj ? obj.transform().LocalScale().y : 0; }
void SetScale2D(Object obj, float scaleX, float scaleY) {
    if (obj) obj.transform().SetLocalScale({scaleX, scaleY, 0});
}
void SetScale2D(Object obj, float scale) { SetScale2D(obj, scale, scale); }

void SetRotation2D(Object obj, float rotation) {
    // Replaces all three world angles, so a tilt about x or y is lost.
    if (obj) obj.transform().SetEulerAngles({0, 0, rotation});
}
float GetRotation2D(Object obj) { return obj ? obj.transform().EulerAngles().z : 0; }

void SetSize2D(Object obj, float width, float height) {
    auto rect = RectOf(obj);
    if (!rect) return;
    rect->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, width);
    rect->SetSizeWithCurrentAnchors(engine::Axis::Vertical, height);
}
// Reads the height back to write it unchanged: 300 by 200 with width 150 becomes 150 by 200.
void SetWidth2D(Object obj, float width) { SetSize2D(obj, width, GetHeight2D(obj)); }
void SetHeight2D(Object obj, float height) { SetSize2D(obj, GetWidth2D(obj), height); }
Vector2 GetSize2D(Object obj) {
    auto rect = RectOf(obj);
    return rect ? rect->Size() : Vector2{};
}
float GetWidth2D(Object obj) { return GetSize2D(obj).x; }
float GetHeight2D(Object obj) { return GetSize2D(obj).y; }

engine::Ref<engine::SpriteRenderer> GetSpriteRenderer(Object obj) {
    return obj ? obj.GetComponent<engine::SpriteRenderer>() : nullptr;
}

void SetToWorldPosition(Object obj, Vector3 position) {
    if (!obj) return;
    using Screen = EngineUtils::ScreenUtils;
    // Moves the origin from the lower-left corner to the screen's centre. On a screen 10 by 6
    // world units, (1, 2) lands at (-4, -1); z passes through.
    obj.transform().SetPosition({position.x - Screen::ScreenWidth(0.5f), position.y - Screen::ScreenHeight(0.5f), position.z});
}
void SetToWorldPosition(Object obj, Vector2 position) {
    // The null test is needed here too, because the object's z is read before the 3D form can make
    // its own.
    if (obj) SetToWorldPosition(obj, Vector3{position.x, position.y, obj.transform().Position().z});
}
void SetToWorldPosition(Object obj, float x, float y) { SetToWorldPosition(obj, Vector2{x, y}); }

}  // namespace toolkit::SceneObjectExtension

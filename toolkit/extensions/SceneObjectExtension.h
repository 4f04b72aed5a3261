#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

// Shortcuts on scene objects. A recursive member acts on the component of the object itself,
// and with recursively on every such component of the object and its active descendants as
// well. The 2D scale setters write z = 0.
namespace toolkit::SceneObjectExtension {

// Images, then sprite renderers, then skeleton graphics.
void SetColor(engine::Object obj, engine::Color color, bool recursively);
void SetImageColor(engine::Object obj, engine::Color color, bool recursively);
void SetSpriteRendererColor(engine::Object obj, engine::Color color, bool recursively);
void SetSkeletonGraphicColor(engine::Object obj, engine::Color color, bool recursively);

// Alpha only: images, sprite renderers, skeleton graphics, then skeletons.
void SetOpacity(engine::Object obj, float opacity, bool recursively);
void SetImageOpacity(engine::Object obj, float opacity, bool recursively);
void SetSpriteRendererOpacity(engine::Object obj, float opacity, bool recursively);
void SetSkeletonGraphicOpacity(engine::Object obj, float opacity, bool recursively);
void SetSkeletonAnimationOpacity(engine::Object obj, float opacity, bool recursively);

// Renderers; a name that names no sorting layer changes nothing.
void SetSortingLayer(engine::Object obj, std::string_view layerName, bool recursively = false);
bool IsSortingLayerValid(std::string_view layerName);
void SetOrderInLayer(engine::Object obj, int zOrder, bool recursively);
void SetSortingLayerAndOrderInLayer(engine::Object obj, std::string_view layerName, int zOrder, bool recursively);

void SetScaleX2D(engine::Object obj, float scale);
void SetScaleY2D(engine::Object obj, float scale);
float GetScaleX2D(engine::Object obj);
float GetScaleY2D(engine::Object obj);
void SetScale2D(engine::Object obj, float scaleX, float scaleY);
void SetScale2D(engine::Object obj, float scale);
// World angles (0, 0, rotation); the getter reads the world z angle.
void SetRotation2D(engine::Object obj, float rotation);
float GetRotation2D(engine::Object obj);

// The rectangle's size; nothing (or 0) for an object without a rectangle.
void SetSize2D(engine::Object obj, float width, float height);
void SetWidth2D(engine::Object obj, float width);
void SetHeight2D(engine::Object obj, float height);
engine::Vector2 GetSize2D(engine::Object obj);
float GetWidth2D(engine::Object obj);
float GetHeight2D(engine::Object obj);

engine::Ref<engine::SpriteRenderer> GetSpriteRenderer(engine::Object obj);

// A world position measured in world units from the screen's lower-left corner; the 2D forms
// keep the object's z.
void SetToWorldPosition(engine::Object obj, engine::Vector3 position);
void SetToWorldPosition(engine::Object obj, engine::Vector2 position);
void SetToWorldPosition(engine::Object obj, float x, float y);

}  // namespace toolkit::SceneObjectExtension

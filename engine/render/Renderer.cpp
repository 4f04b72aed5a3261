/*
 * Holds the values that decide a renderer's place in the draw list and tells RenderSystem when
 * they change. Enabling adds the renderer to that list, and disabling or destruction takes it out.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/Reflection.h"

namespace engine {
namespace {
std::uint32_t g_nextSeq = 0;
}  // namespace

ENGINE_REGISTER(Renderer, "Engine.Renderer") {
    t.Property("sortingOrder", &Renderer::SortingOrder, &Renderer::SetSortingOrder);
    t.Property("sortingLayer", &Renderer::LayerName, &Renderer::SetLayerName);
    t.Property("maskInteraction", &Renderer::GetMaskInteraction, &Renderer::SetMaskInteraction);
}

Renderer::Renderer() : seq_(++g_nextSeq) {}

// No notice is sent, because the derived part is already gone and its override could not be
// reached. After a normal disable Remove finds nothing to do.
Renderer::~Renderer() { detail::RenderSystem::Get().Remove(this, false); }

void Renderer::SetSortingOrder(int order) {
    if (order == order_) return;
    order_ = order;
    detail::RenderSystem::Get().Rekey(this);
}

const std::string& Renderer::SortingLayerName() const { return SortingLayers::NameOf(layer_); }

bool Renderer::SetSortingLayerName(std::string_view name) {
    auto id = SortingLayers::Find(name);
    if (!id) {
        Log::Debug("No sorting layer named " + std::string(name));
        return false;
    }
    return SetSortingLayerId(*id);
}

bool Renderer::SetSortingLayerId(int id) {
    if (!SortingLayers::IsValid(id)) return false;
    // An unchanged layer still counts as success but skips the re-key.
    if (id == layer_) return true;
    layer_ = id;
    detail::RenderSystem::Get().Rekey(this);
    return true;
}

void Renderer::OnEnable() {
    drawFailed_ = false;
    detail::RenderSystem::Get().Add(this);
    OnRendererEnable();
}

void Renderer::OnDisable() {
    OnRendererDisable();
    // A renderer being destroyed, alone or with its object, leaves without the out-of-view
    // callbacks.
    bool dying = World::IsComponentDestroying(this) || object().IsDestroying();
    detail::RenderSystem::Get().Remove(this, !dying);
}

}  // namespace engine
